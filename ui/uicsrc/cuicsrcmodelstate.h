#pragma once

#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "ui/uici/iuiaction.h"
#include "ui/uicutil/cuireactivevaluemodel.h"
#include "ui/uicutil/cuiselfreference.h"

#include <cstdint>
#include <string>

namespace UICSrc {

// The state of the service test as the last test response gave it. Every
// response, from whatever sender, reaches every model; the subclasses send
// test commands from their value setter, and the shown value changes only
// with the answering response. UI thread: the receiver is made there.
class CUICSrcModelState : public UICUtil::CUIReactiveValueModel,
                          public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver,
                          public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender {
public:
    explicit CUICSrcModelState(OMThread* thread = nullptr);

    std::string getName() const override { return "CUICSrcModelState"; }

    // Takes the model's own reference.
    bool create() override;
    // Gives the own reference back; the last one ends the chart.
    void terminate() override;

    bool isActive() override { return false; }
    bool isEnabled() override { return true; }
    bool isSelected() override { return false; }
    bool isVisible() override { return true; }
    float getDefault() override { return 0.0F; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 0.0F; }
    float getDisplayValue() override { return getValue(); }
    float getValue() override { return static_cast<float>(mResponse); }
    void setValue(float) override {}
    virtual std::int32_t checkValue(float) { return 0; }

    // Back to "not yet started"; the listeners are told.
    void resetResponse();
    std::int32_t getResponse() const { return mResponse; }

    // Stored as received, also outside 0 to 4; the listeners are told
    // every time.
    void onMessage(const SRCI::CMsgSRCTestResponse& message) override;

protected:
    // Running or stepping.
    bool isBusy() const { return mResponse == 1 || mResponse == 2; }
    void sendCommand(std::int32_t command) { send(command); }

    // The hooks give their tokens back at once.
    void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
    void doDeinitialize(UICI::CUIConfirmationTokenPtr) override {}

private:
    std::int32_t mResponse = 0;
    UICUtil::CUISelfReference mSelf;
};

// Start while idle, step while the test runs or steps.
class CUICSrcModelStartStep : public CUICSrcModelState {
public:
    using CUICSrcModelState::CUICSrcModelState;
    std::string getName() const override { return "CUICSrcModelStartStep"; }
    bool isSelected() override { return isBusy(); }
    float getMax() override { return 2.0F; }
    float getValue() override;
    void setValue(float value) override;
};

// 0.0 stops, any other value starts; selected while the test is busy.
class CUICSrcModelStartStop : public CUICSrcModelState {
public:
    using CUICSrcModelState::CUICSrcModelState;
    std::string getName() const override { return "CUICSrcModelStartStop"; }
    bool isSelected() override { return isBusy(); }
    float getMax() override { return 1.0F; }
    float getValue() override { return isBusy() ? 1.0F : 0.0F; }
    void setValue(float value) override;
};

// Always steps.
class CUICSrcModelStep : public CUICSrcModelState {
public:
    using CUICSrcModelState::CUICSrcModelState;
    std::string getName() const override { return "CUICSrcModelStep"; }
    bool isSelected() override { return isBusy(); }
    float getValue() override { return isBusy() ? 1.0F : 0.0F; }
    void setValue(float) override { sendCommand(SRCI::CMsgSRCTestCommand::eStep); }
};

// Sends one fixed test command each time it runs.
class CUIActionSrcCommand : public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender, public UICI::IUIAction {
public:
    explicit CUIActionSrcCommand(std::int32_t command)
        : mCommand(command)
    {
    }
    void doAction(UICI::CUIConfirmationTokenPtr) override { send(mCommand); }
    std::int32_t getCommand() const { return mCommand; }

private:
    std::int32_t mCommand;
};

} // namespace UICSrc
