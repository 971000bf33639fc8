#pragma once

#include "embroidery/uepexp/threadpalettes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace UEPExp {

class CDesign;
class CStitchCoord;
class CStopLayer;

// Fills a design with the layers and points a file format describes: keeps
// the running position, the current layer and its last point, so that
// appending does not walk the chain. Every creating call answers false when
// the pool refuses; what was built so far stays in the design.
class CDesignBuilder {
public:
    CDesignBuilder(CDesign& design, const char* reader, std::int32_t x, std::int32_t y);

    // A new layer after the current one, empty until a point is appended.
    bool openLayer(const CThreadColour& colour);
    // A new layer headed by a point.
    bool openLayer(const CThreadColour& colour, float x, float y, std::uint8_t type);
    bool append(float x, float y, std::uint8_t type);
    // Unlinks the layer opened last and deletes it with its points; a first
    // layer stays.
    void dropLastLayer();

    // Moves the running position; false, with a warning, once it leaves the
    // range every reader keeps to.
    bool move(std::int64_t dx, std::int64_t dy);
    float getX() const { return static_cast<float>(mX); }
    float getY() const { return static_cast<float>(mY); }
    // The running position back into the caller's pair.
    void store(std::int32_t& x, std::int32_t& y) const;

    CStopLayer* getLayer() const { return mLayer; }
    CStitchCoord* getLast() const { return mLast; }
    std::int32_t getLayerCount() const { return mLayerCount; }
    // The current layer's colour, or the first-layer default before one.
    CThreadColour getColour() const;
    // The colour derived from the current layer (the default for the first).
    CThreadColour nextDerivedColour() const;

    // The colour of a layer from a palette index list: the derived colour,
    // with a warning, when the list has no entry for the layer or its entry
    // lies outside the palette.
    CThreadColour paletteColour(
        const std::vector<std::int32_t>& indices, std::size_t layer, bool (*lookup)(std::int32_t, CThreadColour&));

    // A Warning on the design model's area, prefixed with the reader.
    void warn(const std::string& text) const;

private:
    CDesign& mDesign;
    const char* mReader;
    CStopLayer* mLayer = nullptr;
    CStopLayer* mPreviousLayer = nullptr;
    CStitchCoord* mLast = nullptr;
    std::int32_t mLayerCount = 0;
    bool mWarnedNoColour = false;
    bool mWarnedPalette = false;
    std::int64_t mX;
    std::int64_t mY;
};

} // namespace UEPExp
