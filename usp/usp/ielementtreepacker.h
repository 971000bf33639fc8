#pragma once

#include "trace/seri/icomplextype.h"
#include "usp/usp/ioperand.h"

#include <cstdint>
#include <string>

namespace USP {

// Packs a whole element tree for storage and unpacks it, and works on the
// property layers of every element of the tree. Layers: 0 Default, 1 User,
// 2 Temp.
class IElementTreePacker : public SERI::IComplexType {
public:
    ~IElementTreePacker() override = default;

    // Clears the layer of every property and linked parameter of the tree.
    virtual void clearPropertyLayer(std::int32_t layer) = 0;
    // Null until set or read.
    virtual RcElementPtr getCombination() const = 0;
    virtual RcElementPtr getPattern(std::int32_t index) const = 0;
    virtual RcElementPtr copyPattern(std::int32_t index) const = 0;
    // The layer of every element above the actions as a binary buffer.
    virtual void writePropertyLayer(std::int32_t layer, std::string& buffer) = 0;
    virtual void buildPatternReferences() = 0;
    virtual void clear() = 0;
    // Raises the version to 3 for a combination: its patterns are stored
    // inline.
    virtual void setCombination(RcElementPtr combination) = 0;
    // The Temp values into Default (version 3) or User.
    virtual void commitTemporaryProperties() = 0;
    virtual void copyTemporaryToUserLayer() = 0;
    // Whether the buffer was read to its end in good state.
    virtual bool readPropertyLayer(std::int32_t layer, const std::string& buffer) = 0;
    virtual void resolvePatternReferences() = 0;
};

} // namespace USP
