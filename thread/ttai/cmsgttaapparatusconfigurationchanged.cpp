/*
 * Serialises the apparatus configuration and hands out the latest one the channel has kept. Both
 * are short: describe() walks forces and weights in pairs, getLastConfiguration() wraps the kept
 * message in a counted pointer.
 */
#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"

#include "frame/bti/cscopedlock.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace TTAI {

void CMsgTTAApparatusConfigurationChanged::describe(SERI::ISerContext& sink)
{
    const char* const forces[] = { "LowerTensionFs", "HigherTensionFs", "HighestTensionFs" };
    const char* const weights[] = { "LowerTensionWeight", "HigherTensionWeight", "HighestTensionWeight" };
    // The bound is the 3 weights, not the 7 points, so mPoints[3] to mPoints[6] stay unwritten.
    for (std::size_t i = 0; i < mWeights.size(); ++i) {
        SERI::CSimpleAttribute<float> force(forces[i], &mPoints[i]);
        sink.addSimpleAttribute(force);
        SERI::CSimpleAttribute<float> weight(weights[i], &mWeights[i]);
        sink.addSimpleAttribute(weight);
    }
}

MMU::CRcPtr<const CMsgTTAApparatusConfigurationChanged> CMsgTTAApparatusConfigurationChanged::getLastConfiguration()
{
    BTI::CScopedLock guard(channel().getLock());
    // The returned pointer is built before guard unlocks.
    return dynamic_cast<const CMsgTTAApparatusConfigurationChanged*>(channel().getKeptMessage());
}

} // namespace TTAI
