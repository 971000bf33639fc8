#pragma once

// The run folder's stored two-pattern combination on the sewing card: a
// straight stitch followed by a zig-zag, each one pattern of one segment.
// The generator writes it; the processor's tests load it.

#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/csegment.h"
#include "usp/usp/ielementfactory.h"

#include <utility>
#include <vector>

namespace USDGEN {

constexpr const char* kFileName = "TwoPatterns.usd";
constexpr std::uint16_t kObjectId = 1;

inline void addPattern(USP::IElementFactory& factory, USP::AElement& combination, const char* title,
    const std::vector<std::pair<float, float>>& steps)
{
    USP::AElement* pattern = factory.createPattern();
    pattern->setTitle(title);
    combination.addChild(pattern);
    USP::AElement* segment = factory.createSegment();
    pattern->addChild(segment);
    for (const auto& [x, y] : steps) {
        USP::AElement* action = factory.createAction();
        action->setX(x);
        action->setY(y);
        segment->addChild(action);
    }
}

inline USP::RcElementPtr makeTwoPatterns(USP::IElementFactory& factory)
{
    USP::RcElementPtr combination(static_cast<USP::AElement*>(factory.createCombination()));
    combination->setTitle("Two patterns");
    combination->setObjectId(kObjectId);
    addPattern(factory, *combination, "Straight stitch", { { 0.0F, 0.0F }, { 0.0F, 2.5F }, { 0.0F, 2.5F }, { 0.0F, 2.5F } });
    addPattern(factory, *combination, "Zig-zag",
        { { 0.0F, 0.0F }, { 2.0F, 0.4F }, { -4.0F, 0.4F }, { 4.0F, 0.4F }, { -2.0F, 0.4F } });
    return combination;
}

} // namespace USDGEN
