#pragma once

#include "asl/asli/cmsgaslfabricmovedtoofast.h"
#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "machine/vfm/iaudiofeedback.h"
#include "oxf/OMEvent.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuireactiveandmsghandler.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VFM {
class CKeyCodeHandler;
}

namespace UICUtil {

// The UI's sounds: key clicks by the touched widget's tag and by the
// machine's keys, the beeps the user chose per kind of event, their preview
// on selection, and the repeating sound test. Each sound is a request to the
// audio output. One instance, made by the main application; UI thread.
class CUIAudioOutputDevice : public UICI::IUIReactiveAndMsgHandler,
                             public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB,
                             public ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastReceiver,
                             public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender {
public:
    static constexpr const char* kParamSetName = "UIIBeepTypes";
    static constexpr std::int32_t kFabricBeepType = 9;
    static constexpr std::int32_t kFabricSound = 12;
    // Played while the master switch is off too.
    static constexpr std::int32_t kAlwaysPlayedSound = 9;
    static constexpr std::int32_t kStartTestSound = 10;
    static constexpr std::int32_t kStopTestSound = 11;
    static constexpr std::int32_t kTestSound = 4;
    static constexpr std::uint32_t kTestSoundPeriodMs = 200;

    // Every touched widget: the beep of its tag.
    class CKeyStrokeAction : public UICI::IUIAction {
    public:
        void execute(UIF::CUIFWidget* widget) override;
        void doAction(UICI::CUIConfirmationTokenPtr token) override;
    };

    class CActionPlaySound : public UICI::IUIAction {
    public:
        CActionPlaySound(std::int32_t sound, CUIAudioOutputDevice* device);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        std::int32_t mSound;
        CUIAudioOutputDevice* mDevice;
    };

    // The key-code handler's click.
    class CVFMAudioFeedBack : public VFM::IAudioFeedback {
    public:
        void play(std::int32_t parameter) override;
    };

    explicit CUIAudioOutputDevice(OMThread* thread = nullptr);
    ~CUIAudioOutputDevice() override;

    static CUIAudioOutputDevice* getInstance();
    std::string getName() const override { return "CUIAudioOutputDevice"; }

    bool create() override;
    bool readConfiguration() override;
    bool startBehavior(OMThread* thread) override;
    using UICI::IUIReactiveAndMsgHandler::startBehavior;

    // The packer's request hook: previews the beep just selected.
    PARI::CParameterPtr onChangeRequest(const PARI::CParameterPtr& requested) override;

    bool isSoundOn() const;
    void playBeepType(std::int32_t beepType);
    void playSound(std::int32_t sound);
    // The fabric moves too fast under the stitch-regulator foot.
    void onMessage(const ASLI::CMsgASLFabricMovedTooFast& message) override;

    PARI::CPublicParamSetPacker& getBeepParameters() const { return *mBeepParameters; }
    VFM::CKeyCodeHandler* getKeyCodeHandler() const { return mKeyCodeHandler.get(); }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminateChildren() override;
    bool handleReadyEvent(OMEvent& event) override;

private:
    void request(std::int32_t sound);
    // The int value of a member of the beep set; false without one.
    bool readBeep(std::int32_t id, std::int32_t& value) const;
    void enterPlayTestSound();
    void exitPlayTestSound();

    std::unique_ptr<VFM::CKeyCodeHandler> mKeyCodeHandler;
    CKeyStrokeAction* mKeyStrokeAction = nullptr;
    std::unique_ptr<PARI::CPublicParamSetPacker> mBeepParameters;
    std::unique_ptr<CVFMAudioFeedBack> mAudioFeedback;
    bool mPlayingTestSound = false;
    OMTimeoutHandle mTestSound;
};

// The process-wide sound functions; without the service they do nothing.
// True without the service or a bool master switch.
bool isSoundOn();
void playBeepType(std::int32_t beepType);
void playSound(std::int32_t sound);
// A new action, or none without the service.
UICI::IUIAction* createPlaySoundAction(std::int32_t sound);

} // namespace UICUtil
