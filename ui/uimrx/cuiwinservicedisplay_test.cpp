// The display steps over the real service window and the main application's
// knob map with running knobs: knob 1 on the brightness while its controls
// show and on the sewing light while it is on, given back on hide; the key
// lights' LED states as the key input reads them back.

#include "ui/uimrx/cuiwinservice.h"

#include "machine/kici/cmsgkicactivateled.h"
#include "machine/kici/kiciregistration.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "peg/PegMessage.h"
#include "ui/testing/cknobservices.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    PARI::CParameterPtr ranged(std::int32_t id, std::int32_t value, std::int32_t max)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(0),
            new PARI::CVariant(0), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    class UIMRXServiceDisplay : public test::CServiceWindowFixture {
    protected:
        void SetUp() override
        {
            CServiceWindowFixture::SetUp();
            KICI::CMsgKICActivateLED::resetLEDStates();
            // The lamps' scripts name the LED message; the key input's side
            // is the test's receiver.
            KICI::registerMessages();
            runOn(peer, [this] {
                leds = std::make_unique<TLog<KICI::CMsgKICActivateLED>>(log, [](const KICI::CMsgKICActivateLED& m) {
                    return "led " + std::to_string(m.mLEDID) + (m.mActivate ? " on" : " off");
                });
            });
            // Before the first build: the tree takes the map as it is built.
            onUi([this] {
                knobs.make(worker.thread.get());
                knobs.start(worker.thread.get());
                app = std::make_unique<test::CKnobMainApp>(worker.thread.get(), knobs);
            });
        }
        void TearDown() override
        {
            endService();
            onUi([this] { knobs.stop(); });
            onUi([this] {
                drain();
                knobs.drop();
                app.reset();
            });
            runOn(peer, [this] { leds.reset(); });
            KICI::CMsgKICActivateLED::resetLEDStates();
            CServiceWindowFixture::TearDown();
        }
        std::size_t knob1()
        {
            std::size_t n = 0;
            onUi([&] { n = knobs.bindings()[0]; });
            return n;
        }
        // -1 while the LED was never reported.
        static int led(std::int32_t id)
        {
            bool on = false;
            bool off = true;
            KICI::CMsgKICActivateLED::getLEDState(id, on);
            KICI::CMsgKICActivateLED::getLEDState(id, off);
            return on == off ? (on ? 1 : 0) : -1;
        }
        // The pointer pressed or let go on the widget; what was sent.
        Texts pointer(const char* name, std::uint16_t type)
        {
            onUi([&] { touch(name, type); });
            return ledsSent();
        }
        // The LED messages sent so far, once the lamps' scripts have run.
        Texts ledsSent()
        {
            oxf::test::advance(std::chrono::milliseconds(100));
            drainOnUi();
            Texts out;
            for (const std::string& t : taken())
                if (t.rfind("led ", 0) == 0)
                    out.push_back(t);
            return out;
        }

        test::CKnobServices knobs;
        std::unique_ptr<test::CKnobMainApp> app;
        std::unique_ptr<TLog<KICI::CMsgKICActivateLED>> leds;
    };

    TEST_F(UIMRXServiceDisplay, KnobOneTurnsTheBrightnessWhileTheStepShowsAndIsGivenBack)
    {
        publish(ranged(75, 50, 100));
        watchParameters({ 75 });
        enter(2, 29);
        EXPECT_EQ(knob1(), 1U);
        taken();
        knobs.turn(1, 24);
        drainOnUi();
        const Texts sent = taken();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().rfind("param 75=", 0), 0U) << sent.back();
        EXPECT_GT(std::stoi(sent.back().substr(9)), 50) << "a quarter turn of 360 degrees up";
        enter(2, 1);
        EXPECT_EQ(knob1(), 0U) << "given back on hide";
        taken();
        knobs.turn(1, 24);
        drainOnUi();
        EXPECT_EQ(taken(), Texts {});
    }

    TEST_F(UIMRXServiceDisplay, KnobOneTurnsTheSewingLightOnlyWhileTheLightIsOn)
    {
        publish(ranged(321, 100, 500));
        publish(ranged(322, 0, 1));
        watchParameters({ 321 });
        enter(2, 32);
        EXPECT_EQ(knob1(), 0U) << "the light off: no controls";
        publish(ranged(322, 1, 1));
        drainOnUi();
        EXPECT_EQ(knob1(), 1U);
        taken();
        knobs.turn(1, 24);
        drainOnUi();
        const Texts sent = taken();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().rfind("param 321=", 0), 0U) << sent.back();
        publish(ranged(322, 0, 1));
        drainOnUi();
        EXPECT_EQ(knob1(), 0U) << "popped when the light goes off";
    }

    TEST_F(UIMRXServiceDisplay, TheKeyLightsAreReadBackAsTheLampsAreHeld)
    {
        enter(2, 34);
        // Each lamp's script runs on its own: in either order.
        Texts shown = ledsSent();
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (Texts { "led 3 off", "led 4 off" })) << "off on every show, key light 2 not";
        EXPECT_EQ(led(4), 0);
        EXPECT_EQ(led(3), 0);
        EXPECT_EQ(led(2), -1) << "key light 2 never runs on show";
        const struct {
            const char* lamp;
            std::int32_t id;
        } lamps[] = { { "step34Lamp4", 4 }, { "step34Lamp3", 3 } };
        for (const auto& l : lamps) {
            EXPECT_EQ(pointer(l.lamp, PegMessage::pointerDown), Texts { "led " + std::to_string(l.id) + " on" });
            EXPECT_EQ(led(l.id), 1) << l.lamp << " held";
            EXPECT_EQ(pointer(l.lamp, PegMessage::pointerUp), Texts { "led " + std::to_string(l.id) + " off" });
            EXPECT_EQ(led(l.id), 0) << l.lamp << " let go";
        }
    }

} // namespace
} // namespace UIMRX
