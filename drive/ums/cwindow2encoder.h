#pragma once

#include "drive/ums/cmanager2encoder.h"

#include <cstdint>

namespace UMS {

class CEncoder2Window;

// A window [Start, Stop] of encoder steps (across 0 when Start > Stop): it
// is armed at its entry step and at the step after its end, measures how
// long the shaft stays in it, and knows the speed that keeps a minimum time.
class CWindow2Encoder : public CManager2Encoder {
public:
    static constexpr const char* kClassName = "UMS_Window2Encoder";

    const char* getClassName() const override { return kClassName; }
    // "Start", "Stop".
    void describe(SERI::ISerContext& sink) override;

    // False for a window of the whole revolution: it has no edges.
    bool initWindow(CWindowEncoderManager* manager, const std::string& name) override;
    std::int32_t getWindowTimeAtSpeed(std::int32_t rpm) const override;
    std::uint32_t getReactionTime() const override { return 2300; }
    void onEncoderPosition(std::uint32_t step, bool forward, std::uint64_t stamp) override;
    bool addWindowCB(CWindowCB* callback, bool reportNow) override;
    void setMaxSpeed(std::int32_t rpm, bool useBrake) override;
    void setMinWindowTime(std::uint32_t us, bool useBrake, bool fromSpeed) override;
    bool removeWindowCB(CWindowCB* callback) override;

    // The highest speed that keeps the shaft minUs in the window.
    std::int32_t getMaxSpeedForTime(std::uint32_t minUs) const;
    bool coversRevolution() const;

protected:
    std::uint32_t encoderSize() const;
    // Moves an edge: the window leaves the old step and joins the new one.
    void moveEdges(std::uint32_t oldStart, std::uint32_t oldStop);
    void subscribeEdges(bool add);
    // After each notice.
    virtual void afterNotice() {}

    std::uint32_t mRequestedMinUs = 0;
    std::uint32_t mEntryStep = 0xFFFFFFFF;
    std::uint32_t mLeaveStep = 0xFFFFFFFF;
    std::uint64_t mEntryStamp = 0;
    std::uint64_t mLeaveStamp = 0;
    std::uint32_t mMeasuredUs = 0;
    bool mNotified = false;
    std::int32_t mMaxDeviation = 0;
};

} // namespace UMS
