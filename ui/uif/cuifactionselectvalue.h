#pragma once

#include "ui/uif/iuifactioncb.h"

namespace UIF {

class CUIFValueModel;

// Sets a value model (one reference) to a value when executed.
class CUIFActionSelectValue : public IUIFActionCB {
public:
    CUIFActionSelectValue(CUIFValueModel* model, float value);
    ~CUIFActionSelectValue() override;

    void execute(CUIFWidget* widget) override;

private:
    CUIFValueModel* mModel = nullptr;
    float mValue;
};

} // namespace UIF
