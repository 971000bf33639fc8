/*
 * Reads one flash word back from the foot and settles the command as done or failed by comparing
 * the answer with the page.
 */
#include "asl/asl/creadprogrammmemory.h"

#include "asl/asl/asltrace.h"
#include "asl/asl/cvsrreader.h"
#include "asl/asl/cvsrwriter.h"
#include "asl/asl/ivsrfootcb.h"

namespace ASL {

CReadProgrammMemory::CReadProgrammMemory(CVSRReader* reader, CVSRWriter* writer)
    : CVsrSingleCommand(reader, writer, SShape { "CReadProgrammMemory", 2, kDefaultTimeoutMs, false })
{
    setRequest(&mRequestByte, 1);
}

void CReadProgrammMemory::evaluate()
{
    // With mIndex 4, the first answer byte must equal page byte 5 and the second page byte 4;
    // without a page the check fails.
    const bool correct
        = mPage != nullptr && answer(0) == mPage->getByte(mIndex + 1) && answer(1) == mPage->getByte(mIndex);
    if (correct) {
        mCallback->commandDone();
    } else {
        trace(TCSI::eTraceError,
            std::string("VSR-Command execution command CReadProgrammMemory failed. First character:")
                + static_cast<char>(answer(0)));
        mReader->resetUartDevice();
        mWriter->releaseWrite();
        mCallback->commandFailed();
    }
    finish();
}

} // namespace ASL
