#pragma once

#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/ebyi/cmsgebymodulecoordinates.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace EMMCmdNG {

// The module's move frames and the check of its final answer: "M" moves
// with three drive bytes, "D" moves to a position; coordinates are module
// coordinates, most significant byte first, and the last byte is the
// exclusive OR of all before it. The answer counts when it reached the
// commanded position within the tolerance. One object for the process;
// any thread.
class CMoveNGModule : public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender,
                      public EBYI::CMsgEBYModuleCoordinates::CMsgEBYModuleCoordinatesSender {
public:
    static constexpr std::int32_t kTolerance = 3;

    static CMoveNGModule& getInstance();
    // Back to a fresh object: tolerance 3, commanded position 0, 0 (the
    // move commands do it when they go).
    static void discard();

    // Machine coordinates with transform; empty when the module coordinate
    // does not fit a frame.
    std::string getDataCmd(
        std::int32_t x, std::int32_t y, bool transform, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3);
    std::string getPositionCmd(std::int32_t x, std::int32_t y, bool transform);
    void buildMoveFrame(std::string& frame, std::int32_t x, std::int32_t y, std::uint8_t drive1, std::uint8_t drive2,
        std::uint8_t drive3);
    void buildPositionFrame(std::string& frame, std::int32_t x, std::int32_t y);
    // Including the module correction offset.
    std::int32_t getModuleX(std::int32_t x) const;
    std::int32_t getModuleY(std::int32_t y) const;
    // Publishes the reached position and the error code; false for a
    // failed move or a broken answer.
    bool evaluateModuleAnswer(const std::string& answer);

    std::int32_t getCommandedX() const;

    static std::uint8_t checkByte(const std::string& bytes, std::size_t count);

private:
    CMoveNGModule() = default;
    void reset();
    void publishError(std::int32_t code);
    void publishPosition(std::int32_t x, std::int32_t y);
    bool convert(std::int32_t& x, std::int32_t& y, bool transform) const;

    mutable std::mutex mLock;
    std::int32_t mTolerance = kTolerance;
    std::int32_t mCommandedX = 0;
    std::int32_t mCommandedY = 0;
};

} // namespace EMMCmdNG
