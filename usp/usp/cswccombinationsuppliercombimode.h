#pragma once

#include "usp/usp/cswccombinationsupplier.h"

#include <string>

namespace USP {

// Several patterns collected into one named combination that is stored as
// a whole.
class CSwcCombinationSupplierCombiMode : public CSwcCombinationSupplier {
public:
    CSwcCombinationSupplierCombiMode(
        IStitchManager* manager, CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer);

    void clearParameterLayer(std::int32_t layer, bool currentPatternOnly, bool flag) override;
    using CSwcCombinationSupplier::clearParameterLayer;
    void setCombination(RcElementPtr combination) override;
    // A reader that cannot be read leaves the combination that was active.
    RcElementPtr loadCombination(TReader* reader) override;
    RcElementPtr getCombination() const override { return getEditedCombination(); }
    RcElementPtr getEditedCombination() const override;
    std::string getCombinationName() const override { return mName; }
    bool isCombinationEmpty() const override;
    void replacePattern(TReader* reader, std::int32_t pattern, TSewingController* controller) override;
    void reportSelection(std::int32_t pattern) override;
    void saveCombination(TWriter* writer) override;
    void saveSettings() override;
    using CSwcCombinationSupplier::saveSettings;

    virtual void addElementWithoutRefresh(const RcElementPtr& element, std::int32_t position);
    virtual void setEditorCombination(const RcElementPtr& combination);

private:
    std::string mName = "Combination-Mode";
    RcElementPtr mCombination;
};

} // namespace USP
