/*
 * Drives the context help, alarm clock, exceptions, maintenance and bobbin winder popups on an 800
 * by 480 screen through touches, models and messages, and checks what they show, bind, send and
 * draw. Widgets are found by class and exact place, then touched through the kit's hit test. Work
 * on widgets runs inside onUi, messages are sent and recorded on peer, and a settle stands between
 * the two. Fixtures that own a model and window make them after the base SetUp and leave their
 * removal in cleanUp, which the base runs before the encoders go.
 */
#include "drive/ussi/cmsgussset.h"
#include "frame/exmi/cmsgexmthrowexception.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "platform/os/Time.h"
#include "platform/testing/Screenshot.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "machine/testing/mactestsupport.h"
#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/csystemrun.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/saycheck.h"
#include "ui/testing/wordcheck.h"
#include "ui/uici/cmsguicinput.h"
#include "ui/uici/uiciclock.h"
#include "ui/uicutil/cuimanualincrementencoder.h"
#include "ui/uicutil/cuimodelexceptions.h"
#include "ui/uicutil/cuimodelmaintenance.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifcontexthelpdialog.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uimrx/cuiactioncontexthelp.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/pariregistration.h"
#include "ui/uici/uiciregistration.h"
#include "ui/uicutil/cuimodelbobbinwinderspeed.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uimrx/cuiwinalarmclock.h"
#include "ui/uimrx/cuiwinbobbinwinderspeed.h"
#include "ui/uimrx/cuiwinexceptions.h"
#include "ui/uimrx/cuiwinmaintenance.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using TMap = UICUtil::CUIManualIncrementEncoder::CMIEMapAction;

    // The shown widgets under a thing, depth first.
    void collect(PegThing* thing, std::vector<UIF::CUIFWidget*>& out)
    {
        for (PegThing* child = thing->first(); child != nullptr; child = child->next()) {
            // A child that is no CUIFWidget is not listed, but the walk still goes below it, so
            // widgets inside plain things are found too. The starting thing itself is not in the
            // list.
            if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(child))
                out.push_back(widget);
            collect(child, out);
        }
    }

    // The one shown widget of the class at the place relative to its parent.
    template <class T> T* findAt(PegThing* under, int x, int y, int w, int h)
    {
        std::vector<UIF::CUIFWidget*> all;
        collect(under, all);
        T* found = nullptr;
        for (UIF::CUIFWidget* widget : all) {
            // The cast also accepts classes derived from T, so a search for a base class can match
            // more than one kind of widget at the same place.
            auto* typed = dynamic_cast<T*>(widget);
            if (typed != nullptr && widget->getPosition().x == x && widget->getPosition().y == y
                && widget->getWidth() == w && widget->getHeight() == h) {
                // A second match fails the test without ending it, and the later one in walk order
                // is returned.
                EXPECT_EQ(found, nullptr) << "two widgets at " << x << "," << y;
                found = typed;
            }
        }
        // Null when nothing matches; callers assert on it or pass it to click or press, which
        // check it.
        return found;
    }

    // The widget's centre on the screen; a touch there must reach it.
    PegPoint reachedCentre(UIF::CUIFWidget* widget)
    {
        // The centre comes from clipRect, not from the widget's own position, which is relative to
        // its parent. A left edge of 10 and a width of 70 give x = 10 + 35 = 45.
        const PegRect& r = widget->clipRect();
        const PegPoint at { static_cast<std::int16_t>(r.left + r.width() / 2),
            static_cast<std::int16_t>(r.top + r.height() / 2) };
        // These checks do not end the helper: after a failure the point is still returned and the
        // caller goes on to touch it.
        EXPECT_FALSE(r.isEmpty()) << "not on the screen";
        EXPECT_EQ(test::clickableAt(PegThing::presentationManager(), at), widget)
            << "the touch at its centre reaches another";
        return at;
    }

    // A pointer pressed or let go at the point through the kit's hit test,
    // as the window sends a touch, and what it posted run.
    void touchAt(const PegPoint& at, std::uint16_t type) { UICI::test::touchThroughKit(at, type); }

    // Pressed and let go at its centre (a press may close the popup and
    // free the widget before the release).
    void click(UIF::CUIFWidget* widget)
    {
        // A null widget ends here as well, because the cast of null is null. So a click on a
        // findAt that found nothing is reported instead of dereferenced. The assertion leaves this
        // helper alone; the calling test goes on.
        ASSERT_NE(dynamic_cast<UIF::CUIFClickable*>(widget), nullptr);
        // Taken before the press, so that the release needs the point and no longer the widget.
        const PegPoint at = reachedCentre(widget);
        touchAt(at, PegMessage::pointerDown);
        touchAt(at, PegMessage::pointerUp);
    }

    // Every clickable of the popup's layout, on every card of its decks,
    // takes a touch inside it through the kit's hit test.
    void expectEveryClickableReached(
        PegPresentationManager* root, UIF::CUIFWidget* layout, const std::function<void()>& settle, int atLeast)
    {
        ASSERT_NE(layout, nullptr);
        test::CTouchReach reach(root, {}, settle);
        const test::SReach found = reach.walk(layout);
        EXPECT_EQ(found.covered, std::set<test::SCovered> {}) << test::describe(found.covered);
        // Guards the check above against an empty walk: with nothing touched, nothing would be
        // covered either and the set would still compare equal.
        EXPECT_GE(found.touched, atLeast);
    }

    // Base of the fixtures here. It gives each test an action map with encoders for knobs 1 and 2,
    // lets the test count what is bound to them, and takes everything down in a fixed order on the
    // UI thread.
    class UIMRXPopups : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            // The base comes first, since onUi and the worker's thread are needed right below.
            CUIKitWorkerFixture::SetUp();
            onUi([this] {
                map = new TMap();
                for (std::uint16_t code : { 1, 2 }) {
                    // Codes 1 and 2 land at index 0 and 1, which bindings() relies on.
                    encoders.push_back(std::make_unique<UICUtil::CUIManualIncrementEncoder>(code, worker.thread.get()));
                    map->addEncoder(encoders.back().get());
                }
            });
            atKitEnd([this] {
                onUi([this] {
                    // The order matters. An open help holds bindings in the map, so it is closed
                    // first. Then cleanUp removes the windows that were given the map, and drain
                    // runs what both have posted while the map and the encoders still exist.
                    UIF::CUIFContextHelpDialog::closeActive();
                    // Empty in tests that have nothing of their own to remove; calling an empty
                    // std::function would throw.
                    if (cleanUp)
                        cleanUp();
                    drain();
                    for (auto& encoder : encoders)
                        map->removeEncoder(encoder.get());
                    // The encoders are off the map by now, so it ends without them, and they are
                    // freed last. The map is ended with terminate and not with delete.
                    map->terminate();
                    encoders.clear();
                });
            });
        }
        // Any code other than 2 reads the encoder of knob 1, so pass 1 or 2.
        std::size_t bindings(int code) const { return encoders[code == 2 ? 1 : 0]->getBindingCount(); }

        TMap* map = nullptr;
        std::vector<std::unique_ptr<UICUtil::CUIManualIncrementEncoder>> encoders;
        // Set by a derived fixture or by a test. It runs long after the function that set it has
        // returned, so it must not capture that function's locals by reference.
        std::function<void()> cleanUp;
    };

    // ---- context help

    TEST_F(UIMRXPopups, TheHelpKeysOpenToggleAndClose)
    {
        onUi([&] {
            CUIActionContextHelp help(map);
            CUIActionCloseContextHelp closeHelp;
            closeHelp.doAction(nullptr);
            drain();
            EXPECT_EQ(UIF::CUIFContextHelpDialog::getActive(), nullptr) << "closing without a help does nothing";
            help.doAction(nullptr);
            UIF::CUIFContextHelpDialog* open = UIF::CUIFContextHelpDialog::getActive();
            ASSERT_NE(open, nullptr);
            // The same action now meets an open help and has to close it. The drain before the
            // check lets a closing that ends in posted work count.
            help.doAction(nullptr);
            drain();
            EXPECT_EQ(UIF::CUIFContextHelpDialog::getActive(), nullptr) << "a second press closes, opens none";
            // Opening again after the toggle shows that the second press left nothing behind, and
            // gives the close action a help to close.
            help.doAction(nullptr);
            ASSERT_NE(UIF::CUIFContextHelpDialog::getActive(), nullptr);
            closeHelp.doAction(nullptr);
            drain();
            EXPECT_EQ(UIF::CUIFContextHelpDialog::getActive(), nullptr);
        });
    }

    // Builds the window alone, without the dialog around it, and checks its card deck, page frame,
    // scroll buttons and close button by place. The layout belongs to the test here, which adds it
    // to the screen, takes it off and deletes it.
    TEST_F(UIMRXPopups, TheHelpWindowHoldsItsPlaces)
    {
        onUi([&] {
            CUIActionContextHelp::CWinContextHelp window(map);
            UIF::CUIFWidget* layout = window.getRootPanel();
            ASSERT_NE(layout, nullptr);
            auto* deck = findAt<UIF::CUIFCardDeck>(layout, 0, 0, 800, 480);
            ASSERT_NE(deck, nullptr);
            // The deck must hold the window's own mode model, not a copy, or setting the mode
            // further down would switch no card. The cast gives both sides the same pointer type.
            EXPECT_EQ(deck->getValueModel(), static_cast<UIF::CUIFValueModel*>(window.getModeModel()));
            // The span of one leaves two whole values, one for each mode.
            EXPECT_EQ(window.getModeModel()->getMax(), window.getModeModel()->getMin() + 1.0F);
            // The page card is hidden until picked: look in the deck's cards.
            window.getModeModel()->setValue(1.0F);
            root->addChild(layout, false);
            auto* frame = findAt<UIF::CUIFPanel>(layout, 37, 39, 650, 400);
            ASSERT_NE(frame, nullptr);
            // The page panel has to be the frame's first child.
            EXPECT_NE(dynamic_cast<UIF::CUIFHTMLPanel*>(frame->first()), nullptr);
            for (auto [x, y] : { std::pair { 718, 396 }, std::pair { 718, 323 } }) {
                auto* button = findAt<UIF::CUIFActionButton>(layout, x, y, 64, 64);
                ASSERT_NE(button, nullptr) << x << "," << y;
                // Both scroll buttons carry the same name, so they differ here by place alone.
                EXPECT_STREQ(button->getName(), "scroll");
                EXPECT_EQ(button->getRepeatMode(), 1);
            }
            auto* close = findAt<UIF::CUIFActionButton>(layout, 733, 0, 67, 69);
            ASSERT_NE(close, nullptr);
            // With the bit clear the button waits for the release instead of firing on the press.
            EXPECT_EQ(close->getStyle() & UIF::CUIFClickable::kStyleFireOnPress, 0);
            // Taken off the root before the delete, and both while the window still lives, because
            // the deck points to the window's model.
            root->removeChild(layout);
            delete layout;
        });
    }

    TEST_F(UIMRXPopups, ATouchPicksThePageAndTheKnobsScrollIt)
    {
        onUi([&] {
            // The screen's own binding of knob 1.
            map->pushNullAction(1)->execute(nullptr);
            // Covers x 100 to 299 and y 100 to 199. The first touch at 150, 150 falls inside it
            // and the later one at 600, 400 outside.
            auto* target = new UIF::CUIFPanel(100, 100, 200, 100);
            target->setHelpId("w0315");
            root->addChild(target, false);
            // The action is a temporary and gone after this statement. The help it opened lives on
            // and is reached through getActive.
            CUIActionContextHelp(map).doAction(nullptr);
            UIF::CUIFContextHelpDialog* dialog = UIF::CUIFContextHelpDialog::getActive();
            ASSERT_NE(dialog, nullptr);
            touchAt(PegPoint { 150, 150 }, PegMessage::pointerDown);
            touchAt(PegPoint { 150, 150 }, PegMessage::pointerUp);
            drain();
            auto* window = dialog->getWindow();
            EXPECT_EQ(window->getModeModel()->getValue(), 1.0F) << "the page card";
            EXPECT_STREQ(window->getPageModel()->getPageName(), "w0315");
            // The place is 0, 0 because findAt compares with the parent, which is the frame and
            // not the screen.
            auto* html = findAt<UIF::CUIFHTMLPanel>(window->getLayout(), 0, 0, 650, 400);
            ASSERT_NE(html, nullptr);
            // The model holds the bare help id, while the panel names the file: w0315 becomes
            // w0315.htm.
            EXPECT_EQ(html->getCurrentPageName(), "w0315.htm");
            // Knob 1 had one binding before the help opened, so it goes 1, 2, 1 over the test.
            // Knob 2 had none and goes 0, 1, 0. A help that replaced the screen's binding instead
            // of adding to it would show 1 here.
            EXPECT_EQ(bindings(1), 2u) << "the page scrolls with knob 1";
            EXPECT_EQ(bindings(2), 1u) << "and knob 2";
            UIF::CUIFContextHelpDialog::closeActive();
            drain();
            EXPECT_EQ(bindings(1), 1u) << "the screen's own binding is back";
            EXPECT_EQ(bindings(2), 0u);

            // A touch on nothing with a help id.
            CUIActionContextHelp(map).doAction(nullptr);
            // Fetched again, since the earlier dialog has been closed and its pointer must not be
            // used.
            dialog = UIF::CUIFContextHelpDialog::getActive();
            touchAt(PegPoint { 600, 400 }, PegMessage::pointerDown);
            // With no help id under the touch a default page is picked. The press alone does it;
            // no release is sent.
            EXPECT_STREQ(dialog->getWindow()->getPageModel()->getPageName(), "w4724.htm");
            // The help is still open when the test ends, so the target goes in cleanUp, which runs
            // after the help is closed. The pointer is captured by value because this lambda
            // outlives the local.
            cleanUp = [target, this] {
                root->removeChild(target);
                delete target;
            };
        });
    }

    TEST_F(UIMRXPopups, TheHelpActionWithoutAMapIsAnAssertion)
    {
        // Constructing the action with a null map is enough to raise the assertion; doAction is
        // not called.
        onUi([&] { CUIActionContextHelp help(nullptr); });
        const std::vector<std::string> assertions = takeAssertions();
        ASSERT_EQ(assertions.size(), 1u);
        // A search from the back that starts at 0 can match at index 0 alone, so this tests that
        // the text starts with the prefix.
        EXPECT_EQ(assertions[0].rfind("cuiactioncontexthelp:", 0), 0u) << assertions[0];
    }

    // ---- alarm clock

    // The clock's window as it is while the clock has no valid time.
    class CNoValidTime : public CUIWinAlarmClock {
    public:
        using CUIWinAlarmClock::CUIWinAlarmClock;
        // Answers one binding itself and leaves the others to the real window, so everything
        // except the validity of the time behaves as usual.
        UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override
        {
            if (binding != alarmClockPopup::eNoValidTime)
                return CUIWinAlarmClock::getBoundValueModel(binding);
            // A new model on each call, fixed at 1. That value brings up the page with the edit
            // fields instead of the alarm page.
            auto* invalid = new UIF::CUIFDefaultValueModel();
            invalid->setValue(1.0F);
            return invalid;
        }
    };

    TEST_F(UIMRXPopups, EveryClickableOfTheAlarmClockTakesATouchInsideIt)
    {
        onUi([&] {
            // Declared before the window so that it is destroyed after it; the window gets the
            // bare pointer.
            auto clock = std::make_unique<UICUtil::CUIClock>();
            CUIWinAlarmClock window(clock.get(), map);
            UIF::CUIFWidget* layout = window.buildLayout();
            root->addChild(layout, false);
            // The five is a lower bound, so a button added to the page does not break the test,
            // while a page that lost its buttons does.
            expectEveryClickableReached(root, layout, [this] { drain(); }, 5);
            root->removeChild(layout);
            delete layout;
        });
    }

    // Takes one clock through both pages: first the alarm page of a clock with a valid time, then
    // the set page, where buttons and knobs edit hour and minute. It ends with the security
    // message and with the window giving up its place as the clock's window.
    TEST_F(UIMRXPopups, TheAlarmClockFollowsTheClockAndWrapsItsEditFields)
    {
        onUi([&] {
            auto clock = std::make_unique<UICUtil::CUIClock>();
            {
                // The inner scope ends this window before the next one is built on the same clock.
                CUIWinAlarmClock valid(clock.get(), map);
                EXPECT_TRUE(valid.staysUnderSecurity());
                EXPECT_EQ(UICI::getClockWindow(), &valid) << "the clock's window while it lives";
                UIF::CUIFWidget* layout = valid.buildLayout();
                root->addChild(layout, false);
                EXPECT_NE(findAt<UIF::CUIFPanel>(layout, 338, 203, 123, 45), nullptr) << "the alarm page's time";
                // The button that steps the minutes up belongs to the set page and must not be
                // found while the time is valid.
                EXPECT_EQ(findAt<UIF::CUIFValueButton>(layout, 520, 260, 70, 70), nullptr);
                root->removeChild(layout);
                delete layout;
            }
            // Held by pointer, so that the test can end the window itself and then check that
            // getClockWindow answers null.
            auto window = std::make_unique<CNoValidTime>(clock.get(), map);
            UIF::CUIFWidget* layout = window->buildLayout();
            root->addChild(layout, false);
            EXPECT_EQ(bindings(1), 1u) << "the hours on knob 1";
            EXPECT_EQ(bindings(2), 1u) << "the minutes on knob 2";

            // One press: the button's x, the model it edits, and the value before and after.
            struct SCase {
                int x;
                UIF::CUIFValueModel* model;
                float from, to;
            };
            // Each value starts at the end of its range, so one press has to wrap: minutes 59 up
            // to 0, minutes 0 down to 59, hours 23 up to 0.
            for (const SCase& c : { SCase { 520, clock->getSetTimeMinuteModel(), 59, 0 },
                     SCase { 450, clock->getSetTimeMinuteModel(), 0, 59 },
                     SCase { 360, clock->getSetTimeHourModel(), 23, 0 } }) {
                auto* button = findAt<UIF::CUIFValueButton>(layout, c.x, 260, 70, 70);
                ASSERT_NE(button, nullptr) << c.x;
                EXPECT_EQ(button->getRepeatMode(), 1) << "holding repeats";
                c.model->setValue(c.from);
                click(button);
                EXPECT_EQ(c.model->getValue(), c.to) << c.x;
            }
            // The format buttons are searched under their bar, as their places 0 and 65 count from
            // its left edge.
            auto* formatBar = findAt<UIF::CUIFPanel>(layout, 610, 195, 130, 61);
            ASSERT_NE(formatBar, nullptr);
            for (int x : { 0, 65 }) {
                auto* format = findAt<UIF::CUIFValueButton>(formatBar, x, 0, 65, 61);
                ASSERT_NE(format, nullptr);
                // Both buttons share the adapter of parameter 343, so they are two choices of one
                // setting.
                EXPECT_EQ(format->getValueModel(), static_cast<UIF::CUIFValueModel*>(window->getParamAdapter(343)));
            }
            root->removeChild(layout);
            delete layout;
            EXPECT_EQ(bindings(1), 0u) << "released when the page hides";

            USSI::CMsgUSSSet security;
            security.mActivate = true;
            // Handed straight to the window, once before it opens and once while it is open. An
            // active security must neither keep it closed nor close it.
            window->onMessage(security);
            window->show(root);
            EXPECT_TRUE(window->isShown()) << "it opens under the upper-shaft security";
            window->onMessage(security);
            EXPECT_TRUE(window->isShown()) << "and stays open";
            window->close();
            drain();
            EXPECT_EQ(bindings(2), 0u);
            // Ends the window while the clock still exists.
            window.reset();
            EXPECT_EQ(UICI::getClockWindow(), nullptr);
        });
    }

    // ---- exceptions

    // Faces from a fixture archive: solid colours with a white border.
    class UIMRXDrawing : public UIMRXPopups {
    protected:
        void SetUp() override
        {
            // The base comes first, because the factory below is made through onUi.
            UIMRXPopups::SetUp();
            // A face is given as name, width, height, red, green and blue. So 0, 0, 224 is the
            // 0x0000E0 and 0, 160, 0 the 0x00A000 that the drawing tests read back. The script
            // adds a help page of 40 equal paragraphs, a long text for the clipping test.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "ZEL_FATAL_ERROR", 120, 60, 0, 0, 224 },
                    { "BUTTONIDIALOGVALUEEDITDIALNORMALTOP", 140, 70, 0, 160, 0 } },
                R"(
with zipfile.ZipFile('ui_language_english.zip', 'w') as z:
    z.writestr('w0315.htm', '<html><body>' + '<p>Confirms the step and goes on with the next one.</p>' * 40
               + '</body></html>')
)");
            onUi([this] {
                // Made on the UI thread and after the archive, so the faces are in place when it
                // is initialised.
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The base runs cleanUp in its teardown, so the archive stays until the windows are
            // gone.
            UIMRXPopups::TearDown();
            faces.reset();
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    // Adds the exceptions model and its popup. Nothing here opens the popup directly: a raised
    // exception reaches the model and the popup shows itself.
    class UIMRXExceptions : public UIMRXDrawing {
    protected:
        void SetUp() override
        {
            UIMRXDrawing::SetUp();
            onUi([this] {
                model = new UICUtil::CUIModelExceptions(worker.thread.get());
                model->addRef();
                model->create();
                model->startBehavior(worker.thread.get());
                window = std::make_unique<CUIWinExceptions>(model);
            });
            // The window goes before the model it was given, and the factory last, after the popup
            // that draws its faces. The base calls this on the UI thread, where all three were
            // made.
            cleanUp = [this] {
                window.reset();
                model->terminate();
                factory.reset();
            };
        }
        void raise(const char* info)
        {
            // Sent from the peer's side, so it takes the whole message path into the model. The
            // settle after it lets the popup react before the caller looks.
            runOn(peer, [&] { sender.send(4, 1, std::string(info)); });
            oxf::test::settle();
        }
        // Searched anew on each call, because closing and reopening may give the window another
        // root.
        UIF::CUIFCardDeck* pages() { return findAt<UIF::CUIFCardDeck>(window->getRoot(), 0, 0, 800, 480); }

        UICUtil::CUIModelExceptions* model = nullptr;
        std::unique_ptr<CUIWinExceptions> window;
        EXMI::CMsgEXMThrowException::CMsgEXMThrowExceptionSender sender;
    };

    TEST_F(UIMRXExceptions, ASecondExceptionAddsARowAndConfirmingClearsBoth)
    {
        raise("first");
        UIF::CUIFWidget* shown = nullptr;
        onUi([&] {
            ASSERT_TRUE(window->isShown());
            // Kept to compare after the second exception; an equal pointer shows that the popup
            // was not rebuilt.
            shown = window->getRoot();
        });
        raise("second");
        onUi([&] {
            EXPECT_EQ(window->getRoot(), shown) << "the open popup takes the row, it is not reopened";
            // The maximum follows the number of open exceptions: 2 after two raises and 0 once
            // they are confirmed.
            EXPECT_EQ(model->getMax(), 2.0F);
            auto* list = findAt<UIF::CUIFList>(shown, 8, 117, 785, 250);
            ASSERT_NE(list, nullptr);
            click(findAt<UIF::CUIFActionButton>(shown, 683, 408, 105, 60));
            // Checked before the drain, so the touch itself must have cleared the rows and closed
            // the popup.
            EXPECT_EQ(model->getMax(), 0.0F);
            EXPECT_FALSE(window->isShown()) << "confirming closes";
            drain();
        });
    }

    TEST_F(UIMRXExceptions, EveryClickableTakesATouchInsideIt)
    {
        raise("first");
        onUi([&] {
            ASSERT_TRUE(window->isShown());
            // The popup put itself on the screen, so its root is walked in place and the test
            // neither adds nor deletes it.
            expectEveryClickableReached(root, window->getRoot(), [this] { drain(); }, 2);
        });
    }

    TEST_F(UIMRXExceptions, HistoryPagesBySixAndReopeningStartsOnTheExceptions)
    {
        raise("first");
        onUi([&] {
            click(findAt<UIF::CUIFActionButton>(window->getRoot(), 478, 402, 140, 72));
            // Measured from the minimum, so the check holds whatever number the first page has.
            EXPECT_EQ(pages()->getValueModel()->getValue(), pages()->getValueModel()->getMin() + 1.0F);
            auto* log = findAt<UIF::CUIFList>(window->getRoot(), 8, 6, 785, 384);
            ASSERT_NE(log, nullptr);
            std::vector<UIF::CUIFWidget*> all;
            collect(log, all);
            // The list collects nested widgets too, so 6 means six rows with no further widget
            // inside them.
            EXPECT_EQ(all.size(), 6u) << "six rows per page";
            // The paging button stands beside the list and not in it, so the search starts at
            // their common parent.
            auto* forward = findAt<UIF::CUIFActionButton>(log->parent(), 313, 402, 100, 72);
            ASSERT_NE(forward, nullptr);
            EXPECT_EQ(forward->getRepeatMode(), 1) << "holding repeats";
            // Closed while the history is showing, which is the state that the next opening must
            // not keep.
            window->close();
            drain();
        });
        raise("again");
        onUi([&] {
            ASSERT_TRUE(window->isShown());
            EXPECT_EQ(pages()->getValueModel()->getValue(), pages()->getValueModel()->getMin());
        });
    }

    TEST_F(UIMRXExceptions, TheFirstRowAndTheHeaderDrawTheirLooks)
    {
        raise("Test");
        onUi([&] {
            ASSERT_TRUE(window->isShown());
            paint();
            // The point lies 12 right of and 8 below the list's corner at 8, 117, inside the first
            // row.
            EXPECT_EQ(pixel(20, 125), 0xC0C0C0u) << "the row's fill away from the text";
            bool red = false;
            // Where the letters fall depends on the font, so the area of the first rows is
            // searched for one red pixel instead of testing a fixed point. Both loops stop at the
            // first hit.
            for (int y = 117; y < 230 && !red; ++y)
                for (int x = 8; x < 793 && !red; ++x)
                    red = pixel(x, y) == 0xFF0000u;
            EXPECT_TRUE(red) << "the row's text is red";
            // The same y of 117 is read twice: at x 400 the border must be there, at x 8 it must
            // not. Together they show a top edge with cut corners.
            EXPECT_EQ(pixel(400, 117), 0x626262u) << "the border on the top edge";
            EXPECT_NE(pixel(8, 117), 0x626262u) << "the corner is cut";
            // This is the blue of 224 given to ZEL_FATAL_ERROR in the fixture's archive.
            EXPECT_EQ(pixel(400, 56), 0x0000E0u) << "the header's face";
            EXPECT_EQ(pixel(15, 12), 0xFFFFFFu) << "on white";
            // The corners are inclusive: 0 to 799 by 0 to 479 is the whole 800 by 480 screen.
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "exceptions_popup", ZEL_UIMRX_REFERENCE_DIR));
            window->close();
            drain();
        });
    }

    TEST_F(UIMRXDrawing, TheAlarmClockPagesDrawTheirLooks)
    {
        // Published before a window is built, so the alarm page finds its text when it is laid
        // out.
        publish(PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(342), new PARI::CVariant(std::string("Wake up")))));
        // A fixed time at the start of a minute: the pictures hold it.
        ASSERT_TRUE(platform::os::setLocalTime({ 2027, 1, 1, 5, 9, 41, 0, 0 }));
        onUi([&] {
            auto clock = std::make_unique<UICUtil::CUIClock>();
            {
                CUIWinAlarmClock alarm(clock.get(), map);
                UIF::CUIFWidget* layout = alarm.buildLayout();
                root->addChild(layout, false);
                paint();
                // Looks for the colour anywhere in an area given as x, y, width and height, which
                // keeps the check free of the exact shape of the digits.
                EXPECT_TRUE(anyIn(338, 203, 123, 45, 0xFFFFFFu)) << "the time in white";
                EXPECT_TRUE(anyIn(107, 244, 586, 58, 0x969696u)) << "the alarm text in grey";
                EXPECT_TRUE(platform::testing::matchesReference(
                    *screen, PegRect(0, 0, 799, 479), "alarm_clock_alarm_page", ZEL_UIMRX_REFERENCE_DIR));
                root->removeChild(layout);
                delete layout;
            }
            CNoValidTime setClock(clock.get(), map);
            // The hour is set before the layout is built, so that the picture does not depend on
            // the clock's running time.
            clock->getSetTimeHourModel()->setValue(7.0F);
            UIF::CUIFWidget* layout = setClock.buildLayout();
            root->addChild(layout, false);
            paint();
            // The green of 160 comes from the dial face in the fixture's archive. The next point
            // lies in the white border of that face, where the colour key must let the background
            // through.
            EXPECT_EQ(pixel(360, 200), 0x00A000u) << "the hour display's face";
            EXPECT_NE(pixel(291, 191), 0x00A000u) << "its white border is keyed out";
            EXPECT_TRUE(anyIn(350, 200, 59, 51, 0x000000u)) << "the hour in black";
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "alarm_clock_set_page", ZEL_UIMRX_REFERENCE_DIR));
            root->removeChild(layout);
            delete layout;
        });
        // The changed time would otherwise stay in force for the tests that follow.
        platform::os::resetLocalTimeOffset();
    }

    TEST_F(UIMRXDrawing, TheHelpPageDrawsOnlyInsideItsFrame)
    {
        onUi([&] {
            CUIActionContextHelp(map).doAction(nullptr);
            UIF::CUIFContextHelpDialog* dialog = UIF::CUIFContextHelpDialog::getActive();
            ASSERT_NE(dialog, nullptr);
            // Shows the page by its id without a touch, so no target panel can appear in the
            // picture.
            dialog->getWindow()->showPage("w0315");
            drain();
            paint();
            EXPECT_TRUE(anyIn(37, 39, 650, 400, 0x000000u)) << "the page text inside the frame";
            // Three strips around the frame are searched for black text. The lower one starts at
            // 39 + 400 = 439 and has the 41 rows left of 480. The strip right of the frame, from x
            // 687, holds the buttons and is not searched.
            EXPECT_FALSE(anyIn(0, 0, 37, 480, 0x000000u)) << "nothing of it left of the frame";
            EXPECT_FALSE(anyIn(37, 439, 650, 41, 0x000000u)) << "nor below it";
            EXPECT_FALSE(anyIn(37, 0, 650, 39, 0x000000u)) << "nor above it";
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "context_help_page", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    // ---- maintenance

    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    // A maintenance model whose value the tests choose themselves. The window reads it through
    // getValue, so assigning it before buildLayout picks the page.
    class CMaintenance : public UICUtil::CUIModelMaintenance {
    public:
        float getValue() override { return value; }
        void set(float v)
        {
            value = v;
            notifyListeners();
        }
        float value = 0.0F;
    };

    // Adds a running system and the maintenance window over a CMaintenance model. Each test builds
    // and deletes its own layouts, so cleanUp has the window and the model alone to end.
    class UIMRXMaintenance : public UIMRXPopups {
    protected:
        void SetUp() override
        {
            UIMRXPopups::SetUp();
            system = std::make_unique<UICI::test::CSystemRun>();
            onUi([this] {
                model = new CMaintenance();
                model->create();
                window = std::make_unique<CUIWinMaintenance>(model, map);
            });
            // The window is given the model, so it goes first.
            cleanUp = [this] {
                window.reset();
                model->terminate();
            };
        }
        void TearDown() override
        {
            // Ended while the base is still up, but freed after the base's teardown, when nothing
            // of the popup is left.
            system->end();
            UIMRXPopups::TearDown();
            system.reset();
        }
        std::unique_ptr<UICI::test::CSystemRun> system;
        CMaintenance* model = nullptr;
        std::unique_ptr<CUIWinMaintenance> window;
    };

    // The help page shown on each care step.
    std::vector<std::string> shownPages(UIF::CUIFWidget* root)
    {
        std::vector<UIF::CUIFWidget*> all;
        collect(root, all);
        std::vector<std::string> pages;
        for (UIF::CUIFWidget* widget : all) {
            auto* html = dynamic_cast<UIF::CUIFHTMLPanel*>(widget);
            // Panels that are not showing are passed over, so a layout without a help page gives
            // an empty list, as value 4 does.
            if (html != nullptr && html->isShown())
                pages.push_back(html->getCurrentPageName());
        }
        return pages;
    }

    TEST_F(UIMRXMaintenance, EachValueShowsItsPage)
    {
        onUi([&] {
            struct SCase {
                float value;
                std::vector<std::string> pages;
            };
            // The first three values show exactly one page each, and the fourth none. Comparing
            // whole lists also catches a second page left showing.
            for (const SCase& c : { SCase { 1, { "t164.htm" } }, SCase { 2, { "m23.htm" } }, SCase { 3, { "m99.htm" } },
                     SCase { 4, {} } }) {
                // Assigned without telling the listeners, so each case builds a new layout that
                // reads the value.
                model->value = c.value;
                UIF::CUIFWidget* layout = window->buildLayout();
                root->addChild(layout, false);
                EXPECT_EQ(shownPages(layout), c.pages) << c.value;
                root->removeChild(layout);
                delete layout;
            }
        });
    }

    TEST_F(UIMRXMaintenance, EveryClickableOfEachPageTakesATouchInsideIt)
    {
        onUi([&] {
            for (float value : { 1.0F, 2.0F, 3.0F, 4.0F }) {
                // Names the value in a failure, since all four rounds run the same checks.
                SCOPED_TRACE(value);
                model->value = value;
                UIF::CUIFWidget* layout = window->buildLayout();
                root->addChild(layout, false);
                expectEveryClickableReached(root, layout, [this] { drain(); }, 1);
                root->removeChild(layout);
                delete layout;
            }
        });
    }

    TEST_F(UIMRXMaintenance, TheCleaningRunsInTwoStepsAndTheYFeedChoosesItsPage)
    {
        // The order of the rounds matters: what add puts into the system stays for the rest of the
        // test, so the round without FFY has to come first.
        for (bool yFeed : { false, true }) {
            if (yFeed)
                system->add("FFY");
            onUi([&] {
                model->value = 3;
                UIF::CUIFWidget* layout = window->buildLayout();
                root->addChild(layout, false);
                EXPECT_EQ(bindings(1), 1u) << "the step's page scrolls with the knobs";
                click(findAt<UIF::CUIFActionButton>(layout, 715, 400, 70, 60));
                EXPECT_EQ(shownPages(layout), (std::vector<std::string> { yFeed ? "t154.htm" : "t298.htm" }));
                // Still 1 and not 2: the page of the first step must release the knob before the
                // page of the second step takes it.
                EXPECT_EQ(bindings(1), 1u) << "step 1's page let go of the knobs";
                root->removeChild(layout);
                delete layout;
                // Deleting the layout has to release the binding as well, or the second round
                // would start with one too many.
                EXPECT_EQ(bindings(1), 0u);
            });
        }
    }

    TEST_F(UIMRXMaintenance, TheCleaningStepsRequestTheirSystemModes)
    {
        system->add("SWC");
        // The recorder receives on the peer's thread, so it is made and freed there through runOn,
        // not where this pointer lives.
        std::unique_ptr<CRecorder<MACI::CMsgMACChangeSystemMode>> modes;
        runOn(peer, [&] {
            // Writes each message as run mode, comma, sub mode, so that mode 2 with sub mode 135
            // reads "2,135".
            modes = std::make_unique<CRecorder<MACI::CMsgMACChangeSystemMode>>(
                [](const auto& m) { return std::to_string(m.mRunMode) + "," + std::to_string(m.mSubMode); });
        });
        // Both outlive the single onUi calls, because messages have to settle between the steps.
        UIF::CUIFWidget* layout = nullptr;
        PegPoint onCancel;
        onUi([&] {
            model->value = 3;
            layout = window->buildLayout();
            root->addChild(layout, false);
            auto* cancel = findAt<UIF::CUIFActionButton>(layout, 715, 334, 70, 60);
            ASSERT_NE(cancel, nullptr);
            onCancel = reachedCentre(cancel);
            // Pressed and not yet let go, so that the message found next can come from the press
            // alone.
            touchAt(onCancel, PegMessage::pointerDown);
        });
        oxf::test::settle();
        EXPECT_EQ(modes->take(), (std::vector<std::string> { "0,1" }))
            << "cancel on step 1 asks for sewing idle at once";
        onUi([&] {
            // The late release must send nothing more: the next take holds the mode of step 2 and
            // no second "0,1".
            touchAt(onCancel, PegMessage::pointerUp);
            UIF::CUIFClickable::resetPressedFeedback();
            click(findAt<UIF::CUIFActionButton>(layout, 715, 400, 70, 60));
        });
        oxf::test::settle();
        EXPECT_EQ(modes->take(), (std::vector<std::string> { "2,135" })) << "step 2 asks for the catcher's cleaning";
        onUi([&] {
            // Taking the layout off the screen is the way out of step 2 here; no button is
            // pressed.
            root->removeChild(layout);
            delete layout;
        });
        oxf::test::settle();
        EXPECT_EQ(modes->take(), (std::vector<std::string> { "0,1" })) << "leaving step 2 returns to sewing idle";
        runOn(peer, [&] { modes.reset(); });
    }

    // ---- bobbin winder

    class UIMRXBobbinWinder : public UIMRXPopups {
    protected:
        void SetUp() override
        {
            UIMRXPopups::SetUp();
            // The send actions find their classes by name.
            UICI::registerMessages();
            PARI::registerMessages();
            // The recorders are in place before the window exists, so no message of the popup can
            // be missed. Inputs keep their text, while saves just note that one came.
            runOn(peer, [this] {
                inputs = std::make_unique<CRecorder<UICI::CMsgUICInput>>([](const auto& m) { return m.mText; });
                saves = std::make_unique<CRecorder<PARI::CMsgPARSaveParameterSettings>>(
                    [](const auto&) { return std::string("save"); });
            });
            onUi([this] {
                model = new UICUtil::CUIModelBobbinWinderSpeed(worker.thread.get());
                model->create();
                window = std::make_unique<CUIWinBobbinWinderSpeed>(model, map);
                layout = window->buildLayout();
                root->addChild(layout, false);
            });
            // Widgets first, then the window whose models they use, then the model. It expects the
            // layout to be on the root, so a test that takes it off must put it back.
            cleanUp = [this] {
                root->removeChild(layout);
                delete layout;
                window.reset();
                model->terminate();
            };
        }
        void TearDown() override
        {
            // The recorders are freed on the thread they were made on, and therefore before the
            // base takes that thread's work down.
            runOn(peer, [this] {
                inputs.reset();
                saves.reset();
            });
            UIMRXPopups::TearDown();
        }
        // One half of a click, for buttons that act on the press and on the release separately.
        void press(UIF::CUIFWidget* widget, std::uint16_t type)
        {
            // Checked here because reachedCentre uses the widget at once.
            ASSERT_NE(widget, nullptr);
            touchAt(reachedCentre(widget), type);
        }
        UIF::CUIFCardDeck* deck(int x, int y, int w, int h) { return findAt<UIF::CUIFCardDeck>(layout, x, y, w, h); }

        UICUtil::CUIModelBobbinWinderSpeed* model = nullptr;
        std::unique_ptr<CUIWinBobbinWinderSpeed> window;
        UIF::CUIFWidget* layout = nullptr;
        std::unique_ptr<CRecorder<UICI::CMsgUICInput>> inputs;
        std::unique_ptr<CRecorder<PARI::CMsgPARSaveParameterSettings>> saves;
    };

    TEST_F(UIMRXBobbinWinder, ManualWindingRunsWhileTheButtonIsHeldAndClosingSaves)
    {
        onUi([&] {
            UIF::CUIFCardDeck* modes = deck(137, 161, 542, 226);
            ASSERT_NE(modes, nullptr);
            // Mode 1 picks the manual card directly on the deck's model, without going through the
            // button for it.
            modes->getValueModel()->setValue(1.0F);
            drain();
            auto* wind = findAt<UIF::CUIFActionButton>(modes, 398, 149, 140, 70);
            ASSERT_NE(wind, nullptr);
            ASSERT_TRUE(wind->isShown()) << "the manual card";
            press(wind, PegMessage::pointerDown);
            // The place is worked out again for the release, which also checks that the button is
            // still on the screen and reachable.
            press(wind, PegMessage::pointerUp);
        });
        oxf::test::settle();
        // The press gives the start and the release the stop, in that order and with nothing
        // between them.
        EXPECT_EQ(inputs->take(), (std::vector<std::string> { "StartAutoBobbinWinder", "StopAutoBobbinWinder" }));
        onUi([&] {
            root->removeChild(layout);
            drain();
        });
        oxf::test::settle();
        EXPECT_EQ(saves->take(), (std::vector<std::string> { "save" })) << "hiding the popup saves";
        // Put back because cleanUp removes the layout from the root.
        onUi([&] { root->addChild(layout, false); });
    }

    TEST_F(UIMRXBobbinWinder, EveryClickableTakesATouchInsideIt)
    {
        onUi([&] { expectEveryClickableReached(root, layout, [this] { drain(); }, 3); });
    }

    TEST_F(UIMRXBobbinWinder, TheFillLevelChoosesItsScaleCard)
    {
        struct SCase {
            std::int32_t level;
            int cards;
        };
        // A scale card exists for 50 and for 100, but none for 30, so that level must leave the
        // deck without one.
        for (const SCase& c : { SCase { 50, 1 }, SCase { 30, 0 }, SCase { 100, 1 } }) {
            publish(intParameter(static_cast<PARI::PARAM_ID>(318), c.level));
            onUi([&] {
                UIF::CUIFCardDeck* fill = deck(3, 4, 535, 140);
                ASSERT_NE(fill, nullptr);
                // Lets the published level reach the deck before its cards are counted.
                drain();
                int shown = 0;
                for (PegThing* card = fill->first(); card != nullptr; card = card->next()) {
                    auto* panel = dynamic_cast<UIF::CUIFPanel*>(card);
                    // A panel as wide as the deck, 535, counts as a scale card; other children are
                    // passed over. The tag must be the level itself, so 50 has to show the card
                    // tagged 50.0.
                    if (panel != nullptr && panel->getWidth() == 535) {
                        ++shown;
                        EXPECT_EQ(panel->getTag(), static_cast<float>(c.level));
                    }
                }
                EXPECT_EQ(shown, c.cards) << c.level;
            });
        }
    }

    TEST_F(UIMRXBobbinWinder, TheInformationPageReturnsToTheMainPage)
    {
        onUi([&] {
            UIF::CUIFCardDeck* pages = deck(0, 0, 800, 480);
            ASSERT_NE(pages, nullptr);
            click(findAt<UIF::CUIFActionButton>(layout, 25, 290, 75, 70));
            EXPECT_EQ(pages->getValueModel()->getValue(), 1.0F);
            // This close button belongs to the information page: it sets the deck back to 0 and
            // leaves the popup open.
            click(findAt<UIF::CUIFActionButton>(layout, 659, 0, 66, 69));
            EXPECT_EQ(pages->getValueModel()->getValue(), 0.0F) << "the page's close goes back";
        });
    }

    // ---- words: on each card of each popup, and with each clickable
    // pressed, every word drawn over the run folder's pictures and fonts
    // is whole and stands alone.

    class UIMRXPopupWords : public UIMRXPopups {
    protected:
        void SetUp() override
        {
            // Made before the base SetUp but started after it, since start runs on the UI thread
            // that the base provides.
            run = std::make_unique<test::CRunFacesAndFonts>();
            UIMRXPopups::SetUp();
            // The send actions find their classes by name.
            UICI::registerMessages();
            PARI::registerMessages();
            system = std::make_unique<UICI::test::CSystemRun>();
            onUi([this] {
                run->start();
                words = std::make_unique<test::CWordScreen>(PegRect(0, 0, 799, 479));
                // Replaces the screen while keeping the queue and the root, so that what the
                // popups draw goes to the word screen, where the checks can read it.
                PegThing::install(words.get(), queue.get(), root);
            });
        }
        void TearDown() override
        {
            system->end();
            UIMRXPopups::TearDown();
            system.reset();
            // Stopped after the base has removed the popups. The word screen was installed as the
            // screen, so it too has to outlast them.
            run->stop();
            words.reset();
            run.reset();
        }
        // The faults of the layout's walk, shown on the screen; UI thread.
        std::set<std::string> faultsOf(UIF::CUIFWidget* layout)
        {
            test::CTouchReach reach(root, {}, [this] { drain(); });
            test::CWordCheck check(*words, [&reach](PegThing* t) { return reach.nameOf(t); });
            test::CSayCheck says(*words, test::bakedSaid(), [&reach](PegThing* t) { return reach.nameOf(t); });
            // Has to come before the walk, because the checks look at the words as the walk moves
            // from state to state.
            says.follow(reach, &check);
            reach.walk(layout);
            // A walk that saw hardly any words would report no fault either, so a minimum is asked
            // for.
            EXPECT_GT(check.checked(), 3);
            std::set<std::string> faults = check.faults();
            const std::set<std::string> unsaid = says.faults();
            // Both kinds of fault end in one set, so a text reported by both checks appears once.
            faults.insert(unsaid.begin(), unsaid.end());
            return faults;
        }
        // The layout added to the screen, walked and taken off again.
        std::set<std::string> faultsOfShown(UIF::CUIFWidget* layout)
        {
            // Takes the layout over: it is deleted at the end, and the caller must not use it
            // afterwards.
            root->addChild(layout, false);
            std::set<std::string> faults = faultsOf(layout);
            root->removeChild(layout);
            delete layout;
            return faults;
        }

        std::unique_ptr<test::CRunFacesAndFonts> run;
        std::unique_ptr<test::CWordScreen> words;
        std::unique_ptr<UICI::test::CSystemRun> system;
    };

    // A long and a short text of the popups that show one.
    const char* const kTexts[] = { "Take the bobbin out, clean the hook race and the feed dog of lint and put a "
                                   "drop of oil on the hook before you sew again",
        "Go" };

    TEST_F(UIMRXPopupWords, TheAlarmClocksPagesWithALongAndAShortAlarmText)
    {
        for (const char* text : kTexts) {
            SCOPED_TRACE(text);
            publish(PARI::CParameterPtr(
                new PARI::CParameter(static_cast<PARI::PARAM_ID>(342), new PARI::CVariant(std::string(text)))));
            onUi([&] {
                auto clock = std::make_unique<UICUtil::CUIClock>();
                CUIWinAlarmClock alarm(clock.get(), map);
                // Compared as text with the empty string, so a failure prints the faults
                // themselves.
                EXPECT_EQ(test::describe(faultsOfShown(alarm.buildLayout())), "");
                CNoValidTime setClock(clock.get(), map);
                EXPECT_EQ(test::describe(faultsOfShown(setClock.buildLayout())), "");
            });
        }
    }

    TEST_F(UIMRXPopupWords, TheExceptionsWithALongAndAShortInformation)
    {
        UICUtil::CUIModelExceptions* model = nullptr;
        std::unique_ptr<CUIWinExceptions> window;
        onUi([&] {
            model = new UICUtil::CUIModelExceptions(worker.thread.get());
            model->addRef();
            model->create();
            model->startBehavior(worker.thread.get());
            window = std::make_unique<CUIWinExceptions>(model);
        });
        EXMI::CMsgEXMThrowException::CMsgEXMThrowExceptionSender sender;
        // Both are sent before the one settle, so the long and the short text stand as two rows in
        // the same popup.
        for (const char* text : kTexts)
            runOn(peer, [&] { sender.send(4, 1, std::string(text)); });
        oxf::test::settle();
        onUi([&] {
            ASSERT_TRUE(window->isShown());
            // The popup is already on the screen and keeps its root, so the walk that would add
            // and delete the layout is not used.
            EXPECT_EQ(test::describe(faultsOf(window->getRoot())), "");
            // Ended here because this fixture sets no cleanUp; the window goes before its model.
            window.reset();
            model->terminate();
            drain();
        });
    }

    TEST_F(UIMRXPopupWords, EachMaintenancePage)
    {
        onUi([&] {
            auto* model = new CMaintenance();
            model->create();
            auto window = std::make_unique<CUIWinMaintenance>(model, map);
            for (float value : { 1.0F, 2.0F, 3.0F, 4.0F }) {
                SCOPED_TRACE(value);
                model->value = value;
                // Each layout is deleted inside the call, so one window serves all four values in
                // turn.
                EXPECT_EQ(test::describe(faultsOfShown(window->buildLayout())), "");
            }
            window.reset();
            model->terminate();
        });
    }

    TEST_F(UIMRXPopupWords, TheBobbinWindersPages)
    {
        onUi([&] {
            auto* model = new UICUtil::CUIModelBobbinWinderSpeed(worker.thread.get());
            model->create();
            auto window = std::make_unique<CUIWinBobbinWinderSpeed>(model, map);
            EXPECT_EQ(test::describe(faultsOfShown(window->buildLayout())), "");
            // By now the layout is deleted, so the window and then the model can go.
            window.reset();
            model->terminate();
        });
    }

    TEST_F(UIMRXPopupWords, TheHelpWindow)
    {
        onUi([&] {
            CUIActionContextHelp(map).doAction(nullptr);
            UIF::CUIFContextHelpDialog* dialog = UIF::CUIFContextHelpDialog::getActive();
            ASSERT_NE(dialog, nullptr);
            // The help is left open at the end; the base closes it when the kit ends.
            EXPECT_EQ(test::describe(faultsOf(dialog->getWindow()->getLayout())), "");
        });
    }

} // namespace
} // namespace UIMRX
