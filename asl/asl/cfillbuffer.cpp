/*
 * Packs the page set beforehand into one request and checks the foot's five-byte echo. The word
 * count kept by execute() gives evaluate() the expected end address, so the page must stay alive
 * and unchanged until the answer is judged.
 */
#include "asl/asl/cfillbuffer.h"

#include "asl/asl/cpage.h"
#include "asl/asl/cvsrreader.h"
#include "asl/asl/cvsrwriter.h"
#include "asl/asl/ivsrfootcb.h"
#include "frame/ossi/ossiassert.h"

namespace ASL {

CFillBuffer::CFillBuffer(CVSRReader* reader, CVSRWriter* writer)
    : CVsrSingleCommand(reader, writer, SShape { "CFillBuffer", 5, kTimeoutMs, false })
{
}

void CFillBuffer::execute(IVSRFootCB* callback, IVsrCommandExecutor* executor)
{
    // The firmware reader keeps every page within what one buffer carries.
    const std::uint32_t count = mPage != nullptr ? mPage->getByteCount() : 0;
    ZEL_ASSERT(count >= 1 && count <= CPage::kMaxByteCount);
    // Rounds down, so an odd last byte would not be sent. The count must fit one byte.
    mWords = count / 2;
    mBuffer[0] = 'M';
    mBuffer[1] = static_cast<std::uint8_t>(mWords);
    for (std::uint32_t i = 0; i < 2 * mWords; ++i)
        mBuffer[2 + i] = mPage->getByteAt(i);
    setRequest(mBuffer.data(), static_cast<std::int32_t>(2 * mWords + 2));
    CVsrSingleCommand::execute(callback, executor);
}

void CFillBuffer::evaluate()
{
    const std::uint32_t start = mPage != nullptr ? mPage->getWordAddress() : 0;
    const std::uint32_t end = start + mWords;
    const bool accepted = answer(0) == static_cast<std::uint8_t>(mWords)
        && answer(1) == static_cast<std::uint8_t>((start >> 8) & 0xFF) && answer(2) == (start & 0xFF)
        && answer(3) == static_cast<std::uint8_t>((end >> 8) & 0xFF) && answer(4) == (end & 0xFF);
    if (!accepted) {
        // Returns at once, so that a failed page is not also reported as done.
        fail("CFillBuffer", answer(0));
        return;
    }
    mCallback->commandDone();
    finish();
}

// Both arguments are ignored: whatever the answer, the device is reset and the failure reported
// without a retry.
void CFillBuffer::fail(const char*, std::uint8_t)
{
    mReader->resetUartDevice();
    mWriter->releaseWrite();
    mCallback->commandFailed();
    finish();
}

// Fails even when a retry is allowed.
void CFillBuffer::onStreamError(bool)
{
    mWriter->releaseWrite();
    mCallback->commandFailed();
    finish();
}

} // namespace ASL
