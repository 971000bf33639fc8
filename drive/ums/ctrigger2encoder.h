/*
 * Declares the encoder window reduced to a single step, which is loaded and subscribed like a
 * window but has no duration and puts no limit on the speed.
 */
#pragma once

#include "drive/ums/cmanager2encoder.h"

namespace UMS {

// One step of the revolution: its callbacks are told each time the shaft
// passes it.
class CTrigger2Encoder : public CManager2Encoder {
public:
    static constexpr const char* kClassName = "UMS_Trigger2Encoder";

    const char* getClassName() const override { return kClassName; }
    // "Trigger".
    void describe(SERI::ISerContext& sink) override;
    void readFrom(SERI::IInputStreamer& streamer) override;

    bool initWindow(CWindowEncoderManager* manager, const std::string& name) override;
    std::int32_t getMaxSpeed() const override { return kNoLimit; }
    std::int32_t getWindowTimeAtSpeed(std::int32_t) const override { return 0; }
    std::uint32_t getReactionTime() const override { return 0; }
    void onEncoderPosition(std::uint32_t step, bool forward, std::uint64_t stamp) override;
    bool addWindowCB(CWindowCB* callback, bool reportNow) override;
    // The shaft cannot be kept in a single step for a minimum time, so requests for a speed or a
    // time limit are accepted and have no effect.
    void setMaxSpeed(std::int32_t, bool) override {}
    void setMinWindowTime(std::uint32_t, bool, bool) override {}
    bool removeWindowCB(CWindowCB* callback) override;
};

} // namespace UMS
