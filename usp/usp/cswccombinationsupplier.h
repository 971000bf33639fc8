#pragma once

// Builds and edits the combination the processor compiles: inserts stored
// patterns, removes them, selects elements, adds and removes properties and
// saves. Every change of the tree is a named edit command of the tree
// editor; the supplier decides which commands with which arguments. Runs on
// its caller's thread (the sewing controller's).

#include "parameters/pari/cparameter.h"
#include "usp/usp/iswcparts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SDDI {
class CDeviceCatalogWriter;
}

namespace USP {

class CArgumentList;

class CSwcCombinationSupplier : public ISwcCombinationSupplier {
public:
    using TWriter = SDDI::CDeviceCatalogWriter;
    // The sewing controller as the supplier reaches it: its update is
    // combinationChanged, its position notice selectionChanged.
    using TSewingController = USPI::IUniversalSewingProcessorUserCB;

    // Constructing empties the editor's combination.
    CSwcCombinationSupplier(
        IStitchManager* manager, CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer);
    ~CSwcCombinationSupplier() override;
    CSwcCombinationSupplier(const CSwcCombinationSupplier&) = delete;
    CSwcCombinationSupplier& operator=(const CSwcCombinationSupplier&) = delete;

    virtual void addProperty(const PARI::CParameterPtr& property, std::int32_t pattern, std::int32_t segment,
        std::int32_t action);
    virtual void clearParameterLayer(std::int32_t layer, bool currentPatternOnly, bool flag) = 0;
    virtual PARI::CParameterPtr clearCurrentPatternLayer(std::int32_t layer, bool flag);
    virtual RcElementPtr getEditedCombination() const = 0;
    virtual RcElementPtr newCombination();
    virtual std::string getCombinationName() const;
    virtual bool copyPatternAt(const RcElementPtr& combination, std::int32_t index, RcElementPtr& pattern) const;
    virtual bool getLoadedPattern(const IElementTreePacker* packer, std::int32_t index, RcElementPtr& pattern) const;
    virtual void addElement(const RcElementPtr& element, std::int32_t position);
    // The stored combination the reader holds, inserted after aPatternIdx
    // (from 0 into an empty combination); the last inserted is selected.
    virtual void loadAndInsertPattern(TReader* reader, std::int32_t aPatternIdx,
        TSewingController* aTheSewingController, const std::vector<PARI::CParameterPtr>* parameters);
    virtual void replacePattern(TReader* reader, std::int32_t pattern, TSewingController* controller) = 0;
    bool removePattern(std::int32_t pattern) override;
    bool removePatternFromCombination(
        std::int32_t aPatternIdx, TSewingController* controller, bool noReload) override;
    virtual void removeProperty(const PARI::CParameterPtr& property, std::int32_t pattern, std::int32_t segment,
        std::int32_t action);
    virtual void clearAllSettingLayers() {}
    virtual void reportSelection(std::int32_t pattern) = 0;
    void saveCombination(TWriter* writer) override = 0;
    virtual void saveSettings() = 0;
    virtual void removeElement(std::int32_t pattern, std::int32_t segment, std::int32_t action);
    virtual void selectIndexedElement(std::int32_t pattern, std::int32_t segment, std::int32_t action);
    virtual void removePatternsFrom(std::int32_t n);
    virtual void clearCombination();
    virtual void resetCombination();

    std::uint16_t getCombinationId() const;
    bool saveTempSettingsToUser() override;
    // Mirrors vertically mirrored patterns without a sibling back before
    // they are stored.
    static void prepareForSave(const RcElementPtr& combination);

    // --- the processor front's face ----------------------------------------
    bool loadAndInsertPattern(TReader* reader, std::int32_t pattern) override;
    bool loadPatternIntoCombination(
        TReader* reader, std::int32_t pattern, USPI::IUniversalSewingProcessorUserCB* callback) override;
    // (layer, flag): the reset of the current pattern's layer.
    void clearParameterLayer(std::int32_t layer, std::int32_t flag, std::int32_t key) override;
    void clearUserSettings(std::int32_t, RcElementPtr) override {}
    bool saveSettings(std::int32_t) override;
    void resetSettings(std::int32_t) override { clearAllSettingLayers(); }
    void setElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    void getTitle(std::string& title) const override { title = getCombinationName(); }
    std::uint16_t getObjectId() const override { return getCombinationId(); }

protected:
    void apply(const char* command, const CArgumentList& arguments);
    // The element selected, then the property command on it.
    void editProperty(const char* command, const PARI::CParameterPtr& property, std::int32_t pattern,
        std::int32_t segment, std::int32_t action);
    void raiseDataNotFound(const char* text) const;
    // Fills the packer from the reader; false when it cannot.
    bool readInto(TReader* reader);
    // The user callback of the stitch manager; null without one.
    USPI::IUniversalSewingProcessorUserCB* userCallback() const;
    void refreshCombinationProperties();
    // Prepared for the processor, as the stitch manager takes trees.
    bool prepareForSewing(const RcElementPtr& combination) const;
    // The edited tree prepared and handed to the sewing process.
    bool loadIntoSewing(const RcElementPtr& combination, TSewingController* controller, std::int32_t pattern,
        bool flag);

    RcElementPtr mCurrentCombination;
    RcElementPtr mLoadedCombination;
    IElementTreeEditor* mEditor;
    IElementTreePacker* mPacker;
    CProcessor* mProcessor;
    IStitchManager* itsIStitchManager;

private:
    bool mLastReadOk = false;
};

} // namespace USP
