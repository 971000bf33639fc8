/*
 * Drives a recording button with dispatched pointer, key and timer messages and checks what it
 * fires, signals and draws. The fixture puts the button, with id 5, into a parent that logs the
 * message types reaching it. The helpers drain the queue before they return, so queued messages
 * are handled before the expectations are read. Time passes only through tick, which makes the
 * repeat and long-press tests independent of the clock. The value button tests call fireAction
 * directly on widgets that have no parent.
 */
#include "ui/uif/cuifclickable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifpositionrecord.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/iuifactionposcb.h"

namespace UIF {
namespace {

    using test::CCountingAction;
    using test::CHeld;

    // Records the kit messages that reach it (the clicked signals of its
    // children among them).
    class CParent : public PegThing {
    public:
        explicit CParent(const PegRect& r)
            : PegThing(r)
        {
        }
        int message(const PegMessage& msg) override
        {
            types.push_back(msg.type);
            return PegThing::message(msg);
        }
        std::vector<std::uint16_t> types;
    };

    // A button whose firings are recorded with their repeat counts.
    class CRecordingButton : public CUIFActionButton {
    public:
        using CUIFActionButton::CUIFActionButton;
        // Records first and then runs the real firing, so the action count and the parent's signal
        // can be checked in the same test.
        void fireAction(std::int32_t count) override
        {
            counts.push_back(count);
            CUIFActionButton::fireAction(count);
        }
        void onLongPress() override { ++longPresses; }
        std::vector<std::int32_t> counts;
        int longPresses = 0;
    };

    class UIFClickable : public test::CUIFKitFixture {
    protected:
        void SetUp() override
        {
            // The base fixture goes first: root, used just below, comes from it.
            test::CUIFKitFixture::SetUp();
            parent = new CParent(PegRect(0, 0, 399, 299));
            root->addChild(parent, false);
            button = new CRecordingButton(10, 10, 100, 40, model.get(), 5);
            parent->addChild(button, false);
            button->addActionCB(action.get());
        }
        void TearDown() override
        {
            // The looked-up flag and the picture are static and outlive a test. Without the reset,
            // a press in an earlier test would count as the one lookup, and the feedback test
            // would never see its picture opened.
            CUIFClickable::resetPressedFeedback();
            test::CUIFKitFixture::TearDown();
        }
        // Has no target widget, only a point, so the dispatch has to find the receiver. The
        // default 20,20 lies inside the button, which starts at 10,10 and is 100 by 40.
        void send(std::uint16_t type, int x = 20, int y = 20, std::int32_t data = 0)
        {
            PegMessage m(type, nullptr, data);
            m.point = PegPoint { x, y };
            root->dispatch(m);
            drain();
        }
        // Addressed to the button itself, so the key tests do not depend on which widget has the
        // focus.
        void key(std::uint16_t type, std::int32_t code)
        {
            PegMessage m(type, button, code);
            root->dispatch(m);
            drain();
        }
        // The queue is drained once, after the last tick, so a test that needs to look between two
        // firings has to split its ticks.
        void tick(int n)
        {
            for (int i = 0; i < n; ++i)
                queue->timerTick();
            drain();
        }

        CHeld<CUIFDefaultPresentationModel> model;
        CHeld<CCountingAction> action;
        CParent* parent = nullptr;
        CRecordingButton* button = nullptr;
    };

    TEST_F(UIFClickable, FiresOnPressOrOnReleaseAndSignalsItsParent)
    {
        send(PegMessage::pointerDown);
        // The constructor sets the fire-on-press bit and no scrollable panel is above, so the
        // press itself fires, with count 0.
        EXPECT_EQ(button->counts, (std::vector<std::int32_t> { 0 }));
        EXPECT_TRUE(button->isPressed());
        send(PegMessage::pointerUp);
        // The release adds nothing to the one firing of the press.
        EXPECT_EQ(button->counts.size(), 1u);
        // Checked before the second press, whose firing would signal the parent again.
        EXPECT_EQ(std::count(parent->types.begin(), parent->types.end(), PegMessage::signalType(5, 8)), 1);
        EXPECT_EQ(PegMessage::signalType(5, 8), 216);

        button->clearFrameStyleFlag();
        send(PegMessage::pointerDown);
        EXPECT_EQ(button->counts.size(), 1u);
        send(PegMessage::pointerUp);
        EXPECT_EQ(button->counts.size(), 2u);
        // One run from the press of the first round and one from the release of the second.
        EXPECT_EQ(action->count, 2);
        EXPECT_FALSE(button->isPressed());
    }

    TEST_F(UIFClickable, DisabledPressDoesNothingAndIsNotPassedOn)
    {
        model->setEnabled(false);
        // Drops whatever was logged before the presses, so the empty list at the end speaks for
        // them alone.
        parent->types.clear();
        send(PegMessage::pointerDown);
        send(PegMessage::pointerUp);
        EXPECT_TRUE(button->counts.empty());
        EXPECT_FALSE(button->isPressed());
        // The button takes the press although it is disabled; passed on, it would show up in the
        // parent's log.
        EXPECT_TRUE(parent->types.empty());
    }

    TEST_F(UIFClickable, AutoRepeatCountsAndFiresOnceMoreOnRelease)
    {
        // Firing on press would put a 0 in front of the repeats.
        button->clearFrameStyleFlag();
        button->setRepeatMode(CUIFClickable::eRepeatAuto);
        send(PegMessage::pointerDown);
        tick(8);
        EXPECT_TRUE(button->counts.empty());
        tick(1); // 450 ms
        tick(7); // 800 ms
        tick(7); // 1150 ms
        // Firings come at ticks 9, 16 and 23: the first wait is 9 ticks, each later one 7.
        EXPECT_EQ(button->counts, (std::vector<std::int32_t> { 1, 2, 3 }));
        send(PegMessage::pointerUp);
        // The release fires through the ordinary path, which passes 0 and not the next repeat
        // number.
        EXPECT_EQ(button->counts, (std::vector<std::int32_t> { 1, 2, 3, 0 }));
        // Twenty ticks span more than two periods of 7, so a timer that survived the release would
        // add firings.
        tick(20);
        EXPECT_EQ(button->counts.size(), 4u);
    }

    TEST_F(UIFClickable, LongPressAfterTenTicks)
    {
        CHeld<CCountingAction> listener;
        CUIFWidget::addGlobalClickListener(listener.get());
        button->setRepeatMode(CUIFClickable::eRepeatLongPress);
        send(PegMessage::pointerDown);
        tick(9);
        EXPECT_EQ(button->longPresses, 0);
        tick(1);
        EXPECT_EQ(button->longPresses, 1);
        // No pointer-up has been sent: the long press ends the pressed state by itself.
        EXPECT_FALSE(button->isPressed());
        EXPECT_EQ(listener->count, 2); // the press and the long press
        // The listener list is static, so the listener is taken off before its holder goes out of
        // scope.
        CUIFWidget::removeGlobalClickListener(listener.get());
    }

    TEST_F(UIFClickable, EnterAndSpacePressAndRelease)
    {
        // No key-up is needed between the two codes: while the button fires on press, a key never
        // sets the pressed state that would block the next one.
        for (std::int32_t code : { 13, 32 }) {
            button->counts.clear();
            key(PegMessage::keyDown, code);
            EXPECT_EQ(button->counts.size(), 1u) << code; // fire on press
        }
        button->clearFrameStyleFlag();
        for (std::int32_t code : { 13, 32 }) {
            button->counts.clear();
            key(PegMessage::keyDown, code);
            EXPECT_TRUE(button->isPressed()) << code;
            // The client area's top left corner, as a key brings no point of its own.
            EXPECT_EQ(CUIFClickable::getPressPoint(), (PegPoint { 10, 10 }));
            key(PegMessage::keyUp, code);
            EXPECT_FALSE(button->isPressed()) << code;
            // Counted after key-down and key-up together, so it shows that the key-down did not
            // fire.
            EXPECT_EQ(button->counts.size(), 1u) << code;
        }
        button->counts.clear();
        // Neither Enter nor Space, so it goes to the base class and fires nothing.
        key(PegMessage::keyDown, 65);
        EXPECT_TRUE(button->counts.empty());
    }

    TEST_F(UIFClickable, PressedFeedbackIsLoadedOnceAndDrawnOnThePressPoint)
    {
        // Has to exist before the first press, because the picture is looked for only once.
        test::CTestStreamFactory factory;
        const test::Bytes png = test::pngBuffer(8, 8, 0x00FF00);
        factory.images["pressed_feedback"] = { "png", test::Bytes(png.begin() + 3, png.end()) };
        button->clearFrameStyleFlag();
        send(PegMessage::pointerDown, 40, 30);
        // Removes what the press itself drew, so only the explicit draw below is recorded.
        screen->clear();
        button->draw();
        // Centred on the press.
        EXPECT_EQ(screen->bitmaps, (std::vector<std::string> { "36,26 1" })) << "with the soft shadow";
        send(PegMessage::pointerUp, 40, 30);
        send(PegMessage::pointerDown, 50, 30);
        send(PegMessage::pointerUp, 50, 30);
        // The second press uses the picture kept from the first.
        EXPECT_EQ(factory.opened["pressed_feedback"], 1);
    }

    // The pointer callbacks get the press point, pressed on the press and
    // not on the release.
    TEST_F(UIFClickable, PointerCallbacksTellThePressFromTheRelease)
    {
        class CRecord : public IUIFActionPosCB {
        public:
            void execute(CUIFWidget*, const CUIFPositionRecord& position) override
            {
                log.push_back(std::to_string(position.x) + "," + std::to_string(position.y)
                    + (position.pressed ? " pressed" : ""));
            }
            std::vector<std::string> log;
        };
        auto* record = new CRecord();
        // The test's own reference keeps the log readable until the release at the end.
        record->addRef();
        button->addPointerDownCB(record);
        button->addPointerUpCB(record);
        send(PegMessage::pointerDown, 40, 30);
        // A different point from the press, to show that the callback gets the position of the
        // release and not the stored press point.
        send(PegMessage::pointerUp, 42, 31);
        EXPECT_EQ(record->log, (std::vector<std::string> { "40,30 pressed", "42,31" }));
        record->release();
    }

    // One step of a value button: range, start and step of the value, the repeat count handed to
    // fireAction, then the value and enabled state expected afterwards.
    struct ValueCase {
        const char* what;
        float min;
        float max;
        float value;
        float step;
        bool wrap;
        std::int32_t count;
        float expected;
        bool enabledAfter;
    };

    TEST_F(UIFClickable, ValueButtonSteps)
    {
        // Without wrap a step past the end is held back: 10 + 1 in 0..10 stays 10 and the button
        // is disabled, while 20 + 5 in 0..22 gives 20 and leaves it enabled. A repeat count of 12
        // turns a step of 1 into 10.
        const ValueCase cases[] = {
            { "wraps", 0, 10, 10, 1, true, 0, 0, true },
            { "stays at the top", 0, 10, 10, 1, false, 0, 10, false },
            { "fine steps unsnapped", 0, 10, 1.2F, 0.5F, true, 0, 1.7F, true },
            { "snaps back inside", 0, 22, 20, 5, false, 0, 20, true },
            { "accelerated", 0, 100, 0, 1, true, 12, 10, true },
            { "down", 0, 10, 5, -1, false, 0, 4, true },
        };
        for (const ValueCase& c : cases) {
            CHeld<CUIFDefaultValueModel> value;
            value->setMin(c.min);
            value->setMax(c.max);
            value->setValue(c.value);
            CUIFValueButton vb(0, 0, 10, 10, value.get());
            vb.setStep(c.step);
            vb.setWrapAround(c.wrap);
            // The count is passed in directly, which tests the acceleration without running a
            // timer.
            vb.fireAction(c.count);
            EXPECT_NEAR(value->getValue(), c.expected, 1e-5) << c.what;
            EXPECT_EQ(vb.isEnabled(), c.enabledAfter) << c.what;
        }
    }

    TEST_F(UIFClickable, ValueButtonSelectsOrResets)
    {
        CHeld<CUIFDefaultValueModel> value;
        value->setMin(0);
        value->setMax(10);
        value->setDefault(3);
        value->setValue(7);
        CUIFValueButton select(0, 0, 10, 10, value.get());
        select.setFixedValue(12);
        // 12 lies outside 0..10, so there is nothing the button could select.
        EXPECT_FALSE(select.isEnabled());
        select.setFixedValue(5);
        EXPECT_TRUE(select.isEnabled());
        EXPECT_FALSE(select.isSelected());
        select.fireAction(0);
        EXPECT_EQ(value->getValue(), 5);
        EXPECT_TRUE(select.isSelected());

        CUIFValueButton reset(0, 0, 10, 10, value.get());
        reset.setMode(CUIFValueButton::eModeReset);
        EXPECT_TRUE(reset.isEnabled());
        reset.fireAction(0);
        EXPECT_EQ(value->getValue(), 3);
        // The value now equals the default of 3, so a further reset would change nothing.
        EXPECT_FALSE(reset.isEnabled());

        CHeld<CUIFActionSelectValue> choose(value.get(), 9.0F);
        // The action sets the value without any widget, hence the null.
        choose->execute(nullptr);
        EXPECT_EQ(value->getValue(), 9);
    }

    TEST_F(UIFClickable, ClonesShareTheirModels)
    {
        CHeld<CUIFDefaultValueModel> value;
        auto* vb = new CUIFValueButton(0, 0, 10, 10, value.get());
        vb->setStep(5);
        vb->setWrapAround(false);
        CUIFWidget* copy = vb->clone();
        auto* vcopy = dynamic_cast<CUIFValueButton*>(copy);
        ASSERT_NE(vcopy, nullptr);
        EXPECT_EQ(vcopy->getValueModel(), value.get());
        // One reference each for the test's holder, the original and the copy.
        EXPECT_EQ(value->getRefCount(), 3);
        vcopy->fireAction(0); // step 1 with wrap, not the original's 5
        EXPECT_EQ(value->getValue(), 1);
        delete copy;
        delete vb;
        // Both buttons have given their references back; only the holder's is left.
        EXPECT_EQ(value->getRefCount(), 1);
        EXPECT_EQ(button->getWidgetType(), 4);
    }

} // namespace
} // namespace UIF
