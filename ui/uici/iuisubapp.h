#pragma once

#include "parameters/pari/creadparamset.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uici/iuireactiveandmsghandler.h"

#include <cstdint>

namespace UICI {

// The base of a sub-application: one per run-mode family, shown by the
// main application. Built on the UI thread (its parameter maps receive
// there).
class IUISubApp : public IUIReactiveAndMsgHandler {
public:
    explicit IUISubApp(OMThread* thread = nullptr);
    ~IUISubApp() override;

    virtual void onEnterSetup() {}
    virtual void beforeSystemDialog() {}
    virtual void onExitSetup() {}
    virtual void afterSystemDialog() {}
    // Nothing to prepare: the token is let go.
    virtual void prepareModeChange(CUIConfirmationTokenPtr token);
    virtual void onStartRunMode(std::int32_t runMode, std::int32_t subMode);

    // Setup is shown on top: the sub-application is told, its state kept.
    void suspend();
    void resume();

    std::int32_t getRunMode() const { return mRunMode; }
    std::int32_t getSubMode() const { return mSubMode; }
    void setModes(std::int32_t runMode, std::int32_t subMode);
    CUIParameters& getParameters() { return *mParameters; }
    CUIGenericParameters& getGenericParameters() { return *mGenericParameters; }
    PARI::CReadParamSet& getParameterSet() { return mParameterSet; }

protected:
    bool handleOuterEvent(OMEvent& event) override;

private:
    std::int32_t mRunMode = 0;
    std::int32_t mSubMode = 0;
    PARI::CReadParamSet mParameterSet;
    CUIGenericParameters* mGenericParameters;
    CUIParameters* mParameters;
};

} // namespace UICI
