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
    std::int32_t getLayerType() const override { return m_kind; }
    UEPI::IThreadData* getThreadData() override { return this; }
    bool isStoneLayer() const override;
    bool isStitchLayer() const override;
    bool isStitchOrMarkerLayer() const override;

    // IThreadData
    std::uint8_t getBlue() const override { return m_blue; }
    std::uint8_t getGreen() const override { return m_green; }
    std::uint8_t getRed() const override { return m_red; }
    const char* getBrand() const override { return m_brand.c_str(); }
    const char* getCode() const override { return m_code.c_str(); }
    const char* getColorName() const override { return m_colorName.c_str(); }
    void setBlue(std::uint8_t value) override { m_blue = value; }
    void setGreen(std::uint8_t value) override { m_green = value; }
    void setRed(std::uint8_t value) override { m_red = value; }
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

    CStitchCoord* getFirstCoord() const { return m_first; }
    void setFirstCoord(CStitchCoord* first) { m_first = first; }
    CStitchCoord* getLastCoord() const;
    // Appends to the chain; the layer owns the point from then on.
    void append(CStitchCoord* coord);
    // Deletes every point of the chain.
    void deleteCoords();
    CStopLayer* getNextLayer() const { return m_next; }
    void setNextLayer(CStopLayer* next) { m_next = next; }

private:
    CStopLayer* m_next = nullptr;
    std::uint8_t m_blue = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_red = 0;
    std::string m_brand = "Default";
    std::string m_code;
    std::string m_colorName;
    CStitchCoord* m_first = nullptr;
    std::int32_t m_kind = 0;
};

} // namespace UEPExp
