#pragma once

// CElementTreePacker: the root object of a stored stitch pattern (".usd"):
// the combination with its own attributes, its patterns and the Temp values
// of every element's properties. The storage devices read and write ".usd"
// files in compact XML ("root" document, the packer as its object).
//
// Stored form, after ID and VERSION: "Combination"; then "Patterns" (each
// item a pattern with its subtree) from version 3 on, or "PatternReference"
// (references to pattern objects that follow in the stream) before;
// then "UserProperties", one item per combination, pattern and segment in
// tree order.
//
// A stored tree is outside data: an unknown class, an item of another level
// in "Patterns" or a reference without its pattern fail the reader with a
// format error, and the combination then keeps no patterns. "UserProperties"
// items beyond the tree's elements are read and dropped.

#include "frame/mmu/cpooledclass.h"
#include "trace/seri/icollectionattribute.h"
#include "usp/usp/ielementtreepacker.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace USP {

class AElement;
class CPatternReference;
class IElementFactory;
class IErrorManager;
class IOperandFactory;

// One property layer of every element above the actions, in tree order.
class CPropertyLayerStreamer : public SERI::ICollectionAttribute {
public:
    // The size is the number of elements above the actions; a missing root
    // is a fault of the program.
    CPropertyLayerStreamer(const char* name, RcElementPtr root, std::int32_t layer);

    // Surplus items are read and dropped.
    void readItems(SERI::IInputStreamer& streamer) override;
    void writeItems(SERI::IOutputStreamer& streamer) override;

    // The combination, then each pattern and its segments.
    static std::vector<AElement*> elementsOf(AElement* root);

private:
    RcElementPtr mRoot;
    std::int32_t mLayer;
};

class CElementTreePacker : public IElementTreePacker, public MMU::CPooledClass<CElementTreePacker, 8> {
public:
    static constexpr const char* kClassName = "CElementTreePacker";

    // None is owned.
    CElementTreePacker(IElementFactory* elements, IOperandFactory* operands, IErrorManager* errors);
    ~CElementTreePacker() override;
    CElementTreePacker(const CElementTreePacker&) = delete;
    CElementTreePacker& operator=(const CElementTreePacker&) = delete;

    // Only a packer's own size is taken from the pool; another is a fault of
    // the program.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    void readFrom(SERI::IInputStreamer& streamer) override;
    // "ElementTreePacker".
    const char* getClassName() const override;
    void writeTo(SERI::IOutputStreamer& streamer) override;
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override;
    void setObjectId(std::uint16_t id) override;
    std::int32_t getVersion() const override;
    void setVersion(std::int32_t version) override;

    void clearPropertyLayer(std::int32_t layer) override;
    RcElementPtr getCombination() const override;
    RcElementPtr getPattern(std::int32_t index) const override;
    RcElementPtr copyPattern(std::int32_t index) const override;
    void writePropertyLayer(std::int32_t layer, std::string& buffer) override;
    void buildPatternReferences() override;
    void clear() override;
    void setCombination(RcElementPtr combination) override;
    void commitTemporaryProperties() override;
    void copyTemporaryToUserLayer() override;
    bool readPropertyLayer(std::int32_t layer, const std::string& buffer) override;
    void resolvePatternReferences() override;

private:
    void deleteReferences();
    // Keeps the patterns read, in stored order; the others go with the
    // trace of a failed item.
    bool attachPatterns(SERI::IInputStreamer& streamer);
    bool attachReferencedPatterns(SERI::IInputStreamer& streamer);

    std::uint16_t mObjectId = 0;
    std::int32_t mVersion = 2;
    RcElementPtr mCombination;
    IElementFactory* mElementFactory;
    IErrorManager* mErrorManager;
    IOperandFactory* mOperandFactory;
    std::vector<CPatternReference*> mPatternReferences;
    // Held by the combination, not counted here.
    std::vector<AElement*> mPatterns;
};

} // namespace USP
