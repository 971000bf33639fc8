#pragma once

#include "links/srci/cmsgsrctestresponse.h"
#include "links/srci/cmsgsrctestuserconfirmed.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuireactiveandmsghandler.h"
#include "ui/uif/cuifpresentationmodel.h"

#include <cstdint>
#include <string>

namespace UICSrc {

// The OK and Cancel keys of the test pages: two models that show or hide
// them from the last test response, and two actions that send the
// operator's confirmation while the machine stands in the service or the
// production test. UI thread.
class CUICSrcPTUserConfirmationFactory : public UICI::IUIReactiveAndMsgHandler,
                                         public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver {
public:
    // The last test response, as the keys' models keep it.
    class CConfirmationModel : public UIF::CUIFPresentationModel {
    public:
        std::int32_t getResponse() const { return mResponse; }
        // Stores it and tells the listeners when it differs.
        void setResponse(std::int32_t response);

    private:
        std::int32_t mResponse = 0;
    };

    // Shown once the test passed.
    class CUICSrcModelPTUserOKConfirmation : public CConfirmationModel {
    public:
        bool isVisible() override { return getResponse() == SRCI::CMsgSRCTestResponse::ePassed; }
    };

    // Hidden while the test runs or steps.
    class CUICSrcModelPTUserCancelConfirmation : public CConfirmationModel {
    public:
        bool isVisible() override { return getResponse() != 1 && getResponse() != 2; }
    };

    // Sends its confirmation while the last announced run mode is Service
    // or ProductionTest.
    template <std::int32_t Confirmation>
    class CConfirmationAction : public UICI::IUIAction,
                                public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender {
    public:
        void doAction(UICI::CUIConfirmationTokenPtr) override
        {
            if (inTestRunMode())
                send(Confirmation);
        }
    };
    using CUICSrcActionPTUserOKConfirmation = CConfirmationAction<SRCI::CMsgSRCTestUserConfirmed::eOK>;
    using CUICSrcActionPTUserCancelConfirmation = CConfirmationAction<SRCI::CMsgSRCTestUserConfirmed::eCancelled>;

    explicit CUICSrcPTUserConfirmationFactory(OMThread* thread = nullptr);
    ~CUICSrcPTUserConfirmationFactory() override;

    std::string getName() const override { return "CUICSrcPTUserConfirmationFactory"; }
    // Makes the two models and the two actions, one reference on each.
    bool create() override;
    void onMessage(const SRCI::CMsgSRCTestResponse& message) override;
    // Both models back to "not yet started", each telling its listeners
    // when it changes.
    void resetConfirmations();

    CUICSrcModelPTUserOKConfirmation* getOKModel() const { return mOKModel; }
    CUICSrcModelPTUserCancelConfirmation* getCancelModel() const { return mCancelModel; }
    UICI::IUIAction* getOKAction() const { return mOKAction; }
    UICI::IUIAction* getCancelAction() const { return mCancelAction; }

    // The last announced run mode is Service (2) or ProductionTest (4).
    static bool inTestRunMode();

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
    void doDeinitialize(UICI::CUIConfirmationTokenPtr) override {}
    // The chart ends: the models and actions go.
    void terminateChildren() override;

private:
    void releaseAll();

    CUICSrcActionPTUserCancelConfirmation* mCancelAction = nullptr;
    CUICSrcActionPTUserOKConfirmation* mOKAction = nullptr;
    CUICSrcModelPTUserCancelConfirmation* mCancelModel = nullptr;
    CUICSrcModelPTUserOKConfirmation* mOKModel = nullptr;
};

} // namespace UICSrc
