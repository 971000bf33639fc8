#pragma once

#include "drive/ussi/cmsgussset.h"
#include "ui/uicutil/cuimodelsingleton.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UICUtil {

// 1 while the main drive runs, as the last upper-shaft security set message
// said; its widgets are disabled meanwhile. One instance. UI thread.
class CUIModelMaindriveRunning : public UIF::CUIFValueModel,
                                 public USSI::CMsgUSSSet::CMsgUSSSetReceiver,
                                 public CUIModelSingleton<CUIModelMaindriveRunning> {
public:
    // A second instance is a fault of its maker (fatal).
    CUIModelMaindriveRunning();

    float getValue() override;
    bool isEnabled() override { return getValue() == 0.0F; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 0.0F; }
    float getDefault() override { return 0.0F; }

    void onMessage(const USSI::CMsgUSSSet& message) override;
};

} // namespace UICUtil
