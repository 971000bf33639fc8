#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uicutil/cuimodelsingleton.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UICUtil {

// 1 while the punch tool is fitted: the stitch plate or the needle is named
// "PUNCH". One instance, made on first use. UI thread.
class CUIModelIsPunchToolActive : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                  public UIF::CUIFValueModel,
                                  public CUIModelSingleton<CUIModelIsPunchToolActive> {
public:
    static constexpr const char* kPunchTool = "PUNCH";

    // A second instance is a fault of its maker (fatal).
    CUIModelIsPunchToolActive();

    bool isSelected() override;
    float getValue() override { return isSelected() ? 1.0F : 0.0F; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 1.0F; }
    float getDefault() override { return 0.0F; }

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
};

} // namespace UICUtil
