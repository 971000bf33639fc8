#pragma once

#include "swc/swc/iswcstitchsnapshot.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"

#include <cstdint>

namespace SWC {

class ISewingController;

// The controller's view of the stitches the screen and the thread tension
// show: a working list the processor refills on request, and when a
// refill covers the whole combination or one pattern. A request only
// records; the build happens at the next send, or at once through
// getSnapShot and buildCurrentSnapShot. SWC thread only.
class CSwcStitchSnapShot : public ISwcStitchSnapShot, public SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotSender {
public:
    explicit CSwcStitchSnapShot(ISewingController& controller);
    ~CSwcStitchSnapShot() override;
    CSwcStitchSnapShot(const CSwcStitchSnapShot&) = delete;
    CSwcStitchSnapShot& operator=(const CSwcStitchSnapShot&) = delete;

    void requestCompleteSnapShot() override;
    void requestCompleteSnapShot(std::int32_t, std::int32_t) override { requestCompleteSnapShot(); }
    void requestPatternSnapShot(std::int32_t pattern) override { requestSnapShot(pattern, -1, -1); }
    void requestSnapShot(std::int32_t pattern, std::int32_t segment, std::int32_t action);
    void clearSnapShot() override;
    // True when a message was sent. Not gated by the controller's switch.
    bool sendSnapShot(std::int32_t pattern, double stretchFactor) override;
    // True when the processor was asked to fill the working list.
    bool releaseSnapShot(std::int32_t aPatternIdx, std::int32_t aSegmentIdx, std::int32_t aActionIdx);
    bool buildCurrentSnapShot(std::int32_t pattern, std::int32_t segment, std::int32_t action) override
    {
        return releaseSnapShot(pattern, segment, action);
    }
    // The working list, null when nothing was built.
    SWCI::RcSewCombinationStitchesPtr getSnapShot(bool openRange) override;
    void adjustElementPointer(
        std::int32_t& pattern, std::int32_t& segment, std::int32_t& action, bool continuing) override;
    void resetElementPointerRepeats() override { mRepeatCount = 0; }

    bool isRequestPending() const { return mRequestPending; }
    std::int32_t getRequestedPattern() const { return mRequestedPattern; }
    std::int32_t getSendCount() const { return mSendCount; }
    SWCI::CSewCombinationStitches& getWorkingList() { return *mWorking; }

private:
    void publishCombinationSize();
    bool publishPatternSizes();
    void traceSnapShot();

    std::int32_t mRequestedAction = -1;
    bool mCompleteRequested = false;
    bool mCompleteNeeded = true;
    std::int32_t mRequestedPattern = -1;
    std::int32_t mRequestedSegment = -1;
    bool mRequestPending = false;
    bool mChanged = false;
    std::int32_t mAdjustedAction = -1;
    std::int32_t mSendCount = 0;
    std::int32_t mLastPattern = -1;
    std::int32_t mLastSegment = -1;
    std::int32_t mRepeatCount = 0;
    std::int32_t mActionOffset = 0;
    SWCI::RcSewCombinationStitchesPtr mWorking;
    ISewingController& mController;
};

} // namespace SWC
