#pragma once

#include "ui/uicutil/iuiwinmodelpopup.h"

namespace UICUtil {

class CUIModelBobbinWinderSpeed;

// The bobbin-winder popup: open while the winder is switched on, built
// anew on each change that finds it still on.
class IUIWinBobbinWinderSpeed : public IUIWinModelPopup {
public:
    explicit IUIWinBobbinWinderSpeed(CUIModelBobbinWinderSpeed* model);

    // From the bobbin-winder model's parameters.
    UICI::CUIParamAdapter* getParamAdapter(std::int32_t id) override;
    void modelChanged() override;

private:
    CUIModelBobbinWinderSpeed* mBobbinWinder;
};

} // namespace UICUtil
