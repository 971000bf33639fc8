#pragma once

#include "drive/ums/cwindow2encoder.h"
#include "drive/umsi/cmsgumspositionoffset.h"
#include "drive/umsi/cmsgumspositionresult.h"

#include <optional>

namespace UMS {

// A window whose edges can be moved by CMsgUMSPositionOffset within their
// ranges; a move waits until the shaft is out of the part that changes, and
// the request is answered with CMsgUMSPositionResult once both took effect.
class CWindow2EncoderWithOffset : public CWindow2Encoder,
                                  public UMSI::CMsgUMSPositionOffset::CMsgUMSPositionOffsetReceiver,
                                  public UMSI::CMsgUMSPositionResult::CMsgUMSPositionResultSender {
public:
    static constexpr const char* kClassName = "UMS_Window2EncoderWithOffset";

    const char* getClassName() const override { return kClassName; }
    // "StartDefault", "StartMin", "StartMax", "StopDefault", "StopMin",
    // "StopMax".
    void describe(SERI::ISerContext& sink) override;
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint32_t getStart() const override { return mStartDefault; }
    std::uint32_t getStop() const override { return mStopDefault; }

    void onMessage(const UMSI::CMsgUMSPositionOffset& message) override;

    std::uint32_t mStartDefault = 0;
    std::uint32_t mStartMin = 0;
    std::uint32_t mStartMax = 0;
    std::uint32_t mStopDefault = 0;
    std::uint32_t mStopMin = 0;
    std::uint32_t mStopMax = 0;

protected:
    void afterNotice() override;

private:
    void applyOffsets();
    // Whether [start, stop] would change the side of the window the shaft
    // is on.
    bool wouldMoveTheShaftAcross(std::uint32_t start, std::uint32_t stop) const;
    // Consumed: true.
    bool applyStart();
    bool applyStop();

    std::optional<std::int32_t> mStartOffset;
    std::optional<std::int32_t> mStopOffset;
    std::int32_t mRequestId = 0;
};

} // namespace UMS
