#pragma once

#include "ui/uicutil/cuiselfreference.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UICUtil {

// The run mode an application entered and the one before it, kept by its
// run-mode hook; the two models show one each.
class CUIModelSYMRunModes : public UIF::CUIFValueModel, public UICI::IUIThing {
public:
    // A new run mode moves the current one to the previous and tells the
    // listeners; the same one again changes nothing.
    void setRunMode(std::int32_t runMode);
    std::int32_t getRunMode() const { return mRunMode; }
    std::int32_t getPreviousRunMode() const { return mPreviousRunMode; }

    float getDefault() override { return 0.0F; }
    float getMax() override { return 0.0F; }
    float getMin() override { return 0.0F; }
    bool create() override;
    void terminate() override;

private:
    std::int32_t mPreviousRunMode = 0;
    std::int32_t mRunMode = 0;
    CUISelfReference mSelf;
};

class CUIModelSYMRunMode : public CUIModelSYMRunModes {
public:
    float getValue() override { return static_cast<float>(getRunMode()); }
};

class CUIModelSYMPreviousRunMode : public CUIModelSYMRunModes {
public:
    float getValue() override { return static_cast<float>(getPreviousRunMode()); }
};

} // namespace UICUtil
