#pragma once

#include "ui/uif/cuifpresentationmodel.h"

namespace UICUtil {

// Enabled and visible when a component of that name is part of the
// machine; the answer is taken once, when the model is made.
class CUIModelIsSubSystemRegistered : public UIF::CUIFPresentationModel {
public:
    // Without a system manager the answer is no (reported).
    explicit CUIModelIsSubSystemRegistered(const char* name);

    bool isEnabled() override { return mRegistered; }
    bool isVisible() override { return mRegistered; }
    bool isSelected() override { return false; }
    bool isActive() override { return false; }

private:
    bool mRegistered = false;
};

} // namespace UICUtil
