/*
 * Builds each kind of exception with its code, text and severity, and gives it an accept that
 * calls the matching operation of a handler. Some kinds take the severity from the caller, others
 * fix it here. The accept bodies come from one macro, so a new kind needs its constructor, a macro
 * line and an operation of that name in IExceptionHandler.
 */
#include "frame/exmi/exceptions.h"

#include <utility>

#include "frame/exmi/iexceptionhandler.h"
#include "frame/ossi/ossiassert.h"

namespace EXMI {

// Expanded once per class so that *this has the concrete type and the operation can read that
// kind's own getters. The test after the assertion keeps a null handler from being called if the
// assertion returns.
#define EXMI_ACCEPT(Cls, operation)                                                                                    \
    void Cls::accept(IExceptionHandler* handler)                                                                       \
    {                                                                                                                  \
        ZEL_ASSERT(handler != nullptr);                                                                                \
        if (handler != nullptr)                                                                                        \
            handler->operation(*this);                                                                                 \
    }

CZEL_Abort::CZEL_Abort(std::int32_t value, std::string origin, std::string text)
    : IException(kCode, std::move(text), 2)
    , mValue(value)
    , mOrigin(std::move(origin))
{
}
EXMI_ACCEPT(CZEL_Abort, onZELAbort)

CZEL_HwError::CZEL_HwError(std::string text, std::int32_t severity)
    : IException(kCode, std::move(text), severity)
{
}
EXMI_ACCEPT(CZEL_HwError, onZELHwError)

CZEL_DataError::CZEL_DataError(std::string text, std::int32_t severity)
    : IException(kCode, std::move(text), severity)
{
}
EXMI_ACCEPT(CZEL_DataError, onZELDataError)

CZEL_OutOfMemory::CZEL_OutOfMemory()
    : IException(kCode, "Out Of Memory!", 2)
{
}
EXMI_ACCEPT(CZEL_OutOfMemory, onZELOutOfMemory)

CZEL_MemoryPoolEmpty::CZEL_MemoryPoolEmpty(std::string poolName)
    : IException(kCode, "Memory Pool empty", 2)
    , mPoolName(std::move(poolName))
{
    // The parameter has been moved from by now, so the text is built from the member: a pool named
    // Events gives "Memory Pool empty: Events".
    setText(getText() + ": " + mPoolName);
}
EXMI_ACCEPT(CZEL_MemoryPoolEmpty, onZELMemoryPoolEmpty)

CZEL_MemoryPoolLow::CZEL_MemoryPoolLow(std::string poolName, std::int32_t freeCount)
    : IException(kCode, "Memory Pool low", 0)
    , mFreeCount(freeCount)
    , mPoolName(std::move(poolName))
{
}
// Unlike the empty-pool kind, this one leaves the pool name and free count out of its text; a
// handler reads them through the getters.
EXMI_ACCEPT(CZEL_MemoryPoolLow, onZELMemoryPoolLow)

CSWC_UnsuportedFunction::CSWC_UnsuportedFunction(std::string text, std::int32_t severity)
    : IException(kCode, std::move(text), severity)
{
}
EXMI_ACCEPT(CSWC_UnsuportedFunction, onSWCUnsuportedFunction)

CZEL_DataNotFound::CZEL_DataNotFound(std::string text, std::int32_t severity, std::int32_t value)
    : IException(kCode, std::move(text), severity)
    , mValue(value)
{
}
EXMI_ACCEPT(CZEL_DataNotFound, onZELDataNotFound)

CZEL_ThreadWatchdogDeadlineMissed::CZEL_ThreadWatchdogDeadlineMissed(std::string text, std::int32_t severity)
    : IException(kCode, std::move(text), severity)
{
}
EXMI_ACCEPT(CZEL_ThreadWatchdogDeadlineMissed, onZELThreadWatchdogDeadlineMissed)

CZEL_MainDriveBlocked::CZEL_MainDriveBlocked(std::string text)
    : IException(kCode, std::move(text), 1)
{
}
// Severity is fixed at 1 here, between the 2 of abort, out of memory and empty pool and the 0 of
// low pool and low memory.
EXMI_ACCEPT(CZEL_MainDriveBlocked, onZELMainDriveBlocked)

CZEL_SerialBufferOverflow::CZEL_SerialBufferOverflow(std::string text, std::int32_t severity)
    : IException(kCode, std::move(text), severity)
{
}
EXMI_ACCEPT(CZEL_SerialBufferOverflow, onZELSerialBufferOverflow)

CZEL_LowMemory::CZEL_LowMemory()
    : IException(kCode, "Low Memory. Please Save your Data and restart Machine", 0)
{
}
EXMI_ACCEPT(CZEL_LowMemory, onZELLowMemory)

CZEL_Info::CZEL_Info(std::int32_t code, std::int32_t severity, std::string text)
    : IException(code, std::move(text), severity)
{
}
// Calls onZELInfo whatever code the object carries: code 4 is named ZEL_SewError in the table, yet
// no sew-error operation is called.
EXMI_ACCEPT(CZEL_Info, onZELInfo)

#undef EXMI_ACCEPT

} // namespace EXMI
