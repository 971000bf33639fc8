#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/creadparamset.h"
#include "parameters/pari/crwparamset.h"
#include "ui/uicsew/iuicsewmodelhistory.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UICSew {

class CUICSewControl;

// The single patterns most recently sewn, newest first, each with the stitch
// settings in force when it was sewn, kept in "sewhistory.bin". A list binds
// to it: its value is the highlighted row, one item model per row. UI thread.
class CUICSewModelHistory : public UIF::CUIFValueModel, public IUICSewModelHistory {
public:
    static constexpr const char* kFileName = "sewhistory.bin";
    static constexpr std::int32_t kVersion = 1;

    // One row: the pattern's identity and look and its stored settings.
    class CHistoryItem : public UIF::CUIFDefaultPresentationModel {
    public:
        // Keeps of properties only the row's own ids with a value; settings
        // (optional) are copied whole.
        CHistoryItem(CUICSewControl* control, const PARI::IParameterSet& properties,
            const PARI::IParameterSet* settings = nullptr);
        ~CHistoryItem() override;

        UIF::IUIFTextProvider* getTextProvider() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        // The control's selection gate and the row's filter match.
        bool isEnabled() override;
        // The last published values of the history ids held in Temp (and
        // the family index whenever it has a value).
        void captureSettings();

        PARI::CRwParamSet& getEntryValues() { return mEntryValues; }
        PARI::CRwParamSet& getStitchSettings() { return mStitchSettings; }
        std::int32_t getPersistentId() const { return mPersistentId; }

    private:
        CUICSewControl* mControl;
        PARI::CRwParamSet mEntryValues;
        PARI::CRwParamSet mStitchSettings;
        std::int32_t mPersistentId = 0;
        UIF::IUIFTextProvider* mTextProvider = nullptr;
        UIF::IUIFBitmapProvider* mBitmapProvider = nullptr;
    };

    // The control may be none (no selection gate, no pattern search).
    explicit CUICSewModelHistory(CUICSewControl* control, std::string fileName = kFileName);
    ~CUICSewModelHistory() override;

    // The control lets go of its reference instead of deleting.
    void dispose() override { release(); }

    float getMax() override;
    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    float getValue() override { return static_cast<float>(mSelectedIndex); }
    void setValue(float value) override;
    UIF::CUIFPresentationModel* getItemModel(float value) override;
    void setMin(float) override {}
    void setMax(float) override {}
    void setDefault(float) override {}
    bool isActive() override { return false; }
    bool isSelected() override { return false; }
    bool isEnabled() override { return true; }
    bool isVisible() override { return true; }

    void addEntry(const PCC::CCatalogNodePtr& entry) override;
    void locateEntry(const PCC::CCatalogNodePtr& entry) override;
    void applyStoredSettingsOnce() override;
    void setPropertyFilter(const PARI::CParameterPtr& filter) override;
    // A negative count is taken as 0: the history is off.
    void setCapacity(std::int32_t count) override;
    std::vector<std::int32_t> getHistoryRelevantIds() override;
    static bool isHistoryParameter(std::int32_t id);

    std::int32_t getCount() const { return static_cast<std::int32_t>(mItems.size()); }
    CHistoryItem* getItem(std::int32_t index) const;

private:
    void loadIfDue();
    void save();
    bool matches(CHistoryItem& item);
    void applyFilter();
    void clearItems();

    CUICSewControl* mControl;
    std::string mFileName;
    std::int32_t mCapacity = 0;
    std::vector<CHistoryItem*> mItems;
    std::int32_t mSelectedIndex = -1;
    bool mSettingsApplied = true;
    PARI::CReadParamSet mFilter;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mSender;
};

} // namespace UICSew
