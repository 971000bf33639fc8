#pragma once

#include "links/srci/cmsgsrcproductionteststatus.h"
#include "ui/uici/iuireactiveandmsghandler.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <map>
#include <string>

namespace UICSrc {

// The last status of every production test that has reported, one value
// model per test, from initialisation to de-initialisation. No screen binds
// them yet. UI thread.
class CUICSrcModelPTStatusFactory : public UICI::IUIReactiveAndMsgHandler,
                                    public SRCI::CMsgSRCProductionTestStatus::CMsgSRCProductionTestStatusReceiver {
public:
    class CUICSrcModelPTStatus : public UIF::CUIFValueModel {
    public:
        CUICSrcModelPTStatus(bool isEnabled, std::int32_t status, std::int32_t test)
            : mIsEnabled(isEnabled)
            , mStatus(status)
            , mTest(test)
        {
        }
        float getValue() override { return static_cast<float>(mStatus); }
        bool isSelected() override { return mStatus == SRCI::CMsgSRCProductionTestStatus::eStatusPassed; }
        bool isActive() override { return mStatus == SRCI::CMsgSRCProductionTestStatus::eStatusFailed; }
        bool isVisible() override { return mIsEnabled; }
        bool isEnabled() override { return true; }
        float getDefault() override { return 0.0F; }
        float getMin() override { return 0.0F; }
        float getMax() override { return 0.0F; }
        void setValue(float) override {}

        // Stores both and tells the listeners when either differs.
        void update(bool isEnabled, std::int32_t status);
        std::int32_t getTest() const { return mTest; }

    private:
        bool mIsEnabled;
        std::int32_t mStatus;
        std::int32_t mTest;
    };

    explicit CUICSrcModelPTStatusFactory(OMThread* thread = nullptr);
    ~CUICSrcModelPTStatusFactory() override;

    std::string getName() const override { return "CUICSrcModelPTStatusFactory"; }
    void onMessage(const SRCI::CMsgSRCProductionTestStatus& message) override;

    // The model of a test that has reported, none otherwise.
    CUICSrcModelPTStatus* findStatus(std::int32_t test) const;
    std::size_t getStatusCount() const { return mStatus.size(); }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
    // Lets every status model go, then gives the token back.
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;

private:
    void releaseAll();

    std::map<std::int32_t, CUICSrcModelPTStatus*> mStatus;
};

} // namespace UICSrc
