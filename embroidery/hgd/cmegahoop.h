#pragma once

#include "embroidery/hgd/choop.h"

#include <memory>

namespace HGD {

// The large hoop the module uses in three positions: one definition
// (class "MegaHoopData") with a lower, a middle and an upper part, each a
// hoop of its own key. The parts share the middle part's hardware id and
// know their neighbours.
class CMegaHoop : public CHoop {
public:
    static constexpr const char* kClassName = "MegaHoopData";

    explicit CMegaHoop(std::uint16_t key = 0);
    ~CMegaHoop() override;

    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    void writeTo(SERI::IOutputStreamer& streamer) override;
    void describe(SERI::ISerContext& sink) override;
    // The parts' edges, not its own.
    void buildOutlineEdges() override;
    // The first part, lower, middle, upper, that holds the point.
    std::uint16_t getHoopKeyAt(std::int32_t x, std::int32_t y) override;
    std::uint16_t getHoopKeyAtPoint(const CPoint& point) override;
    bool isInside(std::int32_t x, std::int32_t y) override;
    bool isPointInside(const CPoint& point) override;

    CHoop& getLowerHoop() const { return *mLower; }
    CHoop& getMiddleHoop() const { return *mMiddle; }
    CHoop& getUpperHoop() const { return *mUpper; }

private:
    std::unique_ptr<CHoop> mLower;
    std::unique_ptr<CHoop> mMiddle;
    std::unique_ptr<CHoop> mUpper;
    std::uint16_t mMiddleId = 1;
    std::uint16_t mUpperId = 1;
    std::uint16_t mLowerId = 1;
};

} // namespace HGD
