#pragma once

// The run folder's stored two-pattern combination on the sewing card: a
// straight stitch of five stitches of 2.5 mm followed by a zig-zag of six
// stitches of 0.5 mm between the needle positions -2 and +2 mm that breaks at
// its end, each one pattern of one segment, each with its offset and scales. An action's X is its step from
// the needle position before it, its Y the feed; the straight stitch's last
// action feeds too, into the next repeat's first hole. The generator writes
// it; the sewing tests load it.

#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/csegment.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/ielementfactory.h"

#include <tuple>
#include <utility>
#include <vector>

namespace USDGEN {

constexpr const char* kFileName = "TwoPatterns.usd";
constexpr std::uint16_t kObjectId = 1;

// An element's offset (centred) and scales (1), as a stored pattern carries
// them: without them the processor adds defaults and warns of each.
inline void addOffsetAndScales(
    USP::AElement& element, PARI::PARAM_ID offsetX, PARI::PARAM_ID scaleX, PARI::PARAM_ID scaleY)
{
    for (const auto& [id, value, min, max] : { std::tuple { offsetX, 0.0F, -1.0F, 1.0F },
             std::tuple { scaleX, 1.0F, 0.0F, 100.0F }, std::tuple { scaleY, 1.0F, 0.0F, 100.0F } }) {
        PARI::CParameterPtr property(
            new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
        element.addPropertyParameter(property.get());
    }
}

inline USP::AElement* addPattern(USP::IElementFactory& factory, USP::AElement& combination, const char* title,
    const std::vector<std::pair<float, float>>& steps)
{
    USP::AElement* pattern = factory.createPattern();
    pattern->setTitle(title);
    addOffsetAndScales(*pattern, PARI::SEW_PATTERN_OFFSET_X, PARI::SEW_PATTERN_SCALE_X, PARI::SEW_PATTERN_SCALE_Y);
    combination.addChild(pattern);
    USP::AElement* segment = factory.createSegment();
    addOffsetAndScales(*segment, PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SEGMENT_SCALE_Y);
    pattern->addChild(segment);
    for (const auto& [x, y] : steps) {
        USP::AElement* action = factory.createAction();
        action->setX(x);
        action->setY(y);
        segment->addChild(action);
    }
    return pattern;
}

inline USP::RcElementPtr makeTwoPatterns(USP::IElementFactory& factory)
{
    USP::RcElementPtr combination(static_cast<USP::AElement*>(factory.createCombination()));
    combination->setTitle("Two patterns");
    combination->setObjectId(kObjectId);
    PARI::CParameterPtr once(new PARI::CParameter(
        PARI::SEW_COMBINATION_REPEAT_COUNT, new PARI::CVariant(1), new PARI::CVariant(0), new PARI::CVariant(10)));
    combination->addPropertyParameter(once.get());
    addPattern(factory, *combination, "Straight stitch",
        { { 0.0F, 0.0F }, { 0.0F, 2.5F }, { 0.0F, 2.5F }, { 0.0F, 2.5F }, { 0.0F, 2.5F }, { 0.0F, 2.5F } });
    USP::AElement* zigzag = addPattern(factory, *combination, "Zig-zag",
        { { 0.0F, 0.0F }, { -2.0F, 0.5F }, { 4.0F, 0.5F }, { -4.0F, 0.5F }, { 4.0F, 0.5F }, { -4.0F, 0.5F },
            { 4.0F, 0.5F }, { -2.0F, 0.0F } });
    PARI::CParameterPtr breakAtEnd(new PARI::CParameter(
        PARI::SEW_BREAK_AT_END, new PARI::CVariant(1), new PARI::CVariant(0), new PARI::CVariant(3)));
    zigzag->addPropertyParameter(breakAtEnd.get());
    return combination;
}

} // namespace USDGEN
