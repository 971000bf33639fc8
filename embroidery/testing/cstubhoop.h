#pragma once

// For tests only: a module hoop that answers every query with 0, false or
// nothing; a test overrides what it needs.

#include "embroidery/ebyi/iebyhoop.h"

#include <cstdint>

namespace EmbroideryTest {

class CStubHoop : public EBYI::IEbyHoop {
public:
    void clearHoopStatus() override {}
    std::int32_t getPositionX() override { return 0; }
    std::int32_t getPositionY() override { return 0; }
    std::int32_t getBobbinChangePositionX() override { return 0; }
    std::int32_t getBobbinChangePositionY() override { return 0; }
    std::uint16_t getHoopType() override { return 0; }
    bool isPointInHoop(std::uint16_t, std::int32_t, std::int32_t) override { return false; }
    bool isPointInCurrentHoop(std::int32_t, std::int32_t) override { return false; }
    bool isPointInCurrentHoopOfSet(std::int32_t, std::int32_t) override { return false; }
    std::int32_t getHoopCentreX() override { return 0; }
    std::int32_t getHoopCentreY() override { return 0; }
    std::int32_t getStartPointX() override { return 0; }
    std::int32_t getStartPointY() override { return 0; }
    std::int32_t getHoopHeight() override { return 0; }
    bool isHoopKnown() override { return false; }
    std::int32_t getHoopWidth() override { return 0; }
    std::uint16_t getMegaHoopPart(std::int32_t, std::int32_t) override { return 0; }
    std::int32_t getDefaultPositionX() override { return 0; }
    std::int32_t getDefaultPositionY() override { return 0; }
    std::int32_t getMegaHoopOffset(std::uint16_t, std::uint16_t) override { return 0; }
    void sendHoopStatus(std::int32_t) override {}
    void onModuleHoopCode(std::int32_t) override {}
    void setPositionX(std::int32_t) override {}
    void setPositionY(std::int32_t) override {}
};

} // namespace EmbroideryTest
