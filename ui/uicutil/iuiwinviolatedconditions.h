#pragma once

#include "ui/uicutil/iuiwinmodelpopup.h"

namespace UICUtil {

class CUIModelViolatedConditions;

// The violated-conditions popup: open while machine conditions are violated.
class IUIWinViolatedConditions : public IUIWinModelPopup {
public:
    explicit IUIWinViolatedConditions(CUIModelViolatedConditions* model);

    void modelChanged() override;
};

} // namespace UICUtil
