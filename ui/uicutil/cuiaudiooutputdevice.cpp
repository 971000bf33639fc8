/*
 * Turns clicks, beep types, parameter changes and a fabric message into requests to play numbered
 * sounds. A beep type picks a parameter, and the value of that parameter picks the sound. The free
 * functions at the end reach the one registered device through gInstance and cope with there being
 * none. The test sound is a small state of its own: playSound posts an event, and handleReadyEvent
 * starts, repeats or stops a timer.
 */
#include "ui/uicutil/cuiaudiooutputdevice.h"

#include "machine/vfm/ckeycodehandler.h"
#include "parameters/pari/cvariant.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/uicutilevents.h"
#include "ui/uif/cuifwidget.h"

#include <array>
#include <atomic>
#include <cmath>
#include <utility>

namespace UICUtil {

namespace {

    constexpr const char* kSource = "cuiaudiooutputdevice";
    constexpr std::int32_t kMasterSwitch = 84; // ZEL_AUDIO_OUTPUT_IS_ON
    constexpr std::int32_t kFabricBeep = 101; // VSR_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE

    // The parameter of each beep type: its value is the sound to play.
    constexpr std::array<std::int32_t, 10> kBeepParameters = { 86, 85, 94, 110, 88, 93, 96, 87, 95, kFabricBeep };

    // Set by the device's constructor and cleared by its destructor; null means that no device is
    // registered.
    std::atomic<CUIAudioOutputDevice*> gInstance { nullptr };

} // namespace

using CDevice = CUIAudioOutputDevice;

void CDevice::CKeyStrokeAction::execute(UIF::CUIFWidget* widget)
{
    // The widget's tag is the beep type, cut toward zero: a tag of 2.9 gives type 2, which reads
    // parameter 94. Without a widget it is type 0.
    UICUtil::playBeepType(widget == nullptr ? 0 : static_cast<std::int32_t>(std::trunc(widget->getTag())));
}

void CDevice::CKeyStrokeAction::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { UICUtil::playBeepType(0); }

CDevice::CActionPlaySound::CActionPlaySound(std::int32_t sound, CUIAudioOutputDevice* device)
    : mSound(sound)
    , mDevice(device)
{
}

void CDevice::CActionPlaySound::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    // The service may have gone since the action was made.
    if (mDevice != nullptr && mDevice == gInstance.load())
        mDevice->playSound(mSound);
}

void CDevice::CVFMAudioFeedBack::play(std::int32_t parameter)
{
    // Any value but 0 plays the same beep, type 0.
    if (parameter != 0)
        UICUtil::playBeepType(0);
}

CDevice::CUIAudioOutputDevice(OMThread* thread)
    : UICI::IUIReactiveAndMsgHandler(thread)
    , mBeepParameters(std::make_unique<PARI::CPublicParamSetPacker>(kParamSetName))
{
    mBeepParameters->setStoreOnChange(true);
    mBeepParameters->addCallback(this);
    CUIAudioOutputDevice* expected = nullptr;
    // The exchange succeeds only while no device is registered; a second one is reported and does
    // not replace the first.
    if (!gInstance.compare_exchange_strong(expected, this))
        TCSI::assertFailed(kSource, __LINE__);
}

CDevice::~CUIAudioOutputDevice()
{
    if (mTestSound)
        cancelTimeout(mTestSound);
    // Clears the pointer only when it names this device, so another registered device stays in
    // place.
    CUIAudioOutputDevice* expected = this;
    if (!gInstance.compare_exchange_strong(expected, nullptr))
        TCSI::assertFailed(kSource, __LINE__);
    mBeepParameters->removeCallback(this);
    UIF::dropReference(mKeyStrokeAction);
}

CUIAudioOutputDevice* CDevice::getInstance() { return gInstance.load(); }

bool CDevice::create()
{
    // Each part is made only when missing, so a repeated create keeps the ones in use.
    if (mKeyStrokeAction == nullptr)
        UIF::assignReference(mKeyStrokeAction, new CKeyStrokeAction());
    if (mKeyCodeHandler == nullptr)
        mKeyCodeHandler = std::make_unique<VFM::CKeyCodeHandler>();
    if (mAudioFeedback == nullptr)
        mAudioFeedback = std::make_unique<CVFMAudioFeedBack>();
    return true;
}

bool CDevice::readConfiguration()
{
    mBeepParameters->loadAndPublish();
    return IUIReactiveAndMsgHandler::readConfiguration();
}

bool CDevice::startBehavior(OMThread* thread)
{
    if (!IUIReactiveAndMsgHandler::startBehavior(thread))
        return false;
    if (mKeyCodeHandler == nullptr)
        return true;
    // The handler is a reactive object of its own and must have its thread before its behavior
    // starts.
    mKeyCodeHandler->OMReactive::setThread(thread);
    return mKeyCodeHandler->startBehavior();
}

// Lets the user hear a newly chosen sound at once; the request itself is returned unchanged.
PARI::CParameterPtr CDevice::onChangeRequest(const PARI::CParameterPtr& requested)
{
    const PARI::CVariant* value = requested.isNull() ? nullptr : requested->getValue(PARI::LAYER_TEMP, true);
    if (value != nullptr && value->isInt()) {
        // For this parameter the value is only a yes or no: 3 asks for kFabricSound, 0 for
        // nothing. For the others the value is the sound number.
        if (requested->getId() == kFabricBeep) {
            if (value->getInt() != 0 && isSoundOn())
                request(kFabricSound);
        } else {
            playSound(value->getInt());
        }
    }
    return requested;
}

// Answers false and leaves value untouched when the parameter is missing or holds no integer.
bool CDevice::readBeep(std::int32_t id, std::int32_t& value) const
{
    const PARI::CParameterPtr parameter = mBeepParameters->getParameter(static_cast<PARI::PARAM_ID>(id));
    const PARI::CVariant* v = parameter.isNull() ? nullptr : parameter->getValue(PARI::LAYER_TEMP, true);
    if (v == nullptr || !v->isInt())
        return false;
    value = v->getInt();
    return true;
}

bool CDevice::isSoundOn() const
{
    const PARI::CParameterPtr parameter = mBeepParameters->getParameter(static_cast<PARI::PARAM_ID>(kMasterSwitch));
    const PARI::CVariant* v = parameter.isNull() ? nullptr : parameter->getValue(PARI::LAYER_TEMP, true);
    // Only a stored false turns the sound off; a missing parameter or one of another type counts
    // as on.
    return v == nullptr || !v->isBool() || v->getBool();
}

void CDevice::playBeepType(std::int32_t beepType)
{
    // Valid types are 0 to 9, the indexes of the table; -1 and 10 are dropped. Type 3, for
    // example, reads parameter 110.
    if (beepType < 0 || static_cast<std::size_t>(beepType) >= kBeepParameters.size() || !isSoundOn())
        return;
    std::int32_t value = 0;
    if (!readBeep(kBeepParameters[static_cast<std::size_t>(beepType)], value))
        return;
    // The value of the fabric beep is a switch and must not reach playSound as a sound number.
    if (beepType == kFabricBeepType) {
        if (value != 0 && isSoundOn())
            request(kFabricSound);
        return;
    }
    playSound(value);
}

void CDevice::playSound(std::int32_t sound)
{
    // A parameter value of 0 therefore means silence.
    if (sound <= 0 || sound > kFabricSound)
        return;
    // These two numbers only start and stop the test sound. They are posted as events, so the
    // state changes in handleReadyEvent, and the master switch does not hold them back.
    if (sound == kStartTestSound) {
        post(new evUICUtilTestSoundOn());
    } else if (sound == kStopTestSound) {
        post(new evUICUtilTestSoundOff());
    } else if (sound == kAlwaysPlayedSound || isSoundOn()) {
        request(sound);
    }
}

void CDevice::onMessage(const ASLI::CMsgASLFabricMovedTooFast& /*message*/)
{
    if (!isSoundOn())
        return;
    std::int32_t value = 0;
    // A missing fabric parameter counts as no beep, unlike a missing master switch, which counts
    // as on.
    if (readBeep(kFabricBeep, value) && value != 0 && isSoundOn())
        request(kFabricSound);
}

// Every sound this device asks for leaves here. The master switch is not checked, so callers must
// do that first where it applies.
void CDevice::request(std::int32_t sound) { CMsgAODStartPlayingWaveFileSender::send(sound, 1); }

void CDevice::doInitialize(UICI::CUIConfirmationTokenPtr token)
{
    // The action is made in create, which must have run before this.
    UIF::CUIFWidget::addGlobalClickListener(mKeyStrokeAction);
    if (mKeyCodeHandler != nullptr && mAudioFeedback != nullptr)
        mKeyCodeHandler->setAudioFeedback(mAudioFeedback.get());
    token.reset();
}

void CDevice::doDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    UIF::CUIFWidget::removeGlobalClickListener(mKeyStrokeAction);
    if (mKeyCodeHandler != nullptr)
        mKeyCodeHandler->clearAudioFeedback();
    token.reset();
}

void CDevice::terminateChildren()
{
    // Ends the test sound first, so that its timer is cancelled before the parts go.
    if (mPlayingTestSound)
        exitPlayTestSound();
    UIF::CUIFWidget::removeGlobalClickListener(mKeyStrokeAction);
    UIF::dropReference(mKeyStrokeAction);
    // The handler was given a plain pointer to the feedback object, so it goes first.
    mKeyCodeHandler.reset();
    mAudioFeedback.reset();
    IUIReactiveAndMsgHandler::terminateChildren();
}

bool CDevice::handleReadyEvent(OMEvent& event)
{
    switch (event.getId()) {
    case evUICUtilTestSoundOn::kId:
        // A second start while the sound is running is ignored and does not restart the period.
        if (!mPlayingTestSound)
            enterPlayTestSound();
        return true;
    case evUICUtilTestSoundOff::kId:
        if (mPlayingTestSound)
            exitPlayTestSound();
        return true;
    case OMTimeoutEventId:
        // A timeout with another handle is not the test sound's and goes on to the base class.
        if (mPlayingTestSound && static_cast<OMTimeout&>(event).getHandle() == mTestSound) {
            // This timer has already fired; with the handle cleared, exitPlayTestSound does not
            // try to cancel it.
            mTestSound = {};
            // Without the master-switch check.
            request(kTestSound);
            // Leaving and entering again sets the next timer, so the sound repeats until the stop
            // event.
            exitPlayTestSound();
            enterPlayTestSound();
            return true;
        }
        break;
    default:
        break;
    }
    return IUIReactiveAndMsgHandler::handleReadyEvent(event);
}

void CDevice::enterPlayTestSound()
{
    mPlayingTestSound = true;
    // The first test sound comes one full period after the start, not at once.
    mTestSound = scheduleTimeout(kTestSoundPeriodMs);
}

void CDevice::exitPlayTestSound()
{
    mPlayingTestSound = false;
    if (mTestSound)
        cancelTimeout(mTestSound);
}

bool isSoundOn()
{
    CUIAudioOutputDevice* device = gInstance.load();
    // Without a device the answer is on, the same default as for a missing master switch.
    return device == nullptr || device->isSoundOn();
}

void playBeepType(std::int32_t beepType)
{
    if (CUIAudioOutputDevice* device = gInstance.load())
        device->playBeepType(beepType);
}

void playSound(std::int32_t sound)
{
    if (CUIAudioOutputDevice* device = gInstance.load())
        device->playSound(sound);
}

UICI::IUIAction* createPlaySoundAction(std::int32_t sound)
{
    CUIAudioOutputDevice* device = gInstance.load();
    // Null when no device is registered, so the caller must check. The action keeps the device's
    // address and compares it with gInstance before each use.
    return device == nullptr ? nullptr : new CUIAudioOutputDevice::CActionPlaySound(sound, device);
}

} // namespace UICUtil
