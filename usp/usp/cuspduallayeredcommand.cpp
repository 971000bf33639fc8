#include "usp/usp/cuspduallayeredcommand.h"

#include "frame/mmu/cpagedpool.h"
#include "trace/tcsi/ctracearea.h"
#include "usp/usp/usptrace.h"

#include <atomic>
#include <new>

namespace USP {

namespace {

constexpr double kFeedLimit = 1000.0;

std::atomic<std::int32_t> gLive{0};

double checkedFeed(double feed, const char* text)
{
    if (feed >= -kFeedLimit && feed <= kFeedLimit)
        return feed;
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(TCSI::eTraceWarning)) {
        TCSI::TTraceLine line = area.openLine(TCSI::eTraceWarning, TCSI::eKindDefault);
        line->writeText(text);
        line->writeDouble(feed);
        line->writeText("   =======> wird auf 0.0 gesetzt.");
    }
    return 0.0;
}

} // namespace

CUspDualLayeredCommand::CUspDualLayeredCommand(std::int32_t type, double positionX, double positionY,
                                               double fabricFeedY, double fabricFeedX, double orientationAngle,
                                               bool constructorFlag)
    : m_positionX(positionX),
      m_orientationAngle(orientationAngle),
      m_fabricFeedX(fabricFeedX),
      m_fabricFeedY(fabricFeedY),
      m_constructorFlag(constructorFlag),
      m_initialPositionX(positionX),
      m_type(type),
      m_positionY(positionY)
{
    m_fabricFeedX =
        checkedFeed(m_fabricFeedX, "CUspDualLayeredCommand::CUspDualLayeredCommand(...)   myFabricFeedX = ");
    m_fabricFeedY =
        checkedFeed(m_fabricFeedY, "CUspDualLayeredCommand::CUspDualLayeredCommand(...)   myFabricFeedY = ");
    if (m_type < 1) {
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(TCSI::eTraceError)) {
            TCSI::TTraceLine line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
            line->writeText(" invalid CommandType = ");
            line->writeLong(m_type);
        }
        TCSI::assertFailed(kCountSource.source, __LINE__);
    }
}

CUspDualLayeredCommand::CUspDualLayeredCommand(const CUspDualLayeredCommand& source)
    : USPI::IUspDualLayeredCommand(source),
      m_positionX(source.m_positionX),
      m_orientationAngle(source.m_orientationAngle),
      m_breakMode(source.m_breakMode),
      m_fabricFeedX(source.m_fabricFeedX),
      m_fabricFeedY(source.m_fabricFeedY),
      m_breakFlag(source.m_breakFlag),
      m_constructorFlag(source.m_constructorFlag),
      m_zeroStitch(source.m_zeroStitch),
      m_initialPositionX(source.m_initialPositionX),
      m_threadTension(source.m_threadTension),
      m_type(source.m_type),
      m_positionY(source.m_positionY)
{
}

CUspDualLayeredCommand::~CUspDualLayeredCommand()
{
    m_refs.checkUnreferenced(kCountSource);
}

USPI::RcUspDualLayeredCommandPtr CUspDualLayeredCommand::create(std::int32_t type, double positionX,
                                                                double positionY, double fabricFeedY,
                                                                double fabricFeedX, double orientationAngle,
                                                                bool constructorFlag)
{
    return USPI::RcUspDualLayeredCommandPtr(new (std::nothrow) CUspDualLayeredCommand(
        type, positionX, positionY, fabricFeedY, fabricFeedX, orientationAngle, constructorFlag));
}

USPI::RcUspDualLayeredCommandPtr CUspDualLayeredCommand::clone() const
{
    return USPI::RcUspDualLayeredCommandPtr(new (std::nothrow) CUspDualLayeredCommand(*this));
}

void CUspDualLayeredCommand::addRef()
{
    m_refs.add(kCountSource);
}

void CUspDualLayeredCommand::release()
{
    if (m_refs.drop(kCountSource))
        delete this;
}

void* CUspDualLayeredCommand::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    void* block = nullptr;
    try {
        block = getPagedPool().allocate(size);
    } catch (const std::bad_alloc&) {
        // The pool could not grow; the heap is the last resort.
        block = ::operator new(size, std::nothrow);
    }
    if (block != nullptr)
        gLive.fetch_add(1);
    return block;
}

void CUspDualLayeredCommand::operator delete(void* block)
{
    if (block == nullptr)
        return;
    gLive.fetch_sub(1);
    getPagedPool().release(block);
}

void CUspDualLayeredCommand::operator delete(void* block, const std::nothrow_t&)
{
    operator delete(block);
}

MMU::CPagedPool& CUspDualLayeredCommand::getPagedPool()
{
    // Never taken down: commands in static objects may go back at exit.
    static MMU::CPagedPool* const pool = new MMU::CPagedPool(sizeof(CUspDualLayeredCommand));
    return *pool;
}

std::int32_t CUspDualLayeredCommand::getLiveCount()
{
    return gLive.load();
}

} // namespace USP
