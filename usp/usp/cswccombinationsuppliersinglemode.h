#pragma once

#include "usp/usp/cswccombinationsupplier.h"

#include <cstdint>
#include <map>

namespace USP {

class CPropertyStream;

// One pattern sewn alone: the Temp settings of each combination left are
// remembered for the return to it, and the user settings of the current
// one are stored through the persistence manager.
class CSwcCombinationSupplierSingleMode : public CSwcCombinationSupplier {
public:
    CSwcCombinationSupplierSingleMode(
        IStitchManager* manager, CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer);
    ~CSwcCombinationSupplierSingleMode() override;

    void clearParameterLayer(std::int32_t layer, bool currentPatternOnly, bool flag) override;
    using CSwcCombinationSupplier::clearParameterLayer;
    void setCombination(RcElementPtr combination) override;
    // Made current and prepared for the stitch manager.
    RcElementPtr loadCombination(TReader* reader) override;
    // Null when the reader cannot be read ("Selected Stitch not found").
    virtual RcElementPtr loadCombination(TReader* reader, bool makeCurrent);
    RcElementPtr getCombination() const override { return mCurrentCombination; }
    RcElementPtr getEditedCombination() const override { return mCurrentCombination; }
    bool isCombinationEmpty() const override;
    void replacePattern(TReader* reader, std::int32_t pattern, TSewingController* controller) override;
    void clearAllSettingLayers() override;
    void reportSelection(std::int32_t pattern) override;
    void saveCombination(TWriter* writer) override;
    void saveSettings() override;
    using CSwcCombinationSupplier::saveSettings;

    // The combinations whose Temp settings are remembered.
    std::size_t getRememberedCount() const { return mTempSettings.size(); }

private:
    void rememberTempSettings(IElementTreePacker* packer);
    void storeUserSettings(IElementTreePacker* packer);
    // The combination into the packer under its own object id.
    void putIntoPacker(const RcElementPtr& combination);
    void deleteStreams();

    std::map<std::uint16_t, CPropertyStream*> mTempSettings;
};

} // namespace USP
