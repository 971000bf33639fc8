#pragma once

#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UICUtil {

// Sets a value model (one reference) to a fixed value. As a thing, create
// takes a reference to the action and terminate lets it go.
class CUIActionSelectValue : public UICI::IUIThing, public UICI::IUIAction {
public:
    CUIActionSelectValue(UIF::CUIFValueModel* model, float value);
    ~CUIActionSelectValue() override;

    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    bool create() override;
    void terminate() override;

private:
    UIF::CUIFValueModel* mModel = nullptr;
    float mValue;
    bool mCreated = false;
};

} // namespace UICUtil
