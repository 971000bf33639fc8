#pragma once

#include "ui/uicutil/iuiwinmodelpopup.h"

namespace UICUtil {

class CUIModelMaintenance;

// The maintenance popup: opened modally when a service falls due, so the
// notification returns once the user closed it; closed when none is due.
class IUIWinMaintenance : public IUIWinModelPopup {
public:
    explicit IUIWinMaintenance(CUIModelMaintenance* model);

    void modelChanged() override;
};

} // namespace UICUtil
