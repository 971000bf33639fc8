#pragma once

// The properties of one combination as an opaque byte image, carried by a
// combination supplier from one step to a later one, and the image's
// serialised form: the parameter sets of the combination's elements.

#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PARI {
class CRwParamSet;
}

namespace USP {

class IElementTreePacker;

// The collection "Properties": one parameter set per element, in the order
// of the combination's element walk. Read sets take their values as
// Default; written sets go out on the streamer's layer.
class CCombinationLayerStreamer : public SERI::ICollectionAttribute {
public:
    explicit CCombinationLayerStreamer(std::int32_t layer);
    ~CCombinationLayerStreamer() override;
    CCombinationLayerStreamer(const CCombinationLayerStreamer&) = delete;
    CCombinationLayerStreamer& operator=(const CCombinationLayerStreamer&) = delete;

    void readItems(SERI::IInputStreamer& streamer) override;
    void writeItems(SERI::IOutputStreamer& streamer) override;

    std::int32_t getLayer() const { return mLayer; }
    void setLayer(std::int32_t layer) { mLayer = layer; }
    const std::vector<std::unique_ptr<PARI::CRwParamSet>>& getSets() const { return mSets; }

private:
    std::int32_t mLayer;
    std::vector<std::unique_ptr<PARI::CRwParamSet>> mSets;
};

class CPropertyStream : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "PropertyStream";
    static constexpr std::uint32_t kBlockSize = 512;
    // No combination's properties come near it; a larger stored length is
    // damaged data.
    static constexpr std::uint32_t kMaxLength = 0x100000;

    CPropertyStream() = default;

    // The length, then the image as raw bytes. A length of 0, above the
    // cap or beyond what the stream holds fails the read with an Error
    // trace; blocks already taken stay.
    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Empties the image, then lets the packer write the layer into it.
    void refresh(IElementTreePacker& packer, std::int32_t layer);
    // Lets the packer read the image into the layer of its combination.
    bool handOver(IElementTreePacker& packer, std::int32_t layer) const;
    // Rewrites the image with every set on the layer; false (image
    // unchanged) when it cannot be read back.
    bool changeLayer(std::int32_t layer);
    // Drops the setting of the id from every set (the image keeps its
    // layer-free form); false when the image cannot be read back.
    bool removeSetting(std::int32_t id, std::int32_t layer);

    std::uint32_t getLength() const { return mLength; }
    const std::string& getImage() const { return mImage; }
    void setImage(std::string image);

private:
    bool readImage(CCombinationLayerStreamer& sets) const;
    bool writeImage(CCombinationLayerStreamer& sets);

    std::uint16_t mObjectId = 0;
    std::uint32_t mLength = 0;
    std::string mImage;
};

} // namespace USP
