/*
 * Presents the due service as a number that widgets can bind to, together with three actions for
 * their buttons. Counter messages set the state, and the run mode is tracked beside it so that the
 * machine can be taken back after cleaning. The listening flag gates the counters but not the run
 * mode. The actions exist from create() until terminate(), and the model keeps itself alive over
 * the same span.
 */
#pragma once

#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uicutil/cuimodelaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UICUtil {

// Which service of the machine is due, from its stitch counters, for the
// maintenance popup; its actions reset a counter or take the machine to
// the mode the service needs. UI thread.
class CUIModelMaintenance : public UIF::CUIFValueModel,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                            public UICI::IUIBehavior,
                            public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
                            public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
public:
    // Widgets get these numbers as floats through getValue(), so a new state also needs a higher
    // getMax().
    enum EState : std::int32_t { eNothingDue = 0, eLubricationDue = 1, eMaintenanceDue = 2, eCleaningDue = 3 };

    // Parameter ids of the counters. The first two mean due above 0, the third below 0: 254 at 5
    // gives eLubricationDue, 850 at -1 gives eCleaningDue.
    static constexpr std::int32_t kStitchesOverMaintenance = 252;
    static constexpr std::int32_t kStitchesOverLubrication = 254;
    static constexpr std::int32_t kStitchesOverThreadCutterCleaning = 850;
    static constexpr std::int32_t kServiceRunMode = 2;
    static constexpr std::int32_t kCleanThreadCatcherSubMode = 135;
    // Stands for no mode heard of yet; listensIn() does not accept it.
    static constexpr std::int32_t kNoRunMode = 10;

    CUIModelMaintenance();
    ~CUIModelMaintenance() override;

    float getValue() override { return static_cast<float>(mState); }
    float getMin() override { return 0.0F; }
    float getMax() override { return 3.0F; }
    float getDefault() override { return 0.0F; }
    virtual const char* getClassName() const { return "CUIModelMaintenance"; }

    bool create() override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminate() override;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;

    // The listening flag the main application gives the model in a run mode.
    static bool listensIn(std::int32_t runMode);
    // Changes the flag alone: the state stays as it was and no listener is notified.
    void setListening(bool listening) { mListening = listening; }
    bool isListening() const { return mListening; }
    bool isMaintenanceDue() const { return mState != eNothingDue; }
    std::int32_t getState() const { return mState; }
    std::int32_t getLastRunMode() const { return mLastRunMode; }
    // The run mode the machine was in when cleaning fell due.
    std::int32_t getReturnRunMode() const { return mReturnRunMode; }

    // Sends 0 for the counter of the current state; with nothing due it does nothing. Not meant to
    // be called while cleaning is due, which raises an assertion.
    void confirmMaintenance();
    void changeToCleanThreadCatcherMode();
    void changeToSewingIdle();

    using CActionConfirmMaintenance = CUIModelAction<CUIModelMaintenance, &CUIModelMaintenance::confirmMaintenance>;
    using CActionChangeToCleanThreadCatcherMode
        = CUIModelAction<CUIModelMaintenance, &CUIModelMaintenance::changeToCleanThreadCatcherMode>;
    using CActionChangeToSewingIdle = CUIModelAction<CUIModelMaintenance, &CUIModelMaintenance::changeToSewingIdle>;

    // Null before create(). The model keeps its own reference, so a caller that stores the pointer
    // beyond terminate() needs another.
    CActionConfirmMaintenance* getConfirmAction() const { return mConfirm; }
    CActionChangeToCleanThreadCatcherMode* getCleanThreadCatcherAction() const { return mCleanThreadCatcher; }
    CActionChangeToSewingIdle* getSewingIdleAction() const { return mSewingIdle; }

private:
    // Notifies even if the state is unchanged, so callers compare first.
    void setState(std::int32_t state);
    void requestMode(std::int32_t runMode, std::int32_t subMode);
    void listen(bool on);

    // True from the start, so the model works before anyone has set a flag.
    bool mListening = true;
    std::int32_t mState = eNothingDue;
    std::int32_t mLastRunMode = kNoRunMode;
    // Written only when cleaning falls due, so later mode changes, such as the one into service
    // mode, leave it alone.
    std::int32_t mReturnRunMode = kNoRunMode;
    // Each action pointer owns one reference, taken in create() and dropped in terminate() or the
    // destructor.
    CActionConfirmMaintenance* mConfirm = nullptr;
    CActionChangeToCleanThreadCatcherMode* mCleanThreadCatcher = nullptr;
    CActionChangeToSewingIdle* mSewingIdle = nullptr;
};

} // namespace UICUtil
