/*
 * Carries out one exchange with the foot: optional reset, optional request, then a read of fixed
 * length, whose completion leads to evaluate. The reset and the read are only queued, so execute
 * returns before the answer is there.
 */
#include "asl/asl/cvsrsinglecommand.h"

#include "asl/asl/cvsrreader.h"
#include "asl/asl/cvsrwriter.h"
#include "asl/asl/ivsrfootcb.h"

#include <cctype>

namespace ASL {

CVsrSingleCommand::CVsrSingleCommand(CVSRReader* reader, CVSRWriter* writer, const SShape& shape)
    : CVsrCommand(reader, writer)
    , mShape(shape)
{
}

void CVsrSingleCommand::execute(IVSRFootCB* callback, IVsrCommandExecutor* executor)
{
    store(callback, executor);
    // Bytes of the previous answer must not remain, as a retry uses the same buffer.
    mAnswer.fill(0);
    if (mShape.resetFirst)
        mReader->resetUartDevice();
    if (mRequestLength > 0)
        mWriter->write(mRequest, mRequestLength, this);
    mReader->read(mAnswer.data(), mShape.answerLength, this, mShape.timeoutMs);
}

std::string CVsrSingleCommand::getRequest() const
{
    return mRequest != nullptr
        ? std::string(reinterpret_cast<const char*>(mRequest), static_cast<std::size_t>(mRequestLength))
        : std::string();
}

std::string CVsrSingleCommand::answerText(std::size_t count) const
{
    std::string text;
    // Starts at 1 because byte 0 is the answer's letter. For "C12-45678" the loop stops at index 3
    // and the whole text becomes "Invalid".
    for (std::size_t i = 1; i <= count && i < mAnswer.size(); ++i) {
        const auto c = static_cast<unsigned char>(mAnswer[i]);
        if (c >= 0x80 || std::isalnum(c) == 0)
            return "Invalid";
        text += static_cast<char>(c);
    }
    return text;
}

CVsrAckCommand::CVsrAckCommand(CVSRReader* reader, CVSRWriter* writer, const SShape& shape, std::uint8_t request)
    : CVsrSingleCommand(reader, writer, shape)
    , mRequestByte(request)
{
    // Points into the object itself, which is sound because commands cannot be copied.
    setRequest(&mRequestByte, 1);
}

CVsrAckCommand::CVsrAckCommand(
    CVSRReader* reader, CVSRWriter* writer, const SShape& shape, const std::uint8_t* request, std::int32_t length)
    : CVsrSingleCommand(reader, writer, shape)
    , mRequestByte(0)
{
    setRequest(request, length);
}

void CVsrAckCommand::evaluate()
{
    if (answer(0) != kAck) {
        reject();
        return;
    }
    mCallback->commandDone();
    finish();
}

} // namespace ASL
