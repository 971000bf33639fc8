#include "io/iopi/cstepperrampstrategyroot.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/iopitrace.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/cutilities.h"

namespace IOPI {

CStepperRampStrategyRoot::CStepperRampStrategyRoot()
    : mEmbedded(true)
{
    addRef();
}

CStepperRampStrategyRoot::CStepperRampStrategyRoot(CCounted)
    : mEmbedded(false)
{
}

CStepperRampStrategyRoot::~CStepperRampStrategyRoot()
{
    // An embedded root must not go while others still hold it.
    ZEL_ASSERT(!mEmbedded || getRefCount() == 1);
}

CStepperRampStrategyRoot* CStepperRampStrategyRoot::createCounted()
{
    return new CStepperRampStrategyRoot(CCounted {});
}

std::uint16_t CStepperRampStrategyRoot::getActualTime(std::int32_t steps, std::int32_t limit) const
{
    std::uint16_t sum = 0;
    for (const CStepperRampStrategyRef& child : getChildren()) {
        sum = static_cast<std::uint16_t>(sum + child->getActualTime(steps, limit));
        if (limit <= 0)
            break;
    }
    return sum;
}

std::int32_t CStepperRampStrategyRoot::getTime(std::int32_t& steps) const
{
    std::int32_t sum = 0;
    for (const CStepperRampStrategyRef& child : getChildren())
        sum += child->getTime(steps);
    return sum;
}

void CStepperRampStrategyRoot::applyDry(std::int32_t& steps, std::int32_t& timeUs) const
{
    for (const CStepperRampStrategyRef& child : getChildren())
        child->applyDry(steps, timeUs);
}

bool CStepperRampStrategyRoot::isSpecial() const
{
    for (const CStepperRampStrategyRef& child : getChildren()) {
        if (child->isSpecial())
            return true;
    }
    return false;
}

bool CStepperRampStrategyRoot::loadFromFile(const std::string& fileName)
{
    removeAllChildren();
    const int form = SERI::CUtilities::endsWithIgnoreCase(fileName, "xml") ? SERI::CTextFileOutput::eCompactXml
                                                                           : SERI::CTextFileOutput::eStringForm;
    SERI::CTextFileInput input(fileName, "V:", form);
    if (!input.isGood()) {
        traceText(TCSI::eTraceError, "CStepperRampStrategyRoot: cannot open " + fileName);
        return false;
    }
    input.streamObject(*this);
    if (!input.isGood()) {
        traceText(TCSI::eTraceError, "CStepperRampStrategyRoot: " + fileName + " is not a ramp-strategy tree");
        // Half a tree is no tree: nothing of the file is kept.
        removeAllChildren();
        return false;
    }
    const std::vector<std::string> unbound = findUnboundReferences(*this);
    for (const std::string& reference : unbound)
        traceText(TCSI::eTraceError, "CStepperRampStrategyRoot: " + fileName + " names no strategy " + reference);
    if (!unbound.empty())
        removeAllChildren();
    return unbound.empty();
}

} // namespace IOPI
