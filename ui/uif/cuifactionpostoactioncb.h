#pragma once

#include "ui/uif/iuifactionposcb.h"

namespace UIF {

class IUIFActionCB;

// Puts a plain action into a pointer-down or pointer-up list: runs it with
// the widget at every position.
class CUIFActionPosToActionCB : public IUIFActionPosCB {
public:
    explicit CUIFActionPosToActionCB(IUIFActionCB* action);
    ~CUIFActionPosToActionCB() override;

    void onPosition(CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

    IUIFActionCB* getAction() const { return mAction; }

private:
    IUIFActionCB* mAction = nullptr;
};

} // namespace UIF
