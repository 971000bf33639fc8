#pragma once

#include "parameters/pari/creadparamset.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace EBYI {

// Makes the two classes of stitch data by name while it is read.
class CEBYStitchFactory : public SERI::IComplexTypeFactory {
public:
    // "CLayer" or "CEBYStitches"; none for any other name.
    SERI::IComplexType* create(const char* className) override;
};

// A design as the machine embroiders it: one flat array of 6-byte stitch
// records in embroidering order and the colour layers that say which
// stitches belong together. Shared by counted references; filled once
// (reserved, then appended to) and only read afterwards.
class CEBYStitches : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CEBYStitches";
    static constexpr std::uint8_t kSearchLayers = 255;

    // One stitch: its type (2 and 3 close a colour layer), its layer (255
    // for 255 and every later one) and its coordinates, little-endian in
    // the stored bytes.
    struct SStitch {
        std::uint8_t type = 0;
        std::uint8_t layer = 0;
        std::int16_t x = 0;
        std::int16_t y = 0;
    };
    static_assert(sizeof(SStitch) == 6);
    static constexpr std::uint32_t kStitchBytes = 6;

    class CLayer : public SERI::IComplexType {
    public:
        static constexpr const char* kClassName = "CLayer";

        CLayer() = default;
        CLayer(const CLayer& other);
        CLayer& operator=(const CLayer&) = delete;

        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;
        std::uint16_t getObjectId() const override { return mObjectId; }
        void setObjectId(std::uint16_t id) override { mObjectId = id; }

        std::int32_t getMode() const { return mMode; }
        std::int32_t getStitchIdxFirst() const { return mStitchIdxFirst; }
        std::int32_t getStitchIdxLast() const { return mStitchIdxLast; }
        std::int32_t getDesignTimeS() const { return mDesignTimeS; }
        std::int32_t getLayerTimeS() const { return mLayerTimeS; }
        PARI::CReadParamSet& getParamSet() { return mParamSet; }
        const PARI::CReadParamSet& getParamSet() const { return mParamSet; }

        std::int32_t mMode = 0;
        std::int32_t mStitchIdxFirst = 0;
        std::int32_t mStitchIdxLast = 0;
        std::int32_t mDesignTimeS = 0;
        std::int32_t mLayerTimeS = 0;

    private:
        std::uint16_t mObjectId = 0;
        PARI::CReadParamSet mParamSet;
    };

    CEBYStitches() = default;
    ~CEBYStitches() override;
    CEBYStitches(const CEBYStitches&) = delete;
    CEBYStitches& operator=(const CEBYStitches&) = delete;

    void addRef() const { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object with the last reference.
    void release() const;

    // Room for count records once: the records that still do not fit, 0
    // when all fit (then later calls do nothing and answer 0).
    std::uint32_t reserve(std::uint32_t count);
    void addStitch(const SStitch& stitch);
    // Appends a copy of the layer's values and parameter set.
    void addLayer(const CLayer& layer);

    // The record at index; beyond the last one an Error line and the last
    // record; none (and an Error line) when there is no record at all.
    const SStitch* getStitch(std::uint32_t index) const;
    // The layer at index; none, with an Error line, beyond the last layer.
    const CLayer* getLayer(std::uint32_t index) const;
    // The same for the design driver, which keeps the layers' times.
    CLayer* getLayer(std::uint32_t index)
    {
        return const_cast<CLayer*>(static_cast<const CEBYStitches*>(this)->getLayer(index));
    }
    // The stitch's layer byte below 255; for 255 the first layer from 255
    // on whose range holds the index; the layer count when none does (also
    // for a store without stitches).
    std::uint32_t getLayerIndexOfStitch(std::uint32_t index) const;

    std::uint32_t getStitchCount() const { return static_cast<std::uint32_t>(mStitches.size()); }
    std::uint32_t getLayerCount() const { return static_cast<std::uint32_t>(mLayers.size()); }
    std::size_t getCapacity() const { return mStitches.capacity(); }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    // Nothing: the object reads and writes itself.
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}

private:
    std::vector<SStitch> mStitches;
    bool mReserved = false;
    mutable std::atomic<std::uint32_t> mRefCount { 0 };
    CEBYStitchFactory mFactory;
    std::vector<CLayer*> mLayers;
};

} // namespace EBYI
