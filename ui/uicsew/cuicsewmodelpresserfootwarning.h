#pragma once

#include "ui/uici/iuithing.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UICI {
class CUIParamAdapter;
class CUIParameters;
} // namespace UICI

namespace UICSew {

// The warning level of the attached presser foot: 0 none, 1 not
// recognised (where the machine warns of that), 2 unsuited to the active
// upper feed. UI thread.
class CUICSewModelPresserFootWarning : public UICI::IUIThing, public UIF::CUIFModelCB, public UIF::CUIFValueModel {
public:
    // A missing parameter table is an assertion.
    explicit CUICSewModelPresserFootWarning(UICI::CUIParameters* parameters);
    ~CUICSewModelPresserFootWarning() override;

    // The ready step: takes the four adapters and computes the level.
    bool create() override;
    void terminate() override;

    float getValue() override { return static_cast<float>(mWarningLevel); }
    float getMax() override { return 2.0F; }
    float getMin() override { return 0.0F; }
    bool isActive() override { return mWarningLevel > 1; }
    bool isSelected() override { return mWarningLevel == 1; }
    bool isEnabled() override { return true; }
    bool isVisible() override { return true; }
    void modelChanged() override;

private:
    void compute();
    void dropAdapters();

    UICI::CUIParameters* mParameters;
    std::int32_t mWarningLevel = 0;
    UICI::CUIParamAdapter* mRecognized = nullptr;
    UICI::CUIParamAdapter* mWarningSetting = nullptr;
    UICI::CUIParamAdapter* mFootUpperFeed = nullptr;
    UICI::CUIParamAdapter* mUpperFeedActive = nullptr;
    bool mReady = false;
};

} // namespace UICSew
