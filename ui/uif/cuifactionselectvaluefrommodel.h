#pragma once

#include "ui/uif/iuifactioncb.h"

namespace UIF {

class CUIFValueModel;

// Copies one value model's value into another when executed.
class CUIFActionSelectValueFromModel : public IUIFActionCB {
public:
    CUIFActionSelectValueFromModel(CUIFValueModel* target, CUIFValueModel* source);
    ~CUIFActionSelectValueFromModel() override;
    void execute(CUIFWidget* widget) override;

private:
    CUIFValueModel* mTarget = nullptr;
    CUIFValueModel* mSource = nullptr;
};

} // namespace UIF
