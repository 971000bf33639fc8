#pragma once

#include "ui/uici/iuithing.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UICI {
class CUIParamAdapter;
class CUIParameters;
} // namespace UICI

namespace UICSew {

// 1 while the selected pattern offers length control (SEW_LENGTH_CONTROL_MODE
// has a value), else 0; a change of the stitch counter also tells the
// listeners. UI thread.
class CUICSewModelHasLengthControlFeature : public UICI::IUIThing, public UIF::CUIFValueModel, public UIF::CUIFModelCB {
public:
    // A missing parameter table is an assertion.
    explicit CUICSewModelHasLengthControlFeature(UICI::CUIParameters* parameters);
    ~CUICSewModelHasLengthControlFeature() override;

    bool create() override;
    void terminate() override;

    float getValue() override;
    float getMax() override { return 1.0F; }
    float getMin() override { return 0.0F; }
    void modelChanged() override { notifyListeners(); }

private:
    void dropAdapters();

    UICI::CUIParameters* mParameters;
    UICI::CUIParamAdapter* mLengthControlMode = nullptr;
    UICI::CUIParamAdapter* mStitchCounter = nullptr;
    bool mReady = false;
};

} // namespace UICSew
