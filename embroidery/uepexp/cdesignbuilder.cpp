/*
 * Builds a design's chain of layers and points one call at a time for a file reader. openLayer
 * links a layer and makes it current, and append hangs points on that layer. move keeps the
 * running position apart from both, so callers pass the coordinates to append themselves. Palette
 * lookups fall back to a colour derived from the current layer, so their result depends on which
 * layer is open.
 */
#include "embroidery/uepexp/cdesignbuilder.h"

#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepexp/cstoplayer.h"
#include "embroidery/uepexp/uepexptrace.h"

#include <new>

namespace UEPExp {

CDesignBuilder::CDesignBuilder(CDesign& design, const char* reader, std::int32_t x, std::int32_t y)
    : mDesign(design)
    , mReader(reader)
    , mX(x)
    , mY(y)
{
}

bool CDesignBuilder::openLayer(const CThreadColour& colour)
{
    auto* layer = new (std::nothrow) CStopLayer;
    if (layer == nullptr)
        return false;
    layer->setRed(colour.red);
    layer->setGreen(colour.green);
    layer->setBlue(colour.blue);
    // Only the first layer goes through the design. Later ones are chained straight to the current
    // layer, which must be the end of the chain.
    if (mLayer == nullptr)
        mDesign.appendLayer(layer);
    else
        mLayer->setNextLayer(layer);
    mPreviousLayer = mLayer;
    mLayer = layer;
    // A null last point sends the next append to setFirstCoord; a stale one would tie new points
    // to the previous layer.
    mLast = nullptr;
    ++mLayerCount;
    return true;
}

bool CDesignBuilder::openLayer(const CThreadColour& colour, float x, float y, std::uint8_t type)
{
    // If append fails, the new layer stays linked, current and counted.
    return openLayer(colour) && append(x, y, type);
}

bool CDesignBuilder::append(float x, float y, std::uint8_t type)
{
    if (mLayer == nullptr)
        return false;
    auto* coord = new CStitchCoord(x, y, type);
    if (coord == nullptr)
        return false;
    if (mLast == nullptr)
        mLayer->setFirstCoord(coord);
    else
        mLast->setNextCoord(coord);
    mLast = coord;
    return true;
}

void CDesignBuilder::dropLastLayer()
{
    // Only the layer opened last is known to have a predecessor here.
    if (mLayer == nullptr || mPreviousLayer == nullptr)
        return;
    mPreviousLayer->setNextLayer(nullptr);
    delete mLayer;
    mLayer = mPreviousLayer;
    // One step back is remembered, so a second drop without an openLayer in between does nothing.
    mPreviousLayer = nullptr;
    mLast = mLayer->getLastCoord();
    --mLayerCount;
}

bool CDesignBuilder::move(std::int64_t dx, std::int64_t dy)
{
    mX += dx;
    mY += dy;
    if (mX > CDesign::kPositionLimit || mX < -CDesign::kPositionLimit || mY > CDesign::kPositionLimit
        || mY < -CDesign::kPositionLimit) {
        // The refused step is taken back, so store still yields the last accepted position.
        mX -= dx;
        mY -= dy;
        warn("position out of range, reading ends");
        return false;
    }
    return true;
}

void CDesignBuilder::store(std::int32_t& x, std::int32_t& y) const
{
    x = static_cast<std::int32_t>(mX);
    y = static_cast<std::int32_t>(mY);
}

CThreadColour CDesignBuilder::getColour() const
{
    if (mLayer == nullptr)
        return kFirstLayerColour;
    return { mLayer->getRed(), mLayer->getGreen(), mLayer->getBlue() };
}

CThreadColour CDesignBuilder::nextDerivedColour() const
{
    return mLayer == nullptr ? kFirstLayerColour : deriveColour(getColour());
}

// Ask before opening the layer the colour is for, because the fallback derives from the layer
// still current. With two indices, layer 2 is the first without an entry and is reported as "layer
// 3".
CThreadColour CDesignBuilder::paletteColour(
    const std::vector<std::int32_t>& indices, std::size_t layer, bool (*lookup)(std::int32_t, CThreadColour&))
{
    // One warning of each kind a file: a hostile file must not flood the log.
    if (layer >= indices.size()) {
        if (!mWarnedNoColour)
            warn("no colour for layer " + std::to_string(layer + 1) + ", derived colour taken");
        mWarnedNoColour = true;
        return nextDerivedColour();
    }
    CThreadColour colour;
    if (lookup(indices[layer], colour))
        return colour;
    if (!mWarnedPalette)
        warn("colour " + std::to_string(indices[layer]) + " outside the palette, derived colour taken");
    mWarnedPalette = true;
    return nextDerivedColour();
}

void CDesignBuilder::warn(const std::string& text) const
{
    traceText(TCSI::eTraceWarning, std::string(mReader) + ": " + text);
}

} // namespace UEPExp
