/*
 * Runs a CManualSpeedSensor on the fixture's thread against faked input points and checks what it
 * sends and which chart state it reaches. Messages from the sensor land as short texts in one log,
 * and mLog.take() empties it, so an expectation covers only what came since the last take. boot()
 * leaves the sensor in "inactive"; activateDisconnected() and activateConnected() carry it on to
 * "stop" or "idle", where most of the behaviour tests begin. A changed input counts only once time
 * has advanced by a polling period, while a sent message needs settle(). The last tests skip
 * boot() and check the configuration step alone.
 */
#include "drive/ussi/cmsgussstate.h"
#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/imanagercb.h"
#include "io/iopi/ianaloginput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopmgr/ciopointmgr.h"
#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/mssi/cmsgmssresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "machine/mssi/cmsgmsstogglestopposition.h"
#include "machine/mssom2/cfootcontrolsensorobserver.h"
#include "machine/mssom2/cmanualspeedsensor.h"
#include "machine/mssom2/cstartstopsensorobserver.h"
#include "machine/mssom2/mssom2trace.h"
#include "machine/testing/cmachinefixture.h"
#include "machine/vfm/ckeycodemap.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "ui/uici/cmsguicmessageboxclose.h"
#include "ui/uici/cmsguicmessageboxshow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace MSSOM2;
using MachineTest::CLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A two-valued input whose reads succeed at once. The value is atomic because the test body writes
// it while the sensor's side polls it from another thread.
class CDigitalPoint : public IOPI::IDigitalInput {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 1; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v) override
    {
        v = value;
        return true;
    }
    // Accepts the callback but drops it, so a change of value is noticed by polling only and each
    // test has to advance the time.
    bool registerInterruptCB(IOPI::IInterruptCB*) override { return true; }
    std::atomic<std::int32_t> value { 0 };
};

// An input with the range 0 to max that returns the raw value unchanged, without clamping it to
// that range; the second argument of getValue() is ignored.
class CAnalogPoint : public IOPI::IAnalogInput {
public:
    explicit CAnalogPoint(std::int32_t max)
        : mMax(max)
    {
    }
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return mMax; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v, std::uint16_t) override
    {
        v = value;
        return true;
    }
    std::atomic<std::int32_t> value { 0 };

private:
    std::int32_t mMax;
};

// Receives the outcome of initialize() through the confirmation token. The fixture holds it as a
// member, so it outlives the sensor that was given the token.
class COwner : public SYMI::IManagerCB {
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done { 0 };
    std::atomic<int> failed { 0 };
};

// Keys of the test's map: 5 start/stop, 6 needle stop position, 8 back-kick
// start/stop.
constexpr std::int32_t kStartKey = 5;
constexpr std::int32_t kNeedleKey = 6;
constexpr std::int32_t kBackKickKey = 8;
// Short, so that one advance(kPollMs) brings one new reading in, and a divisor of the hold times,
// so that the tests can stop just short of a limit, as with 1990 of 2000 ms.
constexpr std::uint32_t kPollMs = 10;

// Builds a key map in memory and returns it as XML, the form in which SetUp() puts it into the
// faked persistence. The start and needle keys get one function for the press and another for the
// release; the back-kick key has a row for the press only, so its release triggers no function.
std::string keyMap()
{
    struct CRow {
        std::uint16_t function;
        std::uint16_t key;
        bool onPressed;
    };
    VFM::CKeyCodeMap map;
    SERI::IComplexTypeFactory& factory = map;
    // getEntries() gives a const reference to the map's own vector. The cast is needed to append
    // to that vector itself; filling a copy would leave the streamed map empty.
    auto& entries = const_cast<std::vector<VFM::CKeyCodeMapEntry*>&>(map.getEntries());
    for (const CRow& row : { CRow { 32, kStartKey, true }, CRow { 33, kStartKey, false }, CRow { 30, kNeedleKey, true },
             CRow { 31, kNeedleKey, false }, CRow { 103, kBackKickKey, true } }) {
        auto* entry = static_cast<VFM::CKeyCodeMapEntry*>(factory.create("KeyCodeMapEntry"));
        entry->mVirtualFunctionCode = row.function;
        entry->mKeyCodes = { row.key };
        entry->mActivationOnPressed = row.onPressed;
        entries.push_back(entry);
    }
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(map);
    return text;
}

// The fake inputs are declared before mSensor because the sensor keeps plain pointers to them:
// they must exist before it and outlive it.
class ManualSpeedSensorTest : public MachineTest::CMachineFixture {
protected:
    ManualSpeedSensorTest()
        : CMachineFixture("MSS")
    {
    }
    // Parameter values, system mode, key states and the key map are kept in static state, so they
    // are cleared here or one test would start with what another left. The trace level is raised
    // to Info because some tests compare the sensor's trace lines.
    void SetUp() override
    {
        CMachineFixture::SetUp();
        PARI::resetLatestValues();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        KICI::CMsgKICKeyStateChanged::resetKeyStates();
        mPersistence->stored[VFM::CKeyCodeMap::kClassName] = keyMap();
        VFM::CKeyCodeMap::release();
        getTraceArea().setLevel(TCSI::eTraceInfo);
        onThread([this] {
            // A request is logged as state name and value, such as "StartFC(50)". The sequence
            // number is left out; a test that needs it asks getLastRequest().
            mRequests = std::make_unique<CRequests>(mLog, [](const MSSI::CMsgMSSSet& m) {
                return std::string(MSSI::getStateName(m.mState)) + "(" + std::to_string(m.mValue) + ")";
            });
            mKeys = std::make_unique<CKeyLog>(mLog);
            mBoxes = std::make_unique<CBoxes>(mLog, [](const UICI::CMsgUICMessageBoxShow& m) {
                return "box " + std::to_string(m.mBoxType) + " " + m.mText;
            });
            mCloses = std::make_unique<CCloses>(mLog, [](const UICI::CMsgUICMessageBoxClose&) { return "close"; });
            mToggles
                = std::make_unique<CToggles>(mLog, [](const MSSI::CMsgMSSToggleStopPosition&) { return "toggle"; });
        });
        // Only key 7 is logged, the kickback key that boot() sets by default. The presses of keys
        // 5, 6 and 8, which the tests send themselves, therefore stay out of the log.
        KICI::CMsgKICKeyStateChanged::subscribe(mKeys.get(), 7, true, false);
        // The sensor holds a press of the start key back until the upper shaft reports true, so
        // without this message no test could start a run by key.
        mUss.send(true);
    }
    // The sensor and the receivers are dropped on the thread they were made on, the sensor first.
    // The base class comes last, since onThread() still needs its thread.
    void TearDown() override
    {
        onThread([this] {
            mSensor.reset();
            mRequests.reset();
            mKeys.reset();
            mBoxes.reset();
            mCloses.reset();
            mToggles.reset();
        });
        VFM::CKeyCodeMap::release();
        PARI::resetLatestValues();
        CMachineFixture::TearDown();
    }

    // The sensor started on its inputs (no slider when sliderMax is 0);
    // stored: after the read step, which loads what the data folder holds.
    void boot(std::int32_t sliderMax = 0, std::uint32_t kickBackKey = 7, bool stored = false)
    {
        // Without a slider mSlider stays null and the sensor gets a null input, which it treats as
        // a slider of range 0 to 100 standing at 100.
        if (sliderMax > 0)
            mSlider = std::make_unique<CAnalogPoint>(sliderMax);
        // The order matters: the observers must exist before the read step loads their settings
        // and before applyConfiguration() hands them the polling period, and initialize() comes
        // last because it starts the chart with all of this in place.
        onThread([&] {
            mSensor = std::make_unique<CManualSpeedSensor>(thread());
            mSensor->createObservers();
            if (stored)
                mSensor->readConfiguration();
            // Inputs, period and key code are set after the read step, which looks up the points
            // and loads the stored settings itself and would otherwise replace them. Its result is
            // not checked, because a test may store just one of the objects it loads.
            mSensor->setInputs(&mConnect, &mPedal, mSlider.get());
            mSensor->mPollingRateMs = kPollMs;
            mSensor->mKickBackKeyCode = kickBackKey;
            mSensor->applyConfiguration();
            mSensor->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mOwner)));
        });
        EXPECT_EQ(mSensor->getActiveState(), std::string("inactive"));
    }
    // Answers in place of upper-shaft control. With the default -1 the answer carries the number
    // of the sensor's last request and so counts as its reply; any other id, 0 included, is sent
    // as given.
    void result(std::int32_t state, std::int32_t id = -1)
    {
        mResults.send(id < 0 ? mSensor->getLastRequest() : id, state);
        oxf::test::settle();
    }
    void key(std::int32_t code, bool pressed)
    {
        mKeySender.send(code, pressed);
        oxf::test::settle();
    }
    // The input changes, and the poller has read it.
    void pedal(std::int32_t reading)
    {
        mPedal.value = reading;
        advance(kPollMs);
    }
    void plug(bool connected)
    {
        mConnect.value = connected ? 1 : 0;
        advance(kPollMs);
    }
    // Activated and stopped without a foot control.
    void activateDisconnected(std::int32_t answer = MSSI::eMSSActivate)
    {
        // The number 0 equals the sensor's initial last request. One poll later the sensor has
        // asked for a stop, and that request must be answered before the chart rests in "stop".
        result(answer, 0);
        advance(kPollMs);
        EXPECT_THAT(mLog.take(), ElementsAre("Stop(0)"));
        result(MSSI::eMSSStop);
        EXPECT_EQ(mSensor->getActiveState(), std::string("stop"));
    }
    // Activated with a foot control plugged in and accepted.
    void activateConnected(std::int32_t answer = MSSI::eMSSActivate)
    {
        // Set before the activation, so that the first poll already finds the foot control plugged
        // in.
        mConnect.value = 1;
        result(answer, 0);
        advance(kPollMs);
        // The pedal reads 0, which is its inactive zone, and has to stay there for the default
        // mWaitInactiveMs of 500 ms before it is accepted. The Stop(0) sent meanwhile needs no
        // answer for this and is thrown away by the take() below.
        advance(500);
        EXPECT_EQ(mSensor->getActiveState(), std::string("idle"));
        mLog.take();
    }
    std::string state() const { return mSensor->getActiveState(); }

    using CRequests = MachineTest::CReceiverLog<MSSI::CMsgMSSSet::Receiver, MSSI::CMsgMSSSet>;
    using CBoxes = MachineTest::CReceiverLog<UICI::CMsgUICMessageBoxShow::Receiver, UICI::CMsgUICMessageBoxShow>;
    using CCloses = MachineTest::CReceiverLog<UICI::CMsgUICMessageBoxClose::Receiver, UICI::CMsgUICMessageBoxClose>;
    using CToggles
        = MachineTest::CReceiverLog<MSSI::CMsgMSSToggleStopPosition::Receiver, MSSI::CMsgMSSToggleStopPosition>;
    // Writes a key message as "key 7 down" or "key 7 up" into the same log as the requests, so
    // that their order can be compared.
    class CKeyLog : public KICI::CMsgKICKeyStateChanged::Receiver {
    public:
        explicit CKeyLog(CLog& log)
            : mLog(log)
        {
        }
        void onMessage(const KICI::CMsgKICKeyStateChanged& m) override
        {
            mLog.add("key " + std::to_string(m.mKeyCode) + (m.mKeyPressed ? " down" : " up"));
        }
        CLog& mLog;
    };

    CDigitalPoint mConnect;
    CAnalogPoint mPedal { 1000 };
    std::unique_ptr<CAnalogPoint> mSlider;
    COwner mOwner;
    std::unique_ptr<CManualSpeedSensor> mSensor;
    std::unique_ptr<CRequests> mRequests;
    std::unique_ptr<CKeyLog> mKeys;
    std::unique_ptr<CBoxes> mBoxes;
    std::unique_ptr<CCloses> mCloses;
    std::unique_ptr<CToggles> mToggles;
    MSSI::CMsgMSSResult::Sender mResults;
    KICI::CMsgKICKeyStateChanged::Sender mKeySender;
    USSI::CMsgUSSState::Sender mUss;
};

// The 3000 ms are longer than the 2000 ms hold time, so the empty log shows that the key is
// ignored while inactive and not merely released too early.
TEST_F(ManualSpeedSensorTest, InactiveUntilActivatedAndAgainAfterDeactivate)
{
    boot();
    key(kStartKey, true);
    advance(3000);
    key(kStartKey, false);
    EXPECT_THAT(mLog.take(), IsEmpty());
    activateDisconnected();
    result(MSSI::eMSSDeactivate, 0);
    EXPECT_EQ(state(), "inactive");
    // Its keys are gone with it.
    key(kStartKey, true);
    advance(3000);
    EXPECT_THAT(mLog.take(), IsEmpty());
}

TEST_F(ManualSpeedSensorTest, TheStartKeyWithoutFootControlMustBeHeld)
{
    boot();
    activateDisconnected();
    key(kStartKey, true);
    // Ten milliseconds short of the default mWaitButtonStartMs of 2000, so the release ends the
    // press without a request. Once the full time has passed, a release no longer matters: the run
    // goes on until the key is used again.
    advance(1990);
    key(kStartKey, false);
    EXPECT_THAT(mLog.take(), IsEmpty());
    key(kStartKey, true);
    advance(2000);
    key(kStartKey, false);
    // The slider counts 100 %, the pedal its maximum.
    EXPECT_THAT(mLog.take(), ElementsAre("StartSU(100)"));
    EXPECT_EQ(state(), "run");
    key(kStartKey, true);
    key(kStartKey, false);
    EXPECT_THAT(mLog.take(), ElementsAre("Stop(0)"));
    result(MSSI::eMSSStopNozero);
    EXPECT_EQ(state(), "stop");

    // Embroidery run modes hold 200 ms.
    MACI::CMsgMACSystemModeChanged::Sender modes;
    // From here the hold time is mWaitButtonStartEmbMs, 200 by default; in the mode before, 200 ms
    // would have been far too short to start.
    modes.send(1, 0);
    oxf::test::settle();
    key(kStartKey, true);
    advance(200);
    EXPECT_THAT(mLog.take(), ElementsAre("StartSU(100)"));
}

// Without a foot control the pedal counts as 1000 of 1000, so a slider at 500 of 1000 gives 500 x
// 1000 x 100 / (1000 x 1000) = 50. The slider position is published in percent as well.
TEST_F(ManualSpeedSensorTest, TheSpeedIsTheSliderTimesThePedal)
{
    boot(1000);
    mSlider->value = 500;
    activateDisconnected();
    EXPECT_EQ(mSensor->getSliderValue(), 500u);
    key(kStartKey, true);
    advance(2000);
    EXPECT_THAT(mLog.take(), ElementsAre("StartSU(50)"));
    std::int32_t position = 0;
    EXPECT_TRUE(PARI::getIntParameterValue(PARI::ZEL_SSU_SLIDER_POS, position));
    EXPECT_EQ(position, 50);
    // A move of 3 is ignored; one of 4 that leaves the speed sends nothing.
    for (std::int32_t reading : { 503, 504 }) {
        mSlider->value = reading;
        advance(kPollMs);
    }
    // The 504 is taken because it is 4 away from the last accepted 500, not from the ignored 503.
    // The speed stays 50, as 50.4 is cut to a whole number, so no Change is sent; 510 then gives
    // 51.
    EXPECT_EQ(mSensor->getSliderValue(), 504u);
    EXPECT_THAT(mLog.take(), IsEmpty());
    mSlider->value = 510;
    advance(kPollMs);
    EXPECT_THAT(mLog.take(), ElementsAre("Change(51)"));
}

// The stored corrections narrow the slider's span; a correction a PC asks
// for as a text counts as none.
TEST_F(ManualSpeedSensorTest, TheSliderFollowsItsCalibration)
{
    // Both corrections are 100, so the usable part of the slider's 0 to 1000 is 100 to 900, a span
    // of 800. The set is stored under the name the read step loads it by, which is why boot() is
    // called with stored set to true.
    PARI::CParamSetPacker calibration(CManualSpeedSensor::kCalibrationSet);
    for (const std::int32_t id :
        { PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION })
        calibration.getParamSet().addParameter(PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(std::int32_t { 100 }))));
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(calibration);
    mPersistence->stored[CManualSpeedSensor::kCalibrationSet] = xml;
    boot(1000, 7, true);
    activateDisconnected();
    // (r - 100) * 1000 / 800, at most 1000; below 100 the minimum.
    for (const auto& [reading, value] :
        { std::pair { 500, 500u }, std::pair { 50, 0u }, std::pair { 950, 1000u }, std::pair { 340, 300u } }) {
        // For 340 this is 240 x 1000 / 800 = 300. For 950 it would be 1062, which is cut to 1000,
        // and 50 lies below the corrected minimum and gives 0.
        mSlider->value = reading;
        advance(kPollMs);
        EXPECT_EQ(mSensor->getSliderValue(), value) << reading;
    }
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
    // The text cannot be read as a number, so the minimum correction becomes 0 while the maximum
    // keeps its 100, leaving a span of 900. The slider then moves from 340 to 500, so that a new
    // reading is converted with the new span.
    requests.send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, new PARI::CVariant(std::string("x")))));
    oxf::test::settle();
    mSlider->value = 500;
    advance(kPollMs);
    EXPECT_EQ(mSensor->getSliderValue(), 555u) << "(500 - 0) * 1000 / 900";
    EXPECT_TRUE(takeAssertions().empty());
}

// The key is held beyond the 2000 ms that would start a run without a foot control. The log holds
// only the box, so no start request was made, and the release closes the box again.
TEST_F(ManualSpeedSensorTest, WithAFootControlTheStartKeyOnlyShowsABox)
{
    boot();
    activateConnected();
    key(kStartKey, true);
    advance(3000);
    EXPECT_THAT(mLog.take(), ElementsAre("box 0 Footcontrol connected"));
    key(kStartKey, false);
    EXPECT_THAT(mLog.take(), ElementsAre("close"));
    EXPECT_EQ(state(), "idle");
}

// The answer ActivateUB, unlike Activate, sets the sensor's start-key flag. The key then starts a
// run after the usual hold time, but in "moving_run", the run state with a foot control, instead
// of "run".
TEST_F(ManualSpeedSensorTest, ActivateUBLetsTheStartKeyRunWithAFootControl)
{
    boot();
    activateConnected(MSSI::eMSSActivateUB);
    EXPECT_TRUE(mSensor->hasStartKey());
    key(kStartKey, true);
    advance(2000);
    EXPECT_THAT(mLog.take(), ElementsAre("StartSU(100)"));
    EXPECT_EQ(state(), "moving_run");
}

TEST_F(ManualSpeedSensorTest, APluggedInPedalMustRestInItsInactiveRange)
{
    boot();
    // Pressed at plug-in: not accepted until inactive for 500 ms in one go.
    mPedal.value = 500;
    mConnect.value = 1;
    result(MSSI::eMSSActivate, 0);
    advance(kPollMs);
    EXPECT_THAT(mLog.take(), ElementsAre("Stop(0)"));
    advance(1000);
    EXPECT_EQ(state(), "waitNullpass");
    pedal(0);
    EXPECT_EQ(state(), "waitConnect");
    advance(300);
    pedal(20);
    EXPECT_EQ(state(), "waitNullpass");
    // The reading of 20 lay in the undefined zone and ended the first wait, so the 500 ms begin
    // anew here. That is why the chart still waits after another 480 ms, although the pedal has
    // rested longer than 500 ms in total.
    pedal(0);
    advance(480);
    EXPECT_EQ(state(), "waitConnect");
    advance(20);
    EXPECT_EQ(state(), "idle");
    bool connected = false;
    EXPECT_TRUE(PARI::getBoolParameterValue(PARI::MSS_FC_CONNECTED, connected) && connected);
    EXPECT_THAT(mLog.take(), IsEmpty());
    // The pedal starts, changes and stops the run.
    pedal(140);
    // 140 lies halfway between 105, where the speed is still 0, and 175, where it is full; with
    // the slider at its top this gives 50.
    EXPECT_THAT(mLog.take(), ElementsAre("StartFC(50)"));
    pedal(175);
    EXPECT_THAT(mLog.take(), ElementsAre("Change(100)"));
    pedal(0);
    EXPECT_THAT(mLog.take(), ElementsAre("Stop(0)"));
    EXPECT_EQ(state(), "waitStopFC");
}

TEST_F(ManualSpeedSensorTest, ABackKickBecomesTheKickbackKey)
{
    boot();
    activateConnected();
    // Shorter than 250 ms: pressed and released when the 250 ms end.
    pedal(45);
    advance(100);
    pedal(0);
    advance(100);
    EXPECT_THAT(mLog.take(), IsEmpty());
    // The kick began with the poll that read 45. Since then 100 + 10 + 100 = 210 ms have passed,
    // and these 40 complete the 250. The pedal is back already, so press and release follow each
    // other directly.
    advance(40);
    EXPECT_THAT(mLog.take(), ElementsAre("key 7 down", "key 7 up"));
    // Longer: pressed at 250 ms, released when the pedal is back.
    pedal(45);
    advance(250);
    EXPECT_THAT(mLog.take(), ElementsAre("key 7 down"));
    advance(500);
    pedal(0);
    EXPECT_THAT(mLog.take(), ElementsAre("key 7 up"));
    EXPECT_EQ(state(), "idle");
}

// With a key code of 0 no key message is sent; the same movement of the pedal becomes Kickback(1)
// and Kickback(0) requests. Being requests, they are answered, and the chart is back in "idle"
// after the stop.
TEST_F(ManualSpeedSensorTest, WithoutKickbackKeyABackKickAsksForAKickback)
{
    boot(0, 0);
    activateConnected();
    pedal(45);
    advance(250);
    EXPECT_THAT(mLog.take(), ElementsAre("Kickback(1)"));
    pedal(0);
    EXPECT_THAT(mLog.take(), ElementsAre("Kickback(0)"));
    result(MSSI::eMSSStop);
    EXPECT_EQ(state(), "idle");
}

// The connection input stays 0 throughout; the parameter alone makes the sensor change over, and
// it asks for a stop in both directions. The accepted value is published, so it can be read back
// as the latest one.
TEST_F(ManualSpeedSensorTest, IgnoringTheConnectionCountsAsConnected)
{
    boot();
    activateDisconnected();
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
    change.sendBool(PARI::MSS_IGNORE_CONNECT, true);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("Stop(0)"));
    // Its pedal at rest: counting the inactive time at once.
    EXPECT_EQ(state(), "waitConnect");
    bool published = false;
    EXPECT_TRUE(PARI::getBoolParameterValue(PARI::MSS_IGNORE_CONNECT, published) && published);
    change.sendBool(PARI::MSS_IGNORE_CONNECT, false);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("Stop(0)"));
    // The last answer was a stop: stopped without a foot control.
    EXPECT_EQ(state(), "stop");
}

// A value of the wrong type is dropped as a whole: no assertion, no request, no change of state.
// Nothing is published either, so the lookup at the end still finds no value.
TEST_F(ManualSpeedSensorTest, AnIgnoreRequestWithoutAFlagChangesNothing)
{
    boot();
    activateDisconnected();
    mLog.take();
    // As a PC may publish it: the flag as a text.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
    change.send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::MSS_IGNORE_CONNECT, new PARI::CVariant(std::string("yes")))));
    oxf::test::settle();
    EXPECT_EQ(takeAssertions(), std::vector<std::string> {});
    EXPECT_THAT(mLog.take(), ElementsAre());
    EXPECT_EQ(state(), "stop");
    bool published = false;
    EXPECT_FALSE(PARI::getBoolParameterValue(PARI::MSS_IGNORE_CONNECT, published));
}

// Logs the sensor's requests to change MSS_START_STOP_WITH_FC.
class CStartStopWithFCRequests : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    // Listens as soon as it is constructed, so the tests create and drop it on the sensor's
    // thread.
    explicit CStartStopWithFCRequests(CLog& log)
        : mLog(log)
    {
        listenToParameter(PARI::MSS_START_STOP_WITH_FC, true);
    }
    void onMessage(const PARI::CMsgPARChangeParameter& m) override
    {
        // A request with no value in the temporary layer, or one that is not an integer, is logged
        // as "with FC ?", so it fails the comparison instead of being read as a number.
        const PARI::CVariant* value = m.getParameter()->getValue(PARI::LAYER_TEMP);
        mLog.add("with FC " + (value != nullptr && value->isInt() ? std::to_string(value->getInt()) : "?"));
    }
    CLog& mLog;
};

// Sends the value as a changed parameter, not as a request to change it, so
// CStartStopWithFCRequests does not log it. While the value is 1, the next press of the pedal is
// used up: the sensor asks for it to be set to 3.
void publishStartStopWithFC(std::int32_t value)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::MSS_START_STOP_WITH_FC, new PARI::CVariant(std::int32_t { value }))));
    oxf::test::settle();
}

// The back-kick key starts a run at full speed and stops it again; a pedal
// press during it stops only while start/stop with the foot control is 1,
// and a back-kick of the pedal becomes the kickback key.
TEST_F(ManualSpeedSensorTest, TheBackKickKeyStartsAndStopsARunOfItsOwn)
{
    boot();
    activateConnected();
    std::unique_ptr<CStartStopWithFCRequests> withFC;
    onThread([&] { withFC = std::make_unique<CStartStopWithFCRequests>(mLog); });
    key(kBackKickKey, true);
    key(kBackKickKey, false);
    EXPECT_THAT(mLog.take(), ElementsAre("StartSU(100)"));
    EXPECT_EQ(state(), "backKickNotPressed");
    pedal(140);
    EXPECT_THAT(mLog.take(), IsEmpty()) << "start/stop with the foot control not published";
    // Back to rest first, so that the next 140 counts as a new press of the pedal.
    pedal(0);
    publishStartStopWithFC(1);
    pedal(140);
    EXPECT_THAT(mLog.take(), ElementsAre("with FC 3", "Stop(0)"));
    EXPECT_EQ(state(), "backKickNotPressed");
    pedal(45);
    EXPECT_EQ(state(), "backKickPressed");
    advance(250);
    // The pedal is still at 45, yet the release follows the press at once. Outside this run, in
    // "idle", the release waits until the pedal is back.
    EXPECT_THAT(mLog.take(), ElementsAre("key 7 down", "key 7 up"));
    EXPECT_EQ(state(), "backKickConfirmed");
    pedal(0);
    // The back-kick function is left by the start/stop key's release only.
    key(kStartKey, true);
    key(kStartKey, false);
    EXPECT_THAT(mLog.take(), IsEmpty());
    key(kBackKickKey, true);
    EXPECT_THAT(mLog.take(), ElementsAre("Stop(0)"));
    EXPECT_EQ(state(), "moving_waitStop");
    result(MSSI::eMSSStopNozero);
    EXPECT_EQ(state(), "idle") << "through testInactive with the pedal at rest";
    EXPECT_THAT(texts("MSSOM2"),
        ElementsAre("backKickStartStopRun", "backKickStartStopRun stopped", "wait stopped", "stopped"));
    // Dropped here on the sensor's thread; left to the end of the test, the pointer would destroy
    // the receiver on the test's own thread.
    onThread([&] { withFC.reset(); });
}

// After a stop the pedal must come back to rest before the next start;
// with start/stop with the foot control at 1 a press starts nothing.
TEST_F(ManualSpeedSensorTest, AfterAStopThePedalMustRestBeforeTheNextStart)
{
    boot();
    activateConnected();
    pedal(140);
    pedal(0);
    EXPECT_THAT(mLog.take(), ElementsAre("StartFC(50)", "Stop(0)"));
    // The Stop(0) has not been answered yet, so the run is taken up again with a Change and not
    // with a new StartFC.
    pedal(175);
    EXPECT_THAT(mLog.take(), ElementsAre("Change(100)")) << "pressed again before the stop: resumes";
    EXPECT_EQ(state(), "moving_run");
    // Let go and pressed again, as often as it comes, before the answer.
    for (int i = 0; i < 2; ++i) {
        pedal(0);
        EXPECT_THAT(mLog.take(), ElementsAre("Stop(0)"));
        EXPECT_EQ(state(), "waitStopFC");
        pedal(175);
        EXPECT_THAT(mLog.take(), ElementsAre("Change(100)"));
    }
    // The loop ended with the pedal pressed, so this stop finds it at 175. The chart waits for it
    // to come to rest, and the 140 that follows, still in the forward zone, must not start a run.
    result(MSSI::eMSSStop);
    EXPECT_EQ(state(), "waitInactive");
    pedal(140);
    EXPECT_EQ(state(), "waitInactive");
    EXPECT_THAT(mLog.take(), IsEmpty());
    pedal(0);
    EXPECT_EQ(state(), "idle");

    std::unique_ptr<CStartStopWithFCRequests> withFC;
    onThread([&] { withFC = std::make_unique<CStartStopWithFCRequests>(mLog); });
    publishStartStopWithFC(1);
    // With the parameter at 1 the press only asks for the value 3. The chart then waits for the
    // pedal to rest before it is ready in "idle" again.
    pedal(140);
    EXPECT_THAT(mLog.take(), ElementsAre("with FC 3"));
    EXPECT_EQ(state(), "runConnect_waitInactive");
    pedal(0);
    EXPECT_EQ(state(), "idle");
    onThread([&] { withFC.reset(); });
}

// Unplugged while running: stopped, then without a foot control once the
// stop is answered; the needle key asks for a kickback there too.
TEST_F(ManualSpeedSensorTest, UnpluggedWhileRunningItWaitsForTheStop)
{
    boot();
    activateConnected();
    pedal(140);
    result(MSSI::eMSSStartFC);
    mLog.take();
    plug(false);
    EXPECT_THAT(mLog.take(), ElementsAre("Stop(0)"));
    // Starts as true, so that the false expected below can only come from a published value.
    bool connected = true;
    EXPECT_TRUE(PARI::getBoolParameterValue(PARI::MSS_FC_CONNECTED, connected));
    EXPECT_FALSE(connected);
    EXPECT_EQ(state(), "footControlDisconnected_waitStop");
    // Until the stop is answered the start key is ignored, even though the foot control is gone.
    key(kStartKey, true);
    key(kStartKey, false);
    EXPECT_THAT(mLog.take(), IsEmpty());
    result(MSSI::eMSSStop);
    EXPECT_EQ(state(), "stop");
    // Without a foot control the pedal counts as fully pressed, 1000 of 1000, so the slider alone
    // decides the speed of a later start by key.
    EXPECT_EQ(mSensor->getFootControlValue(), 1000u);
    key(kNeedleKey, true);
    key(kNeedleKey, false);
    EXPECT_THAT(mLog.take(), ElementsAre("Kickback(1)", "Kickback(0)"));
    EXPECT_EQ(state(), "kickback");
    result(MSSI::eMSSStop);
    EXPECT_EQ(state(), "stop");
}

TEST_F(ManualSpeedSensorTest, ResultsOfNewerRequestsOnlyActivateOrDeactivate)
{
    boot();
    activateDisconnected();
    key(kStartKey, true);
    advance(2000);
    mLog.take();
    // A number above the sensor's last request, as if someone else had sent a later one. A stop
    // carrying it does not end this sensor's run.
    const std::int32_t newer = mSensor->getLastRequest() + 1000;
    result(MSSI::eMSSStop, newer);
    EXPECT_EQ(state(), "run");
    // This one carries the right number, so it is the state 11 alone that gets it ignored, with a
    // trace line.
    result(11);
    EXPECT_EQ(state(), "run");
    EXPECT_THAT(texts("MSSOM2"), ElementsAre("CMsgMSSResult State=11 is no state: ignored"));
    // Obeyed in spite of the foreign number: the sensor aborts its run. An abort keeps the speed
    // value, hence the 100 where a stop would show 0.
    result(MSSI::eMSSActivate, newer);
    EXPECT_THAT(mLog.take(), ElementsAre("Abort(100)"));
    result(MSSI::eMSSDeactivate, newer);
    EXPECT_EQ(state(), "inactive");
}

TEST_F(ManualSpeedSensorTest, APressWaitsForTheUpperShaftSecurity)
{
    boot();
    activateDisconnected();
    mUss.send(false);
    key(kStartKey, true);
    advance(3000);
    EXPECT_EQ(state(), "stop");
    mUss.send(true);
    oxf::test::settle();
    // The key has been down for more than 3000 ms, yet the chart is only in "buttonPressed" and
    // not running: the hold time starts when the upper shaft allows it, not with the press.
    EXPECT_EQ(state(), "buttonPressed");
    // A release first drops the press.
    key(kStartKey, false);
    mUss.send(false);
    key(kStartKey, true);
    key(kStartKey, false);
    mUss.send(true);
    oxf::test::settle();
    EXPECT_EQ(state(), "stop");
}

// The press sends Kickback(1) and Kickback(0) together, without waiting for the release. Holding
// the key for the default 2000 ms of mWaitToggleStopMs adds the toggle: 1990 ms give none, and
// 5000 ms still give just one.
TEST_F(ManualSpeedSensorTest, AHeldNeedleKeyTogglesTheStopPositionOnce)
{
    boot();
    activateDisconnected();
    key(kNeedleKey, true);
    EXPECT_THAT(mLog.take(), ElementsAre("Kickback(1)", "Kickback(0)"));
    advance(1990);
    key(kNeedleKey, false);
    EXPECT_THAT(mLog.take(), IsEmpty());
    result(MSSI::eMSSStop);
    key(kNeedleKey, true);
    advance(5000);
    key(kNeedleKey, false);
    EXPECT_THAT(mLog.take(), ElementsAre("Kickback(1)", "Kickback(0)", "toggle"));
}

TEST_F(ManualSpeedSensorTest, PedalReadingsFallIntoZones)
{
    boot();
    struct Case {
        std::int32_t reading;
        std::int32_t zone;
        std::uint32_t value;
    };
    const std::int32_t M = 1000;
    // On a range of 0 to 1000 the zones are: below 5 inactive, 5 to 39 undefined, 40 to 54
    // back-kick, 55 to 79 undefined, from 80 forward. The value is the raw reading in the lower
    // undefined zone and 0 up to 105, then it rises to the full 1000 at 175 and stays there.
    const Case cases[] = { { 4, 0, 0 }, { 5, -1, 5 }, { 39, -1, 39 }, { 40, 2, 0 }, { 54, 2, 0 }, { 55, -1, 0 },
        { 79, -1, 0 }, { 80, 3, 0 }, { 105, 3, 0 }, { 140, 3, M / 2 }, { 175, 3, M }, { 900, 3, M } };
    for (const Case& c : cases) {
        const auto reading = mSensor->getPedalObserver()->classify(c.reading, 0, M);
        EXPECT_EQ(reading.zone, c.zone) << c.reading;
        EXPECT_EQ(reading.value, c.value) << c.reading;
    }
    // A positive minimum stays within the range.
    EXPECT_EQ(mSensor->getPedalObserver()->classify(110, 200, M).value, 0u);
    EXPECT_EQ(mSensor->getPedalObserver()->classify(900, 200, M).value, static_cast<std::uint32_t>(M));
}

// No activation and no poll is needed for this: the position is set and published by the time
// boot() returns.
TEST_F(ManualSpeedSensorTest, WithoutSliderTheSliderStandsAtTheTop)
{
    boot();
    EXPECT_EQ(mSensor->getSliderValue(), 100u);
    std::int32_t position = 0;
    EXPECT_TRUE(PARI::getIntParameterValue(PARI::ZEL_SSU_SLIDER_POS, position));
    EXPECT_EQ(position, 100);
}

// The first point is registered, so the only error line concerns the second and names both the
// setting and the point that was looked for.
TEST_F(ManualSpeedSensorTest, AnUnknownPointFailsTheConfiguration)
{
    IOPMgr::CIOPointMGR registry;
    IOPI::IIOPointMGR::setInstance(&registry);
    registry.registerIOPoint("diFC", &mConnect);
    onThread([&] {
        mSensor = std::make_unique<CManualSpeedSensor>(thread());
        mSensor->createObservers();
        mSensor->mIOPointFCConnect = "diFC";
        mSensor->mIOPointFootControl = "aiNowhere";
        EXPECT_FALSE(mSensor->takeIOPoints());
    });
    EXPECT_THAT(texts("MSSOM2"), ElementsAre("IOPointFootControl: no analog input aiNowhere"));
    // Dropped before the end of the test, while the registry, a local object, still exists;
    // TearDown() would come too late for that.
    onThread([&] { mSensor.reset(); });
}

// The slider's point name is not a setting: the sensor looks for "aiSsuSlider" by itself. A
// digital point under that name is reported by an assertion, but the step still succeeds, unlike
// with an unknown foot control point.
TEST_F(ManualSpeedSensorTest, ASliderPointOfAnotherKindIsAFault)
{
    IOPMgr::CIOPointMGR registry;
    IOPI::IIOPointMGR::setInstance(&registry);
    registry.registerIOPoint("diFC", &mConnect);
    registry.registerIOPoint("aiFC", &mPedal);
    registry.registerIOPoint("aiSsuSlider", &mConnect);
    onThread([&] {
        mSensor = std::make_unique<CManualSpeedSensor>(thread());
        mSensor->createObservers();
        mSensor->mIOPointFCConnect = "diFC";
        mSensor->mIOPointFootControl = "aiFC";
        EXPECT_TRUE(mSensor->takeIOPoints());
    });
    const std::vector<std::string> assertions = takeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    // A result of 0 from rfind() with start 0 means that the text begins with this name, so the
    // assertion was raised in the sensor's own source and not elsewhere.
    EXPECT_EQ(assertions[0].rfind("cmanualspeedsensor", 0), 0u) << assertions[0];
    onThread([&] { mSensor.reset(); });
}

// Only the key map is stored, so each load fails. The read step does not give up at the first
// failure but reports them all, down to the points, whose names were never loaded and so match
// none of the registered ones.
TEST_F(ManualSpeedSensorTest, AFailedLoadFailsTheConfiguration)
{
    IOPMgr::CIOPointMGR registry;
    IOPI::IIOPointMGR::setInstance(&registry);
    registry.registerIOPoint("diFootControlConnected", &mConnect);
    registry.registerIOPoint("aiFootControl", &mPedal);
    bool read = true;
    onThread([&] {
        mSensor = std::make_unique<CManualSpeedSensor>(thread());
        mSensor->createObservers();
        read = mSensor->readConfiguration();
    });
    EXPECT_FALSE(read);
    EXPECT_THAT(texts("MSSOM2"),
        ElementsAre("the parameter set SRC_CALIBRATION_SSU could not be loaded",
            "MSS_FootControlSensorObserver could not be loaded", "MSS_ManualSpeedSensor could not be loaded",
            "IOPointFCConnect: no digital input ", "IOPointFootControl: no analog input "));
    onThread([&] { mSensor.reset(); });
}

// Stored settings the pollers cannot take fail the read step with a line
// each, before any poller is made.
TEST_F(ManualSpeedSensorTest, StoredSettingsNoPollerTakesFailTheConfiguration)
{
    // A temporary sensor serves to produce the stored data: its unusable values are streamed to
    // XML and saved under the class names by which the read step finds them. createObservers() is
    // needed first, since the pedal observer does not exist before it.
    onThread([&] {
        CManualSpeedSensor stored(thread());
        stored.createObservers();
        stored.mPollingRateMs = 0;
        stored.getPedalObserver()->mFilterCount = 11;
        for (SERI::IComplexType* object : { static_cast<SERI::IComplexType*>(&stored),
                 static_cast<SERI::IComplexType*>(stored.getPedalObserver()) }) {
            std::string xml;
            SERI::CStringBufferWriter writer(xml);
            SERI::CObj2XMLStreamer out(&writer);
            out.streamObject(*object);
            mPersistence->stored[object->getClassName()] = xml;
        }
    });
    bool read = true;
    onThread([&] {
        mSensor = std::make_unique<CManualSpeedSensor>(thread());
        mSensor->createObservers();
        read = mSensor->readConfiguration();
    });
    EXPECT_FALSE(read);
    const std::vector<std::string> lines = texts("MSSOM2");
    // Only these four lines are required, in whatever order, since the read step may also report
    // other things that are not stored here.
    EXPECT_THAT(lines,
        testing::IsSupersetOf({ "MSS_FootControlSensorObserver: FilterCount 11 outside 1 to 10",
            "MSS_FootControlSensorObserver could not be loaded", "MSS_ManualSpeedSensor: PollingRateMs 0",
            "MSS_ManualSpeedSensor could not be loaded" }));
    // Bad stored values are reported as trace lines and a failed read, not as assertions.
    EXPECT_TRUE(takeAssertions().empty());
    onThread([&] { mSensor.reset(); });
}

} // namespace
