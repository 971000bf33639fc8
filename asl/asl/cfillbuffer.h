#pragma once

#include "asl/asl/cvsrsinglecommand.h"

#include <array>
#include <cstdint>

namespace ASL {

class CPage;

// Carries one firmware page into the foot's page buffer: 'M', the word
// count, then the page's bytes (low byte of each word first). The foot
// echoes the count, the start and the end word address. A wrong answer is
// not retried here: the firmware update repeats the page itself.
class CFillBuffer : public CVsrSingleCommand {
public:
    static constexpr std::int32_t kTimeoutMs = 2000;
    static constexpr std::size_t kMaxRequest = 258;

    CFillBuffer(CVSRReader* reader, CVSRWriter* writer);

    void setPage(const CPage* page) { mPage = page; }
    const CPage* getPage() const { return mPage; }
    void execute(IVSRFootCB* callback, IVsrCommandExecutor* executor) override;
    void evaluate() override;
    void fail(const char* name, std::uint8_t firstByte) override;
    void onStreamError(bool retryAllowed) override;

private:
    const CPage* mPage = nullptr;
    std::uint32_t mWords = 0;
    std::array<std::uint8_t, kMaxRequest> mBuffer {};
};

} // namespace ASL
