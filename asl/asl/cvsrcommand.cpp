/*
 * Decides what becomes of a command whose exchange went wrong. Time-outs and wrong answers have
 * their own counts here, while for line errors the reader has already decided and passes its
 * verdict in. As long as a retry is left the executor gets the command back together with its
 * callback; after that the client hears of the failure first and the executor is told that the
 * command is over.
 */
#include "asl/asl/cvsrcommand.h"

#include "asl/asl/asltrace.h"
#include "asl/asl/cvsrreader.h"
#include "asl/asl/cvsrwriter.h"
#include "asl/asl/ivsrcommandexecutor.h"
#include "asl/asl/ivsrfootcb.h"

namespace ASL {

void CVsrCommand::onTimeElapsed()
{
    mReader->resetUartDevice();
    mWriter->releaseWrite();
    // With kRetryMax at 2, time-outs one and two retry and the third one is final.
    if (mTimeoutRetries < kRetryMax) {
        mExecutor->onCommandTimeout(this, mCallback);
        trace(TCSI::eTraceInfo, "VSR-Command execution:  Uart Timeout");
        ++mTimeoutRetries;
        return;
    }
    trace(TCSI::eTraceError, "VSR-Command execution:  Uart Timeout");
    mCallback->commandTimeout();
    finish();
}

void CVsrCommand::fail(const char* name, std::uint8_t firstByte)
{
    mReader->resetUartDevice();
    mWriter->releaseWrite();
    if (mFailureRetries < kRetryMax) {
        mExecutor->onCommandFailed(this, mCallback);
        ++mFailureRetries;
        return;
    }
    mCallback->commandFailed();
    finish();
    trace(TCSI::eTraceError,
        std::string("VSR-Command execution command ") + name
            + " failed. First character:" + static_cast<char>(firstByte));
}

void CVsrCommand::onStreamError(bool retryAllowed)
{
    // No reset is requested here, because the reader queues one itself before it reports the
    // error.
    mWriter->releaseWrite();
    if (retryAllowed) {
        mExecutor->onCommandFailed(this, mCallback);
        return;
    }
    mCallback->commandFailed();
    finish();
}

void CVsrCommand::finish() { mExecutor->onCommandExecuted(this); }

} // namespace ASL
