#include "usp/usp/ccommand.h"

#include "frame/bti/numerichelpers.h"
#include "parameters/pari/crwparamset.h"
#include "usp/usp/ccommandpool.h"
#include "usp/usp/usptrace.h"

#include <string>

namespace USP {

namespace {

constexpr double kStep = 0.001;

CCommandPool& pool()
{
    static CCommandPool* const thePool = new CCommandPool(sizeof(CCommand));
    return *thePool;
}

double rounded(double value)
{
    BTI::roundToStepCount(value, kStep);
    return value;
}

} // namespace

CCommand::CCommand(std::int32_t type, double x, double y, double ffy, double minX, double maxX, double ffx)
    : m_type(type), m_x(x), m_y(y), m_ffx(ffx), m_ffy(ffy), m_minX(minX), m_maxX(maxX)
{
    m_ffx = limitFeed(m_ffx, "USP::CCommand::CCommand(...)    hier kommt ein falsches FFX daher: mxFFX = ");
    m_ffy = limitFeed(m_ffy, "USP::CCommand::CCommand(...)    hier kommt ein falsches FFY daher: mxFFY = ");
    if (m_type <= 0) {
        traceText(TCSI::eTraceError, std::string(" invalid CommandType = ") + getTypeName());
        TCSI::assertFailed(kCountSource.source, __LINE__);
    }
}

CCommand::CCommand(const CCommand& source)
    : CCountedObject(source),
      m_parameters(source.m_parameters != nullptr ? new PARI::CRwParamSet(*source.m_parameters) : nullptr),
      m_repeatCount(source.m_repeatCount),
      m_type(source.m_type),
      m_x(source.fitX(source.m_x)),
      m_y(source.m_y),
      m_orientationAngle(source.m_orientationAngle),
      m_secondOrientationAngle(source.m_secondOrientationAngle),
      m_balanceX(source.m_balanceX),
      m_balanceY(source.m_balanceY),
      m_breakMode(source.m_breakMode),
      m_elementIndex(source.m_elementIndex),
      m_distortionX(source.m_distortionX),
      m_distortionY(source.m_distortionY),
      m_ffx(rounded(source.m_ffx)),
      m_ffy(rounded(source.m_ffy)),
      m_breakFlag(source.m_breakFlag),
      m_patternStart(source.m_patternStart),
      m_constructorFlag(source.m_constructorFlag),
      m_type44(source.m_type44),
      m_merge(source.m_merge),
      m_forceStitchInStitch(source.m_forceStitchInStitch),
      m_hiddenSegment(source.m_hiddenSegment),
      m_partial(source.m_partial),
      m_securingStitch(source.m_securingStitch),
      m_zeroStitch(source.m_zeroStitch),
      m_spare(source.m_spare),
      m_minX(source.m_minX),
      m_maxX(source.m_maxX),
      m_threadTension(source.m_threadTension)
{
}

CCommand::~CCommand()
{
    delete m_parameters;
}

RcCommandPtr CCommand::create(std::int32_t type, double x, double y, double ffy, double minX, double maxX, double ffx)
{
    return RcCommandPtr(new (std::nothrow) CCommand(type, x, y, ffy, minX, maxX, ffx));
}

void* CCommand::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An exhausted pool gives nothing: every creation is checked.
    return pool().allocate(size, false);
}

void CCommand::operator delete(void* block)
{
    pool().release(block);
}

void CCommand::operator delete(void* block, const std::nothrow_t&)
{
    operator delete(block);
}

MMU::CPagedPool& CCommand::getPagedPool()
{
    return pool().getPagedPool();
}

std::int32_t CCommand::getLiveCount()
{
    return pool().getLiveCount();
}

void CCommand::limitPoolForTest(std::int32_t commands)
{
    pool().limitForTest(commands);
}

PARI::CParameterPtr CCommand::getParameter(PARI::PARAM_ID id) const
{
    return m_parameters != nullptr ? m_parameters->getParameter(id) : PARI::CParameterPtr();
}

bool CCommand::hasParameter(PARI::PARAM_ID id) const
{
    return m_parameters != nullptr && m_parameters->contains(id);
}

RcCommandPtr CCommand::clone() const
{
    return RcCommandPtr(new (std::nothrow) CCommand(*this));
}

RcCommandPtr CCommand::cloneOf(const CCommand* source)
{
    if (source == nullptr) {
        traceText(TCSI::eTraceWarning, "CCommand::clone()  this isNull  !!!");
        TCSI::assertFailed(kCountSource.source, __LINE__);
        return {};
    }
    return source->clone();
}

double CCommand::fitX(double x) const
{
    x = rounded(x);
    if (x < m_minX)
        return m_minX;
    if (x > m_maxX)
        return m_maxX;
    return x;
}

void CCommand::setMyX(double x)
{
    m_x = fitX(x);
}

void CCommand::setMyFFX(double ffx)
{
    m_ffx = rounded(ffx);
}

void CCommand::setMyFFY(double ffy)
{
    m_ffy = rounded(ffy);
}

bool CCommand::addParameter(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        return false;
    if (m_parameters == nullptr)
        m_parameters = new PARI::CRwParamSet();
    m_parameters->addParameter(parameter);
    return true;
}

void CCommand::accumulate(const CCommand* other)
{
    if (other == nullptr)
        return;
    if (m_parameters == nullptr && other->m_parameters != nullptr)
        m_parameters = new PARI::CRwParamSet(*other->m_parameters);
    m_orientationAngle = other->m_orientationAngle;
    m_y += other->m_y;
    m_x = fitX(other->m_x);
    m_ffx = rounded(m_ffx + other->m_ffx);
    m_ffy = rounded(m_ffy + other->m_ffy);
    m_balanceX = other->m_balanceX;
    m_balanceY = other->m_balanceY;
    m_distortionX = other->m_distortionX;
    m_distortionY = other->m_distortionY;
    if (m_breakMode == 0)
        m_breakMode = other->m_breakMode;
    m_breakFlag = m_breakFlag || other->m_breakFlag;
    m_zeroStitch = m_zeroStitch || other->m_zeroStitch;
    m_merge = m_merge || other->m_merge;
    m_forceStitchInStitch = m_forceStitchInStitch || other->m_forceStitchInStitch;
    m_patternStart = m_patternStart || other->m_patternStart;
    m_type = other->m_type;
    m_elementIndex = other->m_elementIndex;
}

RcCommandList::RcCommandList(const RcCommandList& other)
{
    for (const RcCommandPtr& command : other.m_commands)
        m_commands.push_back(CCommand::cloneOf(command.get()));
}

RcCommandList& RcCommandList::operator=(const RcCommandList& other)
{
    if (this == &other)
        return *this;
    m_commands.clear();
    for (const RcCommandPtr& command : other.m_commands)
        m_commands.push_back(CCommand::cloneOf(command.get()));
    return *this;
}

} // namespace USP
