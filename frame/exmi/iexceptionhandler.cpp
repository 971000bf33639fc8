/*
 * Supplies the default behaviour of a handler: each specific operation forwards to onException,
 * which does nothing. An exception's accept picks the specific operation, and the virtual calls
 * then run the most derived override at either step. A handler may therefore override single
 * kinds, the generic operation or both. The same object is passed on by reference, so its code,
 * text and severity are still there in onException.
 */
#include "frame/exmi/iexceptionhandler.h"

#include "frame/exmi/exceptions.h"

namespace EXMI {

IExceptionHandler::~IExceptionHandler() = default;

// Ends the fallback chain. It must not call a specific operation, since those forward here and the
// calls would never end.
void IExceptionHandler::onException(const IException&) {}

// An override of a specific operation replaces this forwarding; a handler that wants its generic
// reaction too must call onException itself.
void IExceptionHandler::onEMMBusy(const IException& exception) { onException(exception); }

void IExceptionHandler::onEMMHwError(const IException& exception) { onException(exception); }

void IExceptionHandler::onEMMNotAvailable(const IException& exception) { onException(exception); }

void IExceptionHandler::onMDCNotReachable(const IException& exception) { onException(exception); }

void IExceptionHandler::onPDCTouchOutOfRange(const IException& exception) { onException(exception); }

void IExceptionHandler::onSWCUnavailableXAxis(const IException& exception) { onException(exception); }

void IExceptionHandler::onSWCUnsuportedFunction(const CSWC_UnsuportedFunction& exception) { onException(exception); }

void IExceptionHandler::onZELAbort(const CZEL_Abort& exception) { onException(exception); }

void IExceptionHandler::onZELVsrError(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELConditionViolation(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELCurrentOverload(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELDataCatalogError(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELDataError(const CZEL_DataError& exception) { onException(exception); }

void IExceptionHandler::onZELDataFormatError(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELDataNotFound(const CZEL_DataNotFound& exception) { onException(exception); }

void IExceptionHandler::onZELEbyError(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELGoniometryFailure(const IException& exception) { onException(exception); }

// For example, a handler that overrides just onZELMainDriveBlocked gets a CZEL_HwError here, and
// it ends in the empty onException.
void IExceptionHandler::onZELHwError(const CZEL_HwError& exception) { onException(exception); }

void IExceptionHandler::onZELIllegalSimultaneousMove(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELInfo(const CZEL_Info& exception) { onException(exception); }

void IExceptionHandler::onZELLowMemory(const CZEL_LowMemory& exception) { onException(exception); }

// For a handler that overrides just onException, a blocked main drive arrives there with its code
// 28 intact.
void IExceptionHandler::onZELMainDriveBlocked(const CZEL_MainDriveBlocked& exception) { onException(exception); }

void IExceptionHandler::onZELMemoryPoolEmpty(const CZEL_MemoryPoolEmpty& exception) { onException(exception); }

void IExceptionHandler::onZELMemoryPoolLow(const CZEL_MemoryPoolLow& exception) { onException(exception); }

void IExceptionHandler::onZELOutOfMemory(const CZEL_OutOfMemory& exception) { onException(exception); }

void IExceptionHandler::onZELPositioningSpeedNotReached(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELSerialBufferOverflow(const CZEL_SerialBufferOverflow& exception)
{
    onException(exception);
}

void IExceptionHandler::onZELSewError(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELThreadBreak(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELThreadRunOut(const IException& exception) { onException(exception); }

void IExceptionHandler::onZELThreadWatchdogDeadlineMissed(const CZEL_ThreadWatchdogDeadlineMissed& exception)
{
    onException(exception);
}

void IExceptionHandler::onZELUspError(const IException& exception) { onException(exception); }

} // namespace EXMI
