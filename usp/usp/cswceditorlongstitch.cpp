/*
 * Thins out the stitches of a segment by a skip count k, which arrives as a parameter and counts
 * only when its value has a type. One form flags the skipped stitches in place; the other replaces
 * the segment's children with copies that carry the summed steps of their run. The flag helpers
 * write and read the bool properties that both forms depend on. A null segment passes as success
 * in both.
 */
#include "usp/usp/cswceditorlongstitch.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/aelement.h"

#include <vector>

namespace USP {

void setActionFlag(AElement& action, PARI::PARAM_ID id, bool value)
{
    PARI::CParameterPtr flag(new PARI::CParameter(id, new PARI::CVariant(value)));
    action.addPropertyParameter(flag.get());
}

bool hasTrueFlag(const AElement* element, PARI::PARAM_ID id)
{
    // A null element, an absent property and an untyped value all read as false, so callers can
    // pass a child pointer without testing it first.
    const PARI::CParameterPtr parameter = element != nullptr ? element->getProperty(id) : PARI::CParameterPtr();
    const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
    return value != nullptr && value->getType() != 0 && value->getBool();
}

namespace {
    std::int32_t countOf(const PARI::CParameterPtr& parameter, bool& present)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        present = value != nullptr && value->getType() != 0;
        return present ? value->getInt() : 0;
    }
} // namespace

bool CSwcEditorLongstitchClassic::mergeLongStitches(const RcElementPtr&, const PARI::CParameterPtr&, double&)
{
    return true;
}

bool CSwcEditorLongstitchClassic::markSkippedStitches(
    const RcElementPtr& segment, const PARI::CParameterPtr& skipCount, double&)
{
    if (!segment)
        return true;
    bool present = false;
    const std::int32_t k = countOf(skipCount, present);
    std::int32_t n = k;
    const std::int32_t count = segment->getChildCount();
    // Child 0 is not visited and so stays sewn. n counts down the skips left in the run: with k =
    // 2, children 1 and 2 are flagged, child 3 finds n at 0, stays sewn and reloads n.
    for (std::int32_t i = 1; i < count; ++i) {
        if (const RcElementPtr next = segment->getChildByNumber(i + 1);
            next && next->hasProperty(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC))
            next->removePropertyParameter(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC);
        if (n < 1) {
            n = k;
            continue;
        }
        setActionFlag(*segment->getChildByNumber(i), PARI::SEW_ACTION_SKIP, true);
        --n;
    }
    return true;
}

bool CSwcEditorLongstitchSmart::mergeLongStitches(
    const RcElementPtr& segment, const PARI::CParameterPtr& skipCount, double& offsetX)
{
    bool present = false;
    const std::int32_t k = countOf(skipCount, present);
    if (!segment || !present || k == 0)
        return true;
    const std::int32_t count = segment->getChildCount();
    bool perStitch = false;
    for (std::int32_t i = 0; i + 1 < count && !perStitch; ++i)
        perStitch = hasTrueFlag(segment->getChildByNumber(i).get(), PARI::SEW_ACTION_CONSIDER_SKIP_STITCHES_COUNT);
    std::vector<RcElementPtr> copies;
    for (std::int32_t i = 0; i < count; ++i) {
        if (const RcElementPtr child = segment->getChildByNumber(i))
            copies.push_back(child->makeDeepCopy());
    }
    // The children had to be copied before this call empties the segment; only the stitches that
    // stay sewn are added back.
    segment->clearChildren();
    double sumX = 0.0;
    double sumY = 0.0;
    std::int32_t run = 0;
    bool complete = true;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const RcElementPtr& copy = copies[i];
        if (!copy) {
            complete = false;
            continue;
        }
        sumX += copy->getX();
        sumY += copy->getY();
        const bool sewn = perStitch ? !hasTrueFlag(copy.get(), PARI::SEW_ACTION_CONSIDER_SKIP_STITCHES_COUNT)
                                    : (run == 0 || i + 1 == copies.size());
        if (sewn) {
            copy->setX(static_cast<float>(sumX));
            copy->setY(static_cast<float>(sumY));
            segment->addChild(copy.get());
            // Added to the caller's running value, which is not reset here.
            offsetX += sumX;
            sumX = 0.0;
            sumY = 0.0;
        }
        // run cycles through 0 to k, so with k = 2 the stitches 0, 3 and 6 are sewn.
        if (!perStitch)
            run = run < k ? run + 1 : 0;
    }
    return complete && segment->getChildCount() > 0;
}

} // namespace USP
