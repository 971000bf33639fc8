/*
 * Streams a ramp's configuration as one complex attribute over the live object, so one description
 * serves writing and reading, and instantiates the four ramps that the header declares extern.
 */
#include "embroidery/emmcmdng/crampstrategies.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"

namespace EMMCmdNG {

template <const char* const& Name> void CRampStrategy<Name>::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute config("CEmmDriveSpeedConfig", &getConfig());
    sink.addComplexAttribute(config);
}

template class CRampStrategy<kFastRampName>;
template class CRampStrategy<kSlowRampName>;
template class CRampStrategy<kExtMediumRampName>;
template class CRampStrategy<kExtSlowRampName>;

} // namespace EMMCmdNG
