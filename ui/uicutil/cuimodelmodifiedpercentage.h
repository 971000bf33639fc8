#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UICUtil {

// How far another value model is from its default, in percent of the way
// to its maximum (above) or minimum (below): -100 to 100. With animate, the
// next change counts from 0 in steps of 5 every 50 ms. UI thread.
class CUIModelModifiedPercentage : public UIF::CUIFValueModel,
                                   public UIF::CUIFModelCB,
                                   public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::uint32_t kStepMs = 50;
    static constexpr float kStep = 5.0F;

    // A missing model is a fault of the maker (fatal).
    CUIModelModifiedPercentage(UIF::CUIFValueModel* model, bool animate);
    ~CUIModelModifiedPercentage() override;

    float getValue() override { return mShown; }
    float getMin() override { return -100.0F; }
    float getMax() override { return 100.0F; }
    float getDefault() override { return 0.0F; }
    bool isSelected() override;
    bool isVisible() override;
    bool isActive() override { return false; }
    bool isEnabled() override { return true; }
    void setValue(float) override {}
    void setDefault(float) override {}
    void setMax(float) override {}
    void setMin(float) override {}

    void modelChanged() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    // The percentage of the model's value. A side whose range is empty
    // counts as the whole way: +100 above the default, -100 below it.
    static float percentageOf(UIF::CUIFValueModel& model);

    float getTarget() const { return mTarget; }
    bool isAnimating() const { return isArmed(); }

private:
    UIF::CUIFValueModel* mModel = nullptr;
    bool mAnimate;
    float mShown = 0.0F;
    float mTarget = 0.0F;
};

} // namespace UICUtil
