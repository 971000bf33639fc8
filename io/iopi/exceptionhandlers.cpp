#include "io/iopi/exceptionhandlers.h"

#include "frame/ossi/ossiassert.h"

#include <atomic>

namespace IOPI {

namespace {

    constexpr const char* kSource = "iopi/exceptionhandlers";

    // Constant-initialised, so that static initialisers of other modules may
    // fill it whatever the order of initialisation.
    constinit std::atomic<ExceptionHandler> gHandlers[kExceptionHandlerSlots] {};

} // namespace

void registerExceptionHandler(std::size_t index, ExceptionHandler handler)
{
    if (index >= kExceptionHandlerSlots) {
        OSSI::assertFailed(kSource, __LINE__);
        return;
    }
    ExceptionHandler empty = nullptr;
    gHandlers[index].compare_exchange_strong(empty, handler);
}

ExceptionHandler getExceptionHandler(std::size_t index)
{
    if (index >= kExceptionHandlerSlots) {
        OSSI::assertFailed(kSource, __LINE__);
        return nullptr;
    }
    return gHandlers[index].load();
}

} // namespace IOPI
