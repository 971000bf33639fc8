/*
 * Runs one of three operations on the design's item queue, picked by a number from the script. A
 * missing design or one without stitches fails the command beforehand, even when the request is to
 * empty the queue.
 */
#include "embroidery/emmcmd/ccmdemminitialisestitchdatabuffer.h"

#include "embroidery/ebyi/iebydesign.h"
#include "trace/tcsi/tracetypes.h"

namespace EMMCmd {

void CCmdEMMInitialiseStitchDataBuffer::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    if (design == nullptr || design->getStitchCount() == 0) {
        notifyFailed();
        return;
    }
    const char* done = nullptr;
    switch (mSetting) {
    case 0:
        design->clearDriveSpeedItems();
        done = "empty buffer";
        break;
    case 1:
        design->LoadDataBuffer();
        done = "load buffer";
        break;
    case 2:
        design->loadNextDriveSpeedItem();
        done = "process buffer";
        break;
    // Returning here keeps done from being null at the trace below.
    default:
        notifyFailed();
        trace("unknown request", TCSI::eTraceInfo);
        return;
    }
    notifySuccessful();
    trace(done, TCSI::eTraceInfo);
}

} // namespace EMMCmd
