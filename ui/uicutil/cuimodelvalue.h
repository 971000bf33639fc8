#pragma once

#include "ui/uicutil/cuiselfreference.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifdefaultvaluemodel.h"

namespace UICUtil {

// A small value of an application (a switch or a choice) kept in its thing
// tree; selected while it differs from its default.
class CUIModelValue : public UICI::IUIThing, public UIF::CUIFDefaultValueModel {
public:
    CUIModelValue(float min, float max, float value);

    bool create() override;
    void terminate() override;

private:
    CUISelfReference mSelf;
};

} // namespace UICUtil
