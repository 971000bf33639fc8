#pragma once

#include "ui/uiceby/iuiebydesigncb.h"
#include "ui/uici/iuiaction.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>

namespace UICEby {

class CTextInPlace;
class CUICEbyCombinedDesign;

// One transformation value of the selection (position, angle, scale,
// mirror, recalculation, lettering) for a value button or fader. An
// immediate model applies a value at once with undo; a deferred one keeps it
// pending, shared by every model of its kind, until CActionApply. The value
// read is the selected design's record, the combined design's when none is
// selected. UI thread.
class CModelDesignTransformation : public UIF::CUIFValueModel, public IUIEbyDesignCB {
public:
    // Applies (true) or discards (false) the pending values of every model.
    class CActionApply : public UICI::IUIAction {
    public:
        explicit CActionApply(bool apply)
            : mApply(apply)
        {
        }
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        bool mApply;
    };

    static constexpr std::int32_t kPendingSlots = 30;

    CModelDesignTransformation(CUICEbyCombinedDesign* document, std::int32_t kind, bool immediate);
    ~CModelDesignTransformation() override;
    CModelDesignTransformation(const CModelDesignTransformation&) = delete;
    CModelDesignTransformation& operator=(const CModelDesignTransformation&) = delete;

    float getValue() override;
    float getDefault() override;
    float getMax() override;
    float getMin() override;
    void setValue(float value) override;
    bool isEnabled() override;
    bool isSelected() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    void onDesignChanged(bool restartRedraw, int reason) override;

    std::int32_t getKind() const { return mKind; }
    // The record's value of the kind now (kind 23 as the factor).
    float presentValue() const;
    static float getPendingValue(std::int32_t kind);

private:
    void takePresentValue();
    void rebuildText();
    static void applyAll(bool apply);

    CUICEbyCombinedDesign* mDocument;
    std::int32_t mKind;
    bool mImmediate;
    bool mDirty = false;
    std::string mText;
    CTextInPlace* mProvider = nullptr;
};

} // namespace UICEby
