#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UICUtil {

// 1 while the punch tool is fitted: the stitch plate or the needle is named
// "PUNCH". One instance, made on first use. UI thread.
class CUIModelIsPunchToolActive : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                  public UIF::CUIFValueModel {
public:
    static constexpr const char* kPunchTool = "PUNCH";

    // Made on first call, with one reference of its own.
    static CUIModelIsPunchToolActive* getInstance();
    static CUIModelIsPunchToolActive* findInstance();
    // Drops that reference (end of the UI).
    static void releaseInstance();

    // A second instance is a fault of its maker (fatal).
    CUIModelIsPunchToolActive();
    ~CUIModelIsPunchToolActive() override;

    bool isSelected() override;
    float getValue() override { return isSelected() ? 1.0F : 0.0F; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 1.0F; }
    float getDefault() override { return 0.0F; }

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
};

} // namespace UICUtil
