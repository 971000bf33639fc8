#pragma once

#include "usp/usp/cswceditor.h"
#include "usp/usp/iswcparts.h"

#include <cstdint>

namespace USP {

// Keeps the connecting patterns (kind 44) around a moved pattern in step
// with its offsets: inserts them, sets their length and direction, keeps
// the following pattern in its place, and removes them when the pattern
// returns home or goes. Lives for one call; the tree editor works on the
// supplier's combination meanwhile.
class CSwcEditorConnectingStitches : public CSwcEditor, public ISwcConnectingStitchEditor {
public:
    CSwcEditorConnectingStitches(CSwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root);
    ~CSwcEditorConnectingStitches() override;

    // Always false; changed becomes SEW_ELEMENT_PATTERN_INDEX of the moved
    // pattern.
    bool applyPatternOffsetChange(
        PARI::CParameterPtr& changed, bool& countChanged, std::int32_t& leading, std::int32_t& trailing) override;
    bool updateAllConnectingPatterns(const RcElementPtr& combination);
    bool preparePatternRemoval(std::int32_t pattern, std::int32_t& connecting);
    // Offsets in thousandths of a millimetre.
    void updateConnectingPattern(std::int32_t offsetX, std::int32_t offsetY, const RcElementPtr& connecting,
        std::int32_t balanceX, std::int32_t balanceY, bool withBalance);

    bool findNextSewnPattern(std::int32_t& index) const;
    bool findEndPattern(std::int32_t& index) const;
    bool findPrecedingPattern(std::int32_t& index) const;

    // --- the processor front's face ----------------------------------------
    bool preProcess(RcElementPtr& combination) override { return updateAllConnectingPatterns(combination); }
    bool evaluate(PARI::CParameterPtr& parameter, bool& reselect, std::int32_t& first, std::int32_t& second) override;
    bool mayRemove(std::int32_t pattern, std::int32_t& connecting) override
    {
        return preparePatternRemoval(pattern, connecting);
    }

private:
    bool insertConnectingPatterns(const RcElementPtr& combination, std::int32_t& leading, std::int32_t& pattern,
        std::int32_t& trailing, bool severalPatterns);
    RcElementPtr createConnectingPattern();
    std::int32_t kindAt(std::int32_t index) const;
    bool isConnecting(std::int32_t index) const { return kindAt(index) == 44; }
    std::int32_t patternCount() const;

    RcElementPtr mKept;
};

} // namespace USP
