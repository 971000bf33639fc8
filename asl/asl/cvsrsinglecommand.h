#pragma once

#include "asl/asl/cvsrcommand.h"

#include <array>
#include <cstdint>
#include <string>

namespace ASL {

class CVsrVersions;

// An elementary foot command: writes its request, reads an answer of a
// fixed length within its time-out and judges it in evaluate.
class CVsrSingleCommand : public CVsrCommand {
public:
    static constexpr std::int32_t kDefaultTimeoutMs = 100;
    static constexpr std::uint8_t kAck = 0x06;
    static constexpr std::size_t kMaxAnswer = 11;

    struct SShape {
        const char* name;
        std::int32_t answerLength;
        std::int32_t timeoutMs;
        // Bytes left from earlier exchanges are discarded first.
        bool resetFirst;
    };

    CVsrSingleCommand(CVSRReader* reader, CVSRWriter* writer, const SShape& shape);

    void execute(IVSRFootCB* callback, IVsrCommandExecutor* executor) override;
    void onStreamReceived() override { evaluate(); }

    const char* getName() const { return mShape.name; }
    std::int32_t getAnswerLength() const { return mShape.answerLength; }
    std::int32_t getTimeoutMs() const { return mShape.timeoutMs; }
    bool resetsFirst() const { return mShape.resetFirst; }
    // The request bytes as the next execution sends them.
    std::string getRequest() const;

protected:
    // The request; classes that share one buffer per class point here.
    void setRequest(const std::uint8_t* bytes, std::int32_t length)
    {
        mRequest = bytes;
        mRequestLength = length;
    }
    std::uint8_t answer(std::size_t index) const { return mAnswer[index]; }
    // The wrong answer: retried twice, then the client's commandFailed.
    void reject() { fail(mShape.name, mAnswer[0]); }
    // Bytes 1 to count as text; "Invalid" when one is neither digit nor letter.
    std::string answerText(std::size_t count) const;

    SShape mShape;
    std::array<std::uint8_t, kMaxAnswer> mAnswer {};

private:
    const std::uint8_t* mRequest = nullptr;
    std::int32_t mRequestLength = 0;
};

// A command with one constant request and a fixed accepted answer byte,
// whose client learns commandDone.
class CVsrAckCommand : public CVsrSingleCommand {
public:
    CVsrAckCommand(CVSRReader* reader, CVSRWriter* writer, const SShape& shape, std::uint8_t request);
    // A request that lives elsewhere (one buffer for a whole class).
    CVsrAckCommand(
        CVSRReader* reader, CVSRWriter* writer, const SShape& shape, const std::uint8_t* request, std::int32_t length);
    void evaluate() override;

private:
    std::uint8_t mRequestByte;
};

} // namespace ASL
