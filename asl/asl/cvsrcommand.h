#pragma once

#include "asl/asl/ivsrreadercb.h"

#include <cstdint>

namespace ASL {

class CVSRReader;
class CVSRWriter;
class IVSRFootCB;
class IVsrCommandExecutor;

// The base of every foot command: the retry rules that are the same for
// all of them. A command is sent at most three times for time-outs and at
// most three times for wrong answers; the two counts are separate.
class CVsrCommand : public IVSRReaderCB, public IVSRWriterCB {
public:
    static constexpr std::uint16_t kRetryMax = 2;

    CVsrCommand(CVSRReader* reader, CVSRWriter* writer)
        : mReader(reader)
        , mWriter(writer)
    {
    }
    ~CVsrCommand() override = default;
    CVsrCommand(const CVsrCommand&) = delete;
    CVsrCommand& operator=(const CVsrCommand&) = delete;

    void onStreamReceived() override {}
    void onTimeElapsed() override;
    void onStreamError(bool retryAllowed) override;
    virtual void execute(IVSRFootCB* callback, IVsrCommandExecutor* executor) = 0;
    virtual void fail(const char* name, std::uint8_t firstByte);
    virtual void finish();
    virtual void evaluate() {}

    void onStreamSent() override {}

    // The runner clears both before each execution.
    void resetRetryCounts()
    {
        mFailureRetries = 0;
        mTimeoutRetries = 0;
    }
    std::uint16_t getFailureRetries() const { return mFailureRetries; }
    std::uint16_t getTimeoutRetries() const { return mTimeoutRetries; }

protected:
    void store(IVSRFootCB* callback, IVsrCommandExecutor* executor)
    {
        mCallback = callback;
        mExecutor = executor;
    }

    CVSRReader* mReader;
    CVSRWriter* mWriter;
    IVSRFootCB* mCallback = nullptr;
    IVsrCommandExecutor* mExecutor = nullptr;
    std::uint16_t mFailureRetries = 0;
    std::uint16_t mTimeoutRetries = 0;
};

} // namespace ASL
