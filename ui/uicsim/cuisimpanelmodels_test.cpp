/*
 * These tests check the simulator panel's models, actions and sensors without a machine. Small
 * receivers stand in for the emulator and the machine and write what they hear to one shared log;
 * a test stimulates from its side, then takes the log and compares it with the exact sequence.
 * Objects that receive messages are made and destroyed on the worker. Time moves only by explicit
 * advances, and the angle drawer's geometry is checked as a plain calculation.
 */
#include "ui/uicsim/cuicsimbobbinwinder.h"
#include "ui/uicsim/cuicsimmodelpfeitem.h"
#include "ui/uicsim/cuicsimsensor.h"
#include "ui/uicsim/cuisimactions.h"

#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uif/cuifmodelcb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace UICSim {
namespace {

    // One log serves all the receivers, so the order between different kinds of message can be
    // checked, such as a sense item before its key.
    std::vector<std::string> gLog;

    // Six significant digits hide the noise of float to double: 0.8F widens to about 0.80000001
    // and still prints as 0.8, and 1.0 prints as 1.
    std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    // The emulator's side of the items: it logs the changes asked and, for
    // the items it echoes, reports the new value back.
    class CEmulator : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver,
                      public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender {
    public:
        // Without echo a change is logged and nothing comes back, so a test can look at the state
        // between the request and the report.
        explicit CEmulator(std::vector<std::string> items, bool echo = false)
            : mItems(std::move(items))
            , mEcho(echo)
        {
            for (const std::string& item : mItems)
                PFEI::subscribeChangeItemValue(this, item, true);
        }
        ~CEmulator() override
        {
            // The same list that subscribed the items takes them off again, so no subscription is
            // left pointing at a destroyed emulator.
            for (const std::string& item : mItems)
                PFEI::subscribeChangeItemValue(this, item, false);
        }
        void onChangeItemValue(const std::string& itemId, double value) override
        {
            // The request is logged before the echo goes out, so whatever the echo sets off comes
            // after it in the log.
            gLog.push_back(itemId + "=" + number(value));
            if (mEcho)
                send(itemId, value);
        }

    private:
        std::vector<std::string> mItems;
        bool mEcho;
    };

    class CKeys : public CMsgUICSimKeyStateChanged::CMsgUICSimKeyStateChangedReceiver,
                  public CMsgUICSimEncoderValueChanged::CMsgUICSimEncoderValueChangedReceiver {
    public:
        void onMessage(const CMsgUICSimKeyStateChanged& m) override
        {
            gLog.push_back("key " + std::to_string(m.mKeyCode) + (m.mPressedState ? " down" : " up"));
        }
        void onMessage(const CMsgUICSimEncoderValueChanged& m) override
        {
            gLog.push_back("knob " + std::to_string(m.mCode) + " " + std::to_string(m.mValue));
        }
    };

    class CCount : public UIF::CUIFModelCB {
    public:
        void modelChanged() override { ++count; }
        int count = 0;
    };

    class SimPanelModelsTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            gLog.clear();
        }
        void TearDown() override
        {
            // A test fills just some of these members, hence the null check for the model. The
            // listener leaves the model before the release, and all this happens before the base
            // class tears the worker down.
            runOn(worker, [this] {
                winder.reset();
                if (model != nullptr) {
                    model->removeListener(&listener);
                    model->release();
                }
                emulator.reset();
                keys.reset();
            });
            WorkerFixture::TearDown();
        }
        std::vector<std::string> take()
        {
            oxf::test::settle();
            // The exchange leaves the log empty, so a comparison covers what has happened since
            // the last take and an unexpected extra entry shows up.
            return std::exchange(gLog, {});
        }
        void makeModel(const std::string& item)
        {
            runOn(worker, [&] {
                // The emulator subscribes before the model exists, so even a request made during
                // construction would be logged.
                emulator = std::make_unique<CEmulator>(std::vector<std::string> { item });
                model = new CUICSimModelPFEItem(item);
                model->addRef();
                model->addListener(&listener);
            });
        }
        void report(const std::string& item, double value)
        {
            PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender().send(item, value);
            oxf::test::settle();
        }
        void announce(const std::string& item, double value, double factor, double low, double high)
        {
            auto* m = PFEI::CMsgPFEItemInitialized::create(true);
            m->mItemId = item;
            m->mValue = value;
            m->mFactor = factor;
            m->mRangeMin = low;
            m->mRangeMax = high;
            PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender().sendMessage(m);
            oxf::test::settle();
        }

        std::unique_ptr<CEmulator> emulator;
        std::unique_ptr<CKeys> keys;
        std::unique_ptr<CUICSimBobbinWinder> winder;
        CUICSimModelPFEItem* model = nullptr;
        CCount listener;
    };

    TEST_F(SimPanelModelsTest, AnItemModelAsksTheEmulatorAndFollowsItsReports)
    {
        makeModel("FootControlSensor");
        // Setting a value is a request: it reaches the emulator, but the model keeps 0 and stays
        // unselected until the report below arrives.
        runOn(worker, [&] { model->setValue(0.8F); });
        EXPECT_EQ(take(), (std::vector<std::string> { "FootControlSensor=0.8" }));
        EXPECT_EQ(model->getValue(), 0.0F) << "until the emulator reports";
        EXPECT_FALSE(model->isSelected());

        report("FootControlSensor", 0.8);
        EXPECT_FLOAT_EQ(model->getValue(), 0.8F);
        EXPECT_TRUE(model->isSelected()) << "the item's value differs from the default";
        EXPECT_EQ(listener.count, 1);
        report("FootControlSensor", 0.8);
        EXPECT_EQ(listener.count, 1) << "an equal report does not notify";
        report("NeedleBar", 0.3);
        EXPECT_FLOAT_EQ(model->getValue(), 0.8F) << "another item's report";
    }

    TEST_F(SimPanelModelsTest, TheAnnouncementGivesValueFactorAndAFirstRange)
    {
        makeModel("StartStopUnitSensor");
        // A factor of 0 voids the whole announcement, not just the factor: the value of 3 and the
        // range up to 5 go unused too, or the listener would have been called.
        announce("StartStopUnitSensor", 3.0, 0.0, 0.0, 5.0);
        EXPECT_EQ(listener.count, 0) << "factor 0 is ignored";
        // The display value is the value times the factor, 3 times 2. The value also stands above
        // the maximum of 0.85, so the announced range does not clamp it.
        announce("StartStopUnitSensor", 3.0, 2.0, 0.0, 0.85);
        EXPECT_FLOAT_EQ(model->getValue(), 3.0F);
        EXPECT_FLOAT_EQ(model->getDisplayValue(), 6.0F);
        EXPECT_FLOAT_EQ(model->getMax(), 0.85F);
        EXPECT_GE(listener.count, 1);
        // The range of -1 to 9 comes second and is dropped, so the limits stay at 0 and 0.85.
        announce("StartStopUnitSensor", 1.0, 1.0, -1.0, 9.0);
        EXPECT_FLOAT_EQ(model->getMin(), 0.0F) << "an earlier range is kept";
        EXPECT_FLOAT_EQ(model->getMax(), 0.85F);
    }

    TEST_F(SimPanelModelsTest, KeysSenseFirstAndKnobsTurnOncePerExecution)
    {
        struct SCase {
            std::uint16_t code;
            std::vector<std::string> pressAndRelease;
        };
        // The sense item is expected ahead of the key in both directions, on before down and off
        // before up. Code 8 lies between 0 and 10 and yet has no sense item, so the sensed codes
        // are not one unbroken range.
        const SCase cases[] = {
            { 508, { "key 508 down", "key 508 up" } },
            { 0, { "SCKeySenseActive=1", "key 0 down", "SCKeySenseActive=0", "key 0 up" } },
            { 10, { "SCKeySenseActive=1", "key 10 down", "SCKeySenseActive=0", "key 10 up" } },
            { 8, { "key 8 down", "key 8 up" } },
            { 11, { "key 11 down", "key 11 up" } },
        };
        runOn(worker, [&] {
            emulator = std::make_unique<CEmulator>(std::vector<std::string> { "SCKeySenseActive" });
            keys = std::make_unique<CKeys>();
        });
        for (const SCase& c : cases) {
            runOn(worker, [&] {
                for (bool pressed : { true, false }) {
                    // Press and release are separate actions, as the direction is fixed at
                    // construction. They are triggered through onPosition rather than execute, and
                    // the position leaves no trace in the log.
                    auto* action = new CUISimActionKey(c.code, pressed);
                    action->addRef();
                    action->onPosition(nullptr, 5, 5);
                    action->release();
                }
            });
            EXPECT_EQ(take(), c.pressAndRelease) << c.code;
        }
        runOn(worker, [&] {
            auto* plus = new CUISimActionEncoder(1, 5);
            auto* minus = new CUISimActionEncoder(2, -5);
            plus->addRef();
            minus->addRef();
            // Two executions must give two equal entries: turns are neither merged nor summed to
            // 10. The sign of the step passes through unchanged.
            plus->execute(nullptr);
            plus->execute(nullptr);
            minus->execute(nullptr);
            plus->release();
            minus->release();
        });
        EXPECT_EQ(take(), (std::vector<std::string> { "knob 1 5", "knob 1 5", "knob 2 -5" }));

        // Only the panel makes them: a PC cannot create either by name, and
        // none is dropped for want of pool room.
        for (const char* name : { "CMsgUICSimKeyStateChanged", "CMsgUICSimEncoderValueChanged" })
            EXPECT_EQ(MSGI::IMsgFactory::getInstance().createMessage(name), nullptr) << name;
        EXPECT_EQ(takeAssertions().size(), 2U) << "the factory reports each unknown class";
        CMsgUICSimKeyStateChanged key;
        CMsgUICSimEncoderValueChanged knob;
        EXPECT_TRUE(key.isAlwaysDelivered());
        EXPECT_TRUE(knob.isAlwaysDelivered());
        EXPECT_STREQ(key.getClassName(), "CMsgUICSimKeyStateChanged");
        EXPECT_STREQ(knob.getClassName(), "CMsgUICSimEncoderValueChanged");
    }

    TEST_F(SimPanelModelsTest, AKnobTurnedFasterThanTheMachineTakesItLosesTicksNotTheMachine)
    {
        runOn(worker, [&] { keys = std::make_unique<CKeys>(); });
        // Ticks not yet taken hold every block of the pool.
        std::vector<CMsgUICSimEncoderValueChanged*> held;
        // The create call returns null once the pool is exhausted, which ends the loop and leaves
        // no block for the action's tick.
        while (CMsgUICSimEncoderValueChanged* m = CMsgUICSimEncoderValueChanged::create(true))
            held.push_back(m);
        ASSERT_FALSE(held.empty());
        ::testing::internal::CaptureStdout();
        runOn(worker, [&] {
            auto* plus = new CUISimActionEncoder(1, 5);
            plus->addRef();
            plus->execute(nullptr);
            plus->release();
        });
        // A lost tick is reported as an error text on the standard output and raises no assertion,
        // so the capture has to begin before the action runs.
        EXPECT_THAT(::testing::internal::GetCapturedStdout(),
            ::testing::HasSubstr("Error/Default> CUISimActionEncoder: knob 1 tick dropped"));
        EXPECT_THAT(take(), ::testing::IsEmpty());
        EXPECT_TRUE(takeAssertions().empty());
        // Destroying the held messages frees their blocks. The next turn then gives a single
        // entry, which shows that the lost tick is not delivered late.
        for (CMsgUICSimEncoderValueChanged* m : held)
            m->destroy();
        runOn(worker, [&] {
            auto* plus = new CUISimActionEncoder(1, 5);
            plus->addRef();
            plus->execute(nullptr);
            plus->release();
        });
        EXPECT_EQ(take(), (std::vector<std::string> { "knob 1 5" }));
    }

    TEST_F(SimPanelModelsTest, TheBobbinFillsAFifthASecondWhileTheMotorRuns)
    {
        runOn(worker, [&] {
            emulator = std::make_unique<CEmulator>(std::vector<std::string> { "BobbinWinderFillLevel" }, true);
            winder = std::make_unique<CUICSimBobbinWinder>();
        });
        // The motor runs first, with no fill level reported yet. Three seconds would hold three
        // steps of filling, so the empty log shows that the motor alone does not start it.
        report("BobbinWinderMotor", 1.0);
        oxf::test::advance(std::chrono::milliseconds(3000));
        EXPECT_TRUE(take().empty()) << "an empty bobbin never starts the winder";
        EXPECT_FALSE(winder->isFillTimerRunning());

        // The first level above 0 starts the timer while the motor is already on. From 0.2 a fifth
        // is added every 1000 ms, giving 0.4, 0.6, 0.8 and 1.
        report("BobbinWinderFillLevel", 0.2);
        EXPECT_TRUE(winder->isFillTimerRunning());
        for (const char* level : { "0.4", "0.6", "0.8", "1" }) {
            oxf::test::advance(std::chrono::milliseconds(1000));
            EXPECT_EQ(take(), (std::vector<std::string> { std::string("BobbinWinderFillLevel=") + level }));
        }
        // Stopping the motor ends the timer at once, and two more seconds bring no further
        // request.
        report("BobbinWinderMotor", 0.0);
        EXPECT_FALSE(winder->isFillTimerRunning());
        oxf::test::advance(std::chrono::milliseconds(2000));
        EXPECT_TRUE(take().empty());

        // This time the level comes before the motor, the other order of starting. A full step
        // would give 0.9 plus 0.2, or 1.1, and the request is capped at 1.
        report("BobbinWinderFillLevel", 0.9);
        report("BobbinWinderMotor", 1.0);
        // Whatever the two reports have logged is discarded, so the next comparison holds the
        // timer's step alone.
        take();
        oxf::test::advance(std::chrono::milliseconds(1000));
        EXPECT_EQ(take(), (std::vector<std::string> { "BobbinWinderFillLevel=1" })) << "never above full";
    }

    // A sensor's announcements, as the machine and the screens hear them.
    class CSensorLog : public PARI::CParameterMsgReceiver<PARI::CMsgPARParameterChanged> {
    public:
        explicit CSensorLog(PARI::PARAM_ID parameter)
        {
            setDirectCall(true);
            listenToParameter(parameter, true);
        }
        void onMessage(const PARI::CMsgPARParameterChanged& message) override
        {
            // A parameter without a defined value gives null here and is logged as off, the same
            // as a false one.
            const PARI::CVariant* value = PARI::definedValue(message.getParameter());
            gLog.push_back(value != nullptr && value->getBool() ? "on" : "off");
        }
    };

    TEST_F(SimPanelModelsTest, EachSensorIsAnnouncedAsItsItemStandsAndOnlyWhenItMoves)
    {
        struct SCase {
            const CUICSimSensor::SSensor& sensor;
            const char* atRest; // with the item at 0
            const char* moved; // with the item at 1
        };
        const SCase cases[] = {
            { CUICSimSensor::kFeedDog, "on", "off" }, // the lever reads 1 while lowered
            { CUICSimSensor::kBobbinWinder, "off", "on" },
        };
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.sensor.item);
            std::unique_ptr<CSensorLog> log;
            std::unique_ptr<CUICSimSensor> sensor;
            runOn(worker, [&] {
                // The log listens before the sensor is made, so an announcement from the
                // constructor would be caught by the empty check that follows.
                log = std::make_unique<CSensorLog>(c.sensor.parameter);
                sensor = std::make_unique<CUICSimSensor>(c.sensor);
            });
            EXPECT_TRUE(take().empty()) << "nothing before the emulator's first report";
            // The first report is announced even though the item stands at 0: the listeners have
            // no earlier state to compare with.
            announce(c.sensor.item, 0.0, 1.0, 0.0, 1.0);
            EXPECT_EQ(take(), (std::vector<std::string> { c.atRest }));
            // Two equal reports must leave one entry, as the second moves nothing.
            report(c.sensor.item, 1.0);
            report(c.sensor.item, 1.0);
            EXPECT_EQ(take(), (std::vector<std::string> { c.moved }));
            report(c.sensor.item, 0.0);
            EXPECT_EQ(take(), (std::vector<std::string> { c.atRest }));
            // Both objects go before the next case, so its log holds no entry from this sensor.
            runOn(worker, [&] {
                sensor.reset();
                log.reset();
            });
        }
    }

    TEST(SimAngleDrawer, OneUnitIsATurnFromStraightUpAndNoNumberDrawsNothing)
    {
        using D = CUICSimModelPFEItem::CAngleDrawer;
        const PegRect client(10, 20, 49, 59); // 40 x 40: centre (29, 39), radius 16
        struct SCase {
            double value;
            std::int32_t angle;
            PegPoint tip;
        };
        // The angle is 90 plus 360 times the value, cut toward zero and brought into 0 to 359. For
        // -1.10001 that is -306.0036, cut to -306, plus 360 gives 54; taking the turn off first
        // would give 53.9964 and so 53. At 54 degrees and radius 16 the offsets 9.4 and 12.9 are
        // cut to 9 and 12, and as y grows downwards the tip is at 38, 27.
        const SCase cases[] = {
            { 0.0, 90, { 29, 23 } },
            { 0.25, 180, { 13, 39 } },
            { -0.25, 0, { 45, 39 } },
            { -0.2501, 0, { 45, 39 } }, // -0.036 degrees truncate to 0, not 359
            { -0.75, 180, { 13, 39 } },
            { 1.0, 90, { 29, 23 } },
            { 1e30, 90, { 29, 23 } },
            // Below a turn: the degrees are truncated before the turns go.
            { -1.10001, 54, { 38, 27 } },
            { -1.25, 0, { 45, 39 } },
            { -2.75, 180, { 13, 39 } },
            { 1e306, 90, { 29, 23 } },
            { -1e306, 90, { 29, 23 } },
        };
        // The huge values are whole numbers of turns, so they point straight up like 0. For 1e306
        // the product with 360 would exceed the largest double, about 1.8e308, and yet a finite
        // angle is expected.
        for (const SCase& c : cases) {
            D::SGeometry g;
            ASSERT_TRUE(D::geometry(c.value, 0.0, client, g)) << c.value;
            EXPECT_EQ(g.angle, c.angle) << c.value;
            EXPECT_EQ(g.centre, (PegPoint { 29, 39 }));
            EXPECT_EQ(g.tip, c.tip) << c.value;
        }
        D::SGeometry g;
        // A value that is not a number, or is infinite, has no direction; geometry reports this by
        // returning false, and the outputs are not looked at.
        EXPECT_FALSE(D::geometry(std::nan(""), 0.0, client, g));
        EXPECT_FALSE(D::geometry(INFINITY, 0.0, client, g));
    }

    TEST_F(SimPanelModelsTest, OnlyAModelThatShowsTheAngleOffersTheDrawer)
    {
        runOn(worker, [&] {
            // The two models differ by the second constructor argument, which is left at its
            // default for the plain one; without it there is no bitmap provider at all.
            auto* plain = new CUICSimModelPFEItem("NeedleBar");
            auto* angle = new CUICSimModelPFEItem("MainShaftAngle", true);
            plain->addRef();
            angle->addRef();
            EXPECT_EQ(plain->getBitmapProvider(), nullptr);
            UIF::IUIFBitmapProvider* drawer = angle->getBitmapProvider();
            ASSERT_NE(drawer, nullptr);
            EXPECT_EQ(angle->getBitmapProvider(), drawer) << "made once";
            // The drawer is a provider without a bitmap of its own, so a caller must expect null
            // from getBitmap even where the provider exists.
            EXPECT_EQ(drawer->getBitmap(), nullptr);
            plain->release();
            angle->release();
        });
    }

} // namespace
} // namespace UICSim
