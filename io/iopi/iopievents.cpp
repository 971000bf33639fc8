#include "io/iopi/iopievents.h"

#include "frame/mmu/cuntypedmempool.h"

namespace IOPI {

namespace {
struct CEventPool {
    CEventPool(std::uint32_t count, std::uint32_t blockSize, const char* name) { pool.init(count, blockSize, name); }
    MMU::CUntypedMemPool pool;
};
} // namespace

#define IOPI_POOLED_EVENT(Event)                                                              \
    MMU::CUntypedMemPool& Event::getPool()                                                    \
    {                                                                                         \
        static CEventPool thePool(Event::kPoolSize, sizeof(Event), #Event);                   \
        return thePool.pool;                                                                  \
    }                                                                                         \
    void* Event::operator new(std::size_t size) { return getPool().allocate(size); }         \
    void Event::operator delete(void* block) { getPool().release(block); }

IOPI_POOLED_EVENT(evIOPIOnStepperMotorInterrupt)
IOPI_POOLED_EVENT(evIOPIUARTReceived)
IOPI_POOLED_EVENT(evIOPIOnInterrupt)
IOPI_POOLED_EVENT(evIOPIUartDataSent)
IOPI_POOLED_EVENT(evIOPIUartDataReceived)

#undef IOPI_POOLED_EVENT

} // namespace IOPI
