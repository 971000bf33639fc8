#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UICI {
class CUIParamAdapter;
class CUIParameters;
} // namespace UICI

namespace UICSew {

// The indicator of the tapering (2) and manual-segment (1) features, 0 when
// neither is on; the user dismisses it (setValue 0) until one of the two is
// published again. UI thread.
class CUICSewModelIsManualSegmentFeatureActive : public UICI::IUIThing,
                                                 public UIF::CUIFValueModel,
                                                 public UIF::CUIFModelCB,
                                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    // A missing parameter table is an assertion.
    explicit CUICSewModelIsManualSegmentFeatureActive(UICI::CUIParameters* parameters);
    ~CUICSewModelIsManualSegmentFeatureActive() override;

    bool create() override;
    void terminate() override;

    float getValue() override;
    float getMax() override { return 2.0F; }
    float getMin() override { return 0.0F; }
    // Exactly 0 dismisses; anything else changes nothing.
    void setValue(float value) override;
    void modelChanged() override { notifyListeners(); }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    bool isDismissed() const { return mDismissed; }

private:
    void dropAdapters();

    UICI::CUIParameters* mParameters;
    bool mDismissed = false;
    UICI::CUIParamAdapter* mManual = nullptr;
    UICI::CUIParamAdapter* mTapering = nullptr;
    bool mReady = false;
};

} // namespace UICSew
