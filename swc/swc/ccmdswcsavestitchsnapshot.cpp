/*
 * Streams the last stitch snapshot to a text file and reports success once the output is still
 * good after flushing. Without a snapshot it fails before a file is opened.
 */
#include "swc/swc/ccmdswcsavestitchsnapshot.h"

#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/tcsi/tracetypes.h"

namespace SWC {

void CCmdSWCSaveStitchSnapshot::doExecute()
{
    const SWCI::RcSewCombinationStitchesPtr stitches = SWCI::getLastStitchSnapShot();
    if (!stitches) {
        trace("no stitch snapshot to save", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    bool written = false;
    {
        SERI::CTextFileOutput output(mFilename, SERI::CTextFileOutput::eCompactXml);
        if (output.isGood()) {
            output.streamObject(*stitches);
            output.flush();
            // Asked again after the flush, so that an error while writing counts as well as one
            // while opening.
            written = output.isGood();
        }
    }
    if (!written) {
        trace("could not write the stitch snapshot to " + mFilename, TCSI::eTraceError);
        notifyFailed();
        return;
    }
    notifySuccessful();
}

} // namespace SWC
