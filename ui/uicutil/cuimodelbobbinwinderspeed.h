#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uicutil/cuireactivevaluemodel.h"

#include <memory>
#include <string>

namespace UICUtil {

// Whether the bobbin winder is switched on, for the bobbin-winder popup,
// and the parameter adapters that popup binds to. UI thread.
class CUIModelBobbinWinderSpeed : public CUIReactiveValueModel,
                                  public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                  public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    static constexpr std::int32_t kActivated = 181;

    explicit CUIModelBobbinWinderSpeed(OMThread* thread = nullptr);
    ~CUIModelBobbinWinderSpeed() override;

    std::string getName() const override { return "CUIModelBobbinWinderSpeed"; }

    bool create() override;
    void terminate() override;
    void destroyUnreferenced() override;

    float getValue() override { return mActivated ? 1.0F : 0.0F; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 1.0F; }
    float getDefault() override { return 0.0F; }

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;

    // The listening flag the main application gives the model in a mode.
    static bool listensIn(std::int32_t runMode, std::int32_t subMode);
    void setListening(bool listening) { mListening = listening; }
    bool isListening() const { return mListening; }
    bool isActivated() const { return mActivated; }
    // None before the create step.
    UICI::CUIParameters* getParameters() const { return mParameters.get(); }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;

private:
    bool mListening = false;
    bool mActivated = false;
    std::unique_ptr<UICI::CUIParameters> mParameters;
};

} // namespace UICUtil
