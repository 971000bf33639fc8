#pragma once

#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UEPExp {

// One colour layer: its thread and the chain of its stitch points, which it
// owns.
class CStopLayer : public UEPI::IStopLayer, public UEPI::IThreadData {
public:
    CStopLayer() = default;
    ~CStopLayer() override;
    CStopLayer(const CStopLayer&) = delete;
    CStopLayer& operator=(const CStopLayer&) = delete;

    // IDesignElement
    void clear() override;
    void getBoundingBox(UEPI::CBoundingBox& box, bool stitchedOnly) override;
    void createStitchIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator*>& access) override;

    // IStopLayer
    std::int32_t getCutNumber() const override;
    std::int32_t getLayerType() const override { return mKind; }
    UEPI::IThreadData* getThreadData() override { return this; }
    bool isStoneLayer() const override;
    bool isStitchLayer() const override;
    bool isStitchOrMarkerLayer() const override;

    // IThreadData
    std::uint8_t getBlue() const override { return mBlue; }
    std::uint8_t getGreen() const override { return mGreen; }
    std::uint8_t getRed() const override { return mRed; }
    const char* getBrand() const override { return mBrand.c_str(); }
    const char* getCode() const override { return mCode.c_str(); }
    const char* getColorName() const override { return mColorName.c_str(); }
    void setBlue(std::uint8_t value) override { mBlue = value; }
    void setGreen(std::uint8_t value) override { mGreen = value; }
    void setRed(std::uint8_t value) override { mRed = value; }
    // Brand and colour name classify the layer again; the code does not.
    void setBrand(const char* text) override;
    void setCode(const char* text) override;
    void setColorName(const char* text) override;

    // A new layer with the same thread and a copy of every point; null when
    // a copy fails.
    CStopLayer* clone() const;
    // A new empty layer with the same thread (null when memory fails).
    CStopLayer* cloneThreadData() const;
    // Red, green, blue, brand and code equal; a null other is false.
    bool hasSameThread(const CStopLayer* other) const;
    std::int32_t getStitchCount() const;
    bool hasNeedleStitch() const;
    void classify();
    // Boxes of the real needle stitches, each stored once it grew wider
    // than 30 units.
    void getSubBoxes(std::vector<UEPI::CBoundingBox>& boxes) const;

    CStitchCoord* getFirstCoord() const { return mFirst; }
    void setFirstCoord(CStitchCoord* first) { mFirst = first; }
    CStitchCoord* getLastCoord() const;
    // Appends to the chain; the layer owns the point from then on.
    void append(CStitchCoord* coord);
    // Deletes every point of the chain.
    void deleteCoords();
    CStopLayer* getNextLayer() const { return mNext; }
    void setNextLayer(CStopLayer* next) { mNext = next; }

private:
    CStopLayer* mNext = nullptr;
    std::uint8_t mBlue = 0;
    std::uint8_t mGreen = 0;
    std::uint8_t mRed = 0;
    std::string mBrand = "Default";
    std::string mCode;
    std::string mColorName;
    CStitchCoord* mFirst = nullptr;
    std::int32_t mKind = 0;
};

} // namespace UEPExp
