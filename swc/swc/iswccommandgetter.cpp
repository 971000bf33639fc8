/*
 * Holds the controller, distributor and axis server for the derived command getters and looks up
 * the processor and two axes through them on each call. Nothing is cached, so a caller must expect
 * null from any of the three lookups.
 */
#include "swc/swc/iswccommandgetter.h"

#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcaxisthreadtension.h"
#include "swc/swc/isewingcontroller.h"
#include "trace/tcsi/tcsiassert.h"

namespace SWC {

ISwcCommandGetter::ISwcCommandGetter(
    ISewingController* controller, ISwcCoordDistributor* distributor, CSwcAxisServer* axes)
    : mController(controller)
    , mDistributor(distributor)
    , mAxes(axes)
{
    // The axes are left out of this test because both axis accessors answer null without a server.
    if (controller == nullptr || distributor == nullptr)
        TCSI::assertFailed("swc/iswccommandgetter", __LINE__);
}

USPI::IUniversalSewingProcessor* ISwcCommandGetter::processor() const
{
    return mController != nullptr ? mController->getItsIUniversalSewingProcessor() : nullptr;
}

CSwcLogicalAxis* ISwcCommandGetter::needlePositionXAxis() const
{
    return mAxes != nullptr ? mAxes->getNeedlePositionXAxis() : nullptr;
}

CSwcLogicalAxis* ISwcCommandGetter::threadTensionAxis() const
{
    return mAxes != nullptr ? mAxes->getAxisThreadTension() : nullptr;
}

} // namespace SWC
