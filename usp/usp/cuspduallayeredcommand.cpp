#include "usp/usp/cuspduallayeredcommand.h"

#include "trace/tcsi/ctracearea.h"
#include "usp/usp/ccommandpool.h"
#include "usp/usp/usptrace.h"

#include <new>

namespace USP {

namespace {

CCommandPool& pool()
{
    static CCommandPool* const thePool = new CCommandPool(sizeof(CUspDualLayeredCommand));
    return *thePool;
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
        limitFeed(m_fabricFeedX, "CUspDualLayeredCommand::CUspDualLayeredCommand(...)   myFabricFeedX = ");
    m_fabricFeedY =
        limitFeed(m_fabricFeedY, "CUspDualLayeredCommand::CUspDualLayeredCommand(...)   myFabricFeedY = ");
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
    // The heap when the pool cannot grow.
    return pool().allocate(size, true);
}

void CUspDualLayeredCommand::operator delete(void* block)
{
    pool().release(block);
}

void CUspDualLayeredCommand::operator delete(void* block, const std::nothrow_t&)
{
    operator delete(block);
}

MMU::CPagedPool& CUspDualLayeredCommand::getPagedPool()
{
    return pool().getPagedPool();
}

std::int32_t CUspDualLayeredCommand::getLiveCount()
{
    return pool().getLiveCount();
}

} // namespace USP
