// Headless frames of the status screens of the sewing window over faces of
// one colour each and the shipped help pages, pinned as reference images.
#include "ui/uimrx/cuiwinsewing.h"

#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "parameters/pari/cparameter.h"
#include "peg/PegMessage.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/chelparchive.h"
#include "ui/testing/cknobservices.h"
#include "ui/testing/csewingwindowfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimanualincrementencoder.h"
#include "ui/uif/cuifbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Runs the sewing window on its UI thread over faces of one flat colour each, so a pixel's
    // colour tells which face was drawn there. Tests reach a screen through show(), paint it,
    // probe pixels, and compare the whole picture through frame(). Helpers that touch widgets or
    // the screen are called inside onUi(), while parameters are published and knobs turned from
    // the test's own thread, between such passes.
    class UIMRXSewingStatusFrames : public test::CSewingWindowFixture {
    protected:
        // These repeat, as 0xRRGGBB, the colours given to the faces in SetUp: 0x3C, 0x78, 0xB4
        // there is 0x3C78B4 here. Change both together, and keep the colours distinct, or a probe
        // can no longer tell two faces apart.
        static constexpr std::uint32_t kPanel = 0x3C78B4u;
        static constexpr std::uint32_t kPanelAlternate = 0x0078C8u;
        static constexpr std::uint32_t kPlate = 0xC80078u;
        static constexpr std::uint32_t kEmbossLeft = 0x00B400u;
        static constexpr std::uint32_t kEmbossRight = 0x006400u;
        static constexpr std::uint32_t kAlarmMatrix = 0x785028u;
        static constexpr std::uint32_t kToggle = 0xB4B400u;
        static constexpr std::uint32_t kToggleDisabled = 0x646464u;
        static constexpr std::uint32_t kClose = 0xE00000u;
        void SetUp() override
        {
            // The archive is made before the base SetUp and released after the base TearDown, so
            // it outlives what the base fixture builds in between.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> {
                    { "PANELSTATUSBARNORMAL", 720, 480, 0x3C, 0x78, 0xB4 },
                    { "PANELSTATUSBARALTERNATE02", 720, 480, 0x00, 0x78, 0xC8 },
                    { "ICONSTATUSBARSTITCHPLATENORMAL", 40, 40, 0xC8, 0x00, 0x78 },
                    { "PIRELFORMEMBOSSLEFT", 20, 480, 0x00, 0xB4, 0x00 },
                    { "PIRELFORMEMBOSSRIGHT", 20, 480, 0x00, 0x64, 0x00 },
                    { "PANELSTATUSBARALARMMATRIX", 680, 386, 0x78, 0x50, 0x28 },
                    { "BUTTONIDIALOGVALUEEDITTOGGLENORMALMINUS", 70, 70, 0xB4, 0xB4, 0x00 },
                    { "BUTTONIDIALOGVALUEEDITTOGGLEDISABLEDMINUS", 70, 70, 0x64, 0x64, 0x64 },
                    { "BUTTONPANELCLOSENORMAL", 74, 70, 0xE0, 0x00, 0x00 } },
                UICI::test::englishHelpArchivePython());
            CSewingWindowFixture::SetUp();
            // The dials show only with a value: tension, pressure, the clock.
            setRanged(14, 3.0F, 3.0F, 0.0F, 9.0F);
            setRanged(316, 0.5F, 0.5F, 0.0F, 1.0F);
            // The clock, the bitmap factory and the knobs' encoder map are in place before
            // initOnScreen() builds the tree, and run mode starts only on the finished tree.
            onUi([this] {
                clock = std::make_unique<UICUtil::CUIClock>();
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
                // The flag is read here, so a derived fixture has to set it in its constructor;
                // gtest calls SetUp after construction.
                if (withKnobs) {
                    knobs.make(worker.thread.get());
                    knobs.start(worker.thread.get());
                    window->setEncoderMap(knobs.map);
                }
                initOnScreen();
                sewing->onStartRunMode(0, 1);
                drain();
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            onUi([this] {
                sewing->deinit();
                clock.reset();
                drain();
                factory.reset();
                knobs.stop();
            });
            // A second UI pass, so the knobs are dropped only after the pass that stopped them has
            // ended. Both calls also run for tests that never made the knobs.
            onUi([this] { knobs.drop(); });
            CSewingWindowFixture::TearDown();
            faces.reset();
        }
        // On the UI thread: the screen deck to the card, its slide played.
        void show(int card)
        {
            // Cards are counted from the model's minimum, not from zero: with a minimum of 1, card
            // 7 would set the value 8. Card 0 is the main screen, which the tests return to in
            // order to leave a status screen.
            UIF::CUIFValueModel* screenModel = window->getScreenModel();
            screenModel->setValue(screenModel->getMin() + static_cast<float>(card));
            ticks(30);
        }
        // The colour at the centre of a built widget.
        std::uint32_t centre(const std::string& name)
        {
            UIF::CUIFWidget* widget = built(name.c_str());
            // A face colour has 24 bits, so this value equals none of them: a widget that isn't
            // built fails the caller's comparison instead of crashing the test.
            if (widget == nullptr)
                return 0xFFFFFFFFu;
            const PegRect r = widget->outerRect();
            return pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        // The side bar of the prefix shows the stitch plate in its plate row.
        bool plateInSideBar(const std::string& prefix)
        {
            UIF::CUIFWidget* button = built((prefix + "SidePlateButton").c_str());
            if (button == nullptr)
                return false;
            const PegRect r = button->outerRect();
            // The side bar takes columns 0 to 79, so a button reaching column 80 doesn't count.
            // The rectangle's edges are inclusive while anyIn() takes a width and a height, hence
            // the + 1: left 20 and right 59 make 40 columns.
            return r.right < 80 && anyIn(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, kPlate);
        }
        // Paints first, so it pins the current state even if the caller changed something after
        // its last paint. The rectangle is inclusive, 800 by 480 pixels, and a mismatch doesn't
        // stop the test, so later frames are still compared.
        void frame(const char* reference)
        {
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), reference, ZEL_UIMRX_REFERENCE_DIR));
        }
        void setParameter(int id, PARI::CVariant* value)
        {
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value)));
        }

        // A float with its default and limits.
        void setRanged(int id, float value, float def, float min, float max)
        {
            // The constructor takes default, minimum and maximum in that order; the current value
            // is set separately, before publishing, so receivers never see the parameter without
            // it.
            auto* parameter = new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(def),
                new PARI::CVariant(min), new PARI::CVariant(max));
            parameter->setUserValue(new PARI::CVariant(value));
            publish(PARI::CParameterPtr(parameter));
        }

        // Null when nothing of that name is built or when it is another kind of widget. The
        // callers use the result unchecked, so the name must be that of a built HTML panel.
        UIF::CUIFHTMLPanel* help(const char* name) const { return dynamic_cast<UIF::CUIFHTMLPanel*>(built(name)); }
        // The button's model: hidden while the history holds one page,
        // enabled while it holds a page in the button's direction.
        bool shows(const char* button) const
        {
            return dynamic_cast<UIF::CUIFButton*>(built(button))->getPresentationModel()->isVisible();
        }
        bool enabled(const char* button) const
        {
            return dynamic_cast<UIF::CUIFButton*>(built(button))->getPresentationModel()->isEnabled();
        }
        // Hands the message straight to the widget, so no hit test decides who gets it, then
        // drains what the handler queued. A tap takes two calls, down and up; a down alone leaves
        // the button held.
        void touch(UIF::CUIFWidget* widget, std::uint16_t type, PegPoint at)
        {
            PegMessage m(type, widget, 1);
            m.point = at;
            widget->message(m);
            drain();
        }
        void touch(const char* name, std::uint16_t type)
        {
            UIF::CUIFWidget* widget = built(name);
            // Five pixels inside the corner of the visible part, so the widget must show at least
            // that much of itself for the touch to land on it.
            touch(widget, type, PegPoint { widget->clipRect().left + 5, widget->clipRect().top + 5 });
        }
        // Taps the first link of the shown page where it is drawn.
        void tapLink(const char* panel)
        {
            paint();
            UIF::CUIFHTMLItem* link = firstLink(help(panel)->getDocument());
            // A failed ASSERT returns from this helper only: the test goes on with no tap made,
            // and its next checks fail as well.
            ASSERT_NE(link, nullptr) << help(panel)->getCurrentPageName() << " has a link";
            PegPoint at { 0, 0 };
            // Positions are relative to the parent, so the sum runs from the link itself up to the
            // root. A link at (10, 30) in a block at (0, 50) under a root at (160, 0) gives (170,
            // 80).
            for (UIF::CUIFHTMLItem* up = link; up != nullptr; up = up->getParent()) {
                at.x += up->getPosition().x;
                at.y += up->getPosition().y;
            }
            // A little in from the left edge and halfway down, so the tap falls inside the link
            // and not on its border. With a height of 20, (170, 80) becomes (174, 90).
            at.x += 4;
            at.y += link->getHeight() / 2;
            touch(help(panel), PegMessage::pointerDown, at);
            touch(help(panel), PegMessage::pointerUp, at);
        }
        // Searches depth first, the item before its children and a child's whole subtree before
        // the next child, so the result is the first link in document order. Null means that there
        // is no link, or no item to search.
        static UIF::CUIFHTMLItem* firstLink(UIF::CUIFHTMLItem* item)
        {
            if (item == nullptr || dynamic_cast<UIF::CUIFHTMLPanel::CItemA*>(item) != nullptr)
                return item;
            for (UIF::CUIFHTMLItem* child : item->getChildren()) {
                if (UIF::CUIFHTMLItem* found = firstLink(child))
                    return found;
            }
            return nullptr;
        }
        // The page's words, its elements' texts joined.
        static std::string words(UIF::CUIFHTMLItem* item)
        {
            if (item == nullptr)
                return {};
            // An item's own text comes before that of its children, and nothing is put between the
            // pieces: "The " and "bobbin" join to "The bobbin". A missing document yields an empty
            // string, which fails a check for the title.
            std::string out;
            if (auto* text = dynamic_cast<UIF::CUIFHTMLPanel::CItemText*>(item))
                out = text->getText();
            for (UIF::CUIFHTMLItem* child : item->getChildren())
                out += words(child);
            return out;
        }

        // Called outside onUi(); the effect is then read in a UI pass of its own.
        void turn(std::int32_t code, std::int32_t ticks) { knobs.turn(code, ticks); }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        std::unique_ptr<UICUtil::CUIClock> clock;
        // The machine's two knobs, running, on the map the tree binds.
        bool withKnobs = false;
        test::CKnobServices knobs;
    };

    class UIMRXSewingHelpKnobs : public UIMRXSewingStatusFrames {
    protected:
        // Set in the constructor because SetUp already reads the flag when it builds the window.
        UIMRXSewingHelpKnobs() { withKnobs = true; }
    };

    // The two help screens: their page and the page it links to.
    struct SHelpScreen {
        // The card number passed to show().
        int screen;
        const char* panel;
        const char* back;
        const char* forward;
        const char* start;
        // The page that the first link of the start page opens. Its own first link must lead back
        // to the start page, which the test of the held button relies on.
        const char* linked;
        // The words the start page begins with, not merely contains.
        const char* title;
    };
    constexpr SHelpScreen kHelpScreens[] = {
        { 10, "feedDogHelp", "feedDogBack", "feedDogForward", "t155.htm", "t156.htm", "The feed dog" },
        { 13, "bobbinHelp", "bobbinBack", "bobbinForward", "t167.htm", "t168.htm", "The bobbin" },
    };

    // Each screen: its content panel's face right of the side bar, the
    // stitch plate in the side bar's plate row and the close button.
    TEST_F(UIMRXSewingStatusFrames, EachScreenShowsItsPanelBesideItsSideBar)
    {
        struct SCase {
            int screen;
            const char* prefix;
            std::uint32_t panel;
            const char* close;
            const char* reference;
        };
        // The prefix names the side bar's button: "foot" is looked up as "footSidePlateButton". A
        // new row needs a panel colour that doesn't occur in the side bar, as the first 80 columns
        // are checked to be free of it.
        const SCase cases[] = {
            { 7, "tension", kPanel, "tensionUserClose", "sewing_status_tension_user" },
            { 8, "foot", kPanel, "footListClose", "sewing_status_foot" },
            { 9, "pressure", kPanel, "pressureClose", "sewing_status_pressure" },
            { 10, "feedDog", kPanelAlternate, "feedDogClose", "sewing_status_feed_dog" },
            { 13, "bobbin", kPanelAlternate, "bobbinClose", "sewing_status_bobbin" },
        };
        onUi([this, &cases] {
            for (const SCase& c : cases) {
                show(c.screen);
                paint();
                EXPECT_TRUE(anyIn(80, 0, 720, 480, c.panel)) << "screen " << c.screen;
                EXPECT_FALSE(anyIn(0, 0, 80, 480, c.panel)) << "the side bar stays clear, screen " << c.screen;
                EXPECT_TRUE(plateInSideBar(c.prefix)) << "screen " << c.screen;
                EXPECT_EQ(centre(c.close), kClose) << c.close;
                frame(c.reference);
                // Back to the main screen, so the next case opens its card from there and not from
                // another status screen.
                show(0);
            }
            // One matching pixel satisfies the check in the loop; this one pins a point near the
            // right edge, so a panel that is too narrow or shifted left is noticed.
            show(13);
            paint();
            EXPECT_EQ(pixel(760, 240), kPanelAlternate) << "the bobbin panel's right edge";
            show(0);
            paint();
            EXPECT_TRUE(plateInSideBar("main")) << "the main screen's side bar";
        });
    }

    TEST_F(UIMRXSewingStatusFrames, TheNeedleScreenShowsItsSelectionThenItsReminder)
    {
        onUi([this] {
            show(12);
            paint();
            EXPECT_TRUE(anyIn(80, 0, 720, 480, kPanel));
            EXPECT_TRUE(plateInSideBar("needle"));
            frame("sewing_status_needle_selection");

            // The reminder is the second page of a deck inside the same screen. Only this inner
            // deck moves, so the side bar and its plate must stay as they were.
            UIF::CUIFValueModel* page = deck("needleDeck")->getValueModel();
            page->setValue(page->getMin() + 1);
            ticks(12);
            paint();
            EXPECT_TRUE(built("needleReminder")->isShown());
            EXPECT_EQ(centre("needleReminderClose"), kClose);
            EXPECT_TRUE(plateInSideBar("needle"));
            frame("sewing_status_needle_reminder");
            show(0);
        });
    }

    TEST_F(UIMRXSewingStatusFrames, TheAlarmCardShowsWorkingDialsOnlyWhileTheAlarmIsOn)
    {
        // Published before the card is shown, so it opens with these values. Only 344 changes
        // between the two halves of the test; the other two keep their values.
        setParameter(340, new PARI::CVariant(7));
        setParameter(341, new PARI::CVariant(30));
        setParameter(344, new PARI::CVariant(true));
        onUi([this] {
            show(14);
            paint();
            EXPECT_TRUE(anyIn(80, 0, 720, 480, kPanel));
            EXPECT_TRUE(plateInSideBar("clock"));
            EXPECT_EQ(centre("alarmFrame"), kAlarmMatrix);
            EXPECT_EQ(centre("alarmHourMinus"), kToggle);
            // The colours of the two dial faces exclude each other: here no disabled dial may
            // appear anywhere right of the side bar, and below, with the alarm off, no working
            // one.
            EXPECT_FALSE(anyIn(80, 0, 720, 480, kToggleDisabled));
            frame("sewing_status_alarm_on");
            show(0);
        });
        // Changed while the main screen is up, so the second half checks the card as it opens with
        // the alarm off, not a change under the user's eyes.
        setParameter(344, new PARI::CVariant(false));
        onUi([this] {
            show(14);
            paint();
            // The off state is drawn by widgets of its own, with other names than the working
            // dials.
            EXPECT_EQ(centre("alarmOffHourMinus"), kToggleDisabled);
            EXPECT_FALSE(anyIn(80, 0, 720, 480, kToggle)) << "no working dial";
            EXPECT_TRUE(plateInSideBar("clock"));
            frame("sewing_status_alarm_off");
            show(0);
        });
    }

    // The drawing screen has no side bar; its drawing frame's emboss lies at
    // the frame's edges.
    TEST_F(UIMRXSewingStatusFrames, TheDrawingScreenShowsItsEmbossWithoutASideBar)
    {
        onUi([this] {
            show(15);
            paint();
            const PegRect drawing = built("pirelDrawingFrame")->outerRect();
            EXPECT_EQ(drawing.left, 150);
            // The emboss faces are 20 pixels wide, so with the frame at 150 the left one has to
            // show in columns 150 to 169, and the next 360 columns must be free of its colour.
            EXPECT_TRUE(anyIn(drawing.left, 0, 20, 480, kEmbossLeft)) << "the left edge";
            EXPECT_FALSE(anyIn(drawing.left + 20, 0, 360, 480, kEmbossLeft));
            // The right edge is inclusive: 19 less starts a strip of 20 columns that ends on it,
            // for instance 530 to 549.
            EXPECT_TRUE(anyIn(drawing.right - 19, 0, 20, 480, kEmbossRight)) << "the right edge";
            EXPECT_FALSE(anyIn(0, 0, 800, 480, kPlate)) << "no side bar";
            frame("sewing_status_drawing");
            show(0);
        });
    }

    // Each help screen holds its page from the build on, as the start of its
    // history; its link leads on, the history buttons show, enable and act as
    // the history allows, and leaving returns the panel to its start page.
    TEST_F(UIMRXSewingStatusFrames, TheHelpScreensOpenTheirPageAndFollowTheirHistory)
    {
        onUi([this] {
            // Both help screens draw this face, so its loaded state shows whether leaving either
            // of them frees the bitmap.
            UIF::CUIFLoadableBitmapProvider* face
                = UIF::CUIFLoadableBitmapProvider::getByName("PANELSTATUSBARALTERNATE02");
            for (const SHelpScreen& c : kHelpScreens) {
                UIF::CUIFHTMLPanel* panel = help(c.panel);
                // Checked before show(), since the start page has to be there from the build and
                // not from the first opening.
                EXPECT_EQ(panel->getHistory(), (std::vector<std::string> { c.start })) << "built, screen " << c.screen;
                show(c.screen);
                paint();
                // With a start position of 0, rfind can match only at the very beginning, so this
                // tests that the text starts with the title.
                EXPECT_EQ(words(panel->getDocument()).rfind(c.title, 0), 0U) << c.start;
                EXPECT_FALSE(shows(c.back) || shows(c.forward)) << "one page, no history buttons";

                tapLink(c.panel);
                EXPECT_EQ(panel->getCurrentPageName(), c.linked);
                // The page name alone doesn't prove that the page had content, so its words are
                // checked too.
                EXPECT_EQ(words(panel->getDocument()).find("not found"), std::string::npos) << c.linked;
                EXPECT_TRUE(shows(c.back) && enabled(c.back));
                EXPECT_TRUE(shows(c.forward) && !enabled(c.forward)) << "nothing ahead";
                // The button is visible but disabled, and a full press on it must leave the page
                // alone.
                touch(c.forward, PegMessage::pointerDown);
                touch(c.forward, PegMessage::pointerUp);
                EXPECT_EQ(panel->getCurrentPageName(), c.linked) << "forward acts only with a page ahead";

                touch(c.back, PegMessage::pointerDown);
                touch(c.back, PegMessage::pointerUp);
                EXPECT_EQ(panel->getCurrentPageName(), c.start);
                // Going back moves the index from 1 to 0 and keeps the linked page in the history,
                // so forward now has a page ahead and back has none.
                EXPECT_TRUE(enabled(c.forward) && !enabled(c.back));
                touch(c.back, PegMessage::pointerDown);
                touch(c.back, PegMessage::pointerUp);
                EXPECT_EQ(panel->getHistoryIndex(), 0) << "back acts only with a page behind";

                // Left from the linked page and shown again: the start page
                // alone, the panel's face freed on leaving and decoded again.
                tapLink(c.panel);
                show(0);
                EXPECT_FALSE(face->isLoaded()) << "freed on leaving screen " << c.screen;
                show(c.screen);
                paint();
                EXPECT_TRUE(face->isLoaded());
                EXPECT_EQ(panel->getHistory(), (std::vector<std::string> { c.start }));
                EXPECT_EQ(panel->getCurrentPageName(), c.start);
                EXPECT_FALSE(shows(c.back) || shows(c.forward));
                show(0);
            }
        });
    }

    // A held history button repeats: two pages back in one press.
    TEST_F(UIMRXSewingStatusFrames, AHeldHistoryButtonRepeats)
    {
        onUi([this] {
            for (const SHelpScreen& c : kHelpScreens) {
                UIF::CUIFHTMLPanel* panel = help(c.panel);
                show(c.screen);
                // The linked page links back: three pages deep.
                tapLink(c.panel);
                tapLink(c.panel);
                // The history keeps a page that occurs twice, so the index starts at 2. The press
                // takes it to 1 and the repeat to 0, where it ends. A failed ASSERT leaves the
                // lambda, skipping the remaining screen as well.
                ASSERT_EQ(panel->getHistory(), (std::vector<std::string> { c.start, c.linked, c.start })) << c.start;
                touch(c.back, PegMessage::pointerDown);
                EXPECT_EQ(panel->getHistoryIndex(), 1) << "on the press";
                ticks(20);
                EXPECT_EQ(panel->getHistoryIndex(), 0) << "repeated while held";
                touch(c.back, PegMessage::pointerUp);
                EXPECT_TRUE(enabled(c.forward) && !enabled(c.back));
                show(0);
            }
        });
    }

    // While a help screen is up knob 1 scrolls its page by 20 a step and
    // knob 2 by 40 (three of 96 ticks a rotation make one step of either).
    TEST_F(UIMRXSewingHelpKnobs, TheKnobsScrollTheHelpPagesBy20And40)
    {
        // The expected value is the scroll position after the turn, not the distance moved.
        struct STurn {
            std::int32_t knob, ticks;
            float expected;
        };
        // The turns add up from 0: 40 and 80 by knob 2, 100 and back to 80 by knob 1, then 40 by
        // knob 2. Reordering them changes the expected values.
        const STurn turns[] = { { 2, 3, 40 }, { 2, 3, 80 }, { 1, 3, 100 }, { 1, -3, 80 }, { 2, -3, 40 } };
        for (const SHelpScreen& c : kHelpScreens) {
            UIF::CUIFValueModel* scroll = nullptr;
            // Showing, turning and reading are separate steps because turn() is called from the
            // test's thread. The model's pointer is kept across them while the screen stays up.
            onUi([&] {
                show(c.screen);
                paint();
                scroll = help(c.panel)->getContentScrollModel();
                ASSERT_EQ(scroll->getMin(), 0.0F);
                // The turns peak at 100, so a shorter page would stop the scrolling at its end and
                // spoil the sums.
                ASSERT_GE(scroll->getMax(), 100.0F) << c.start << " is longer than its panel";
                // The expected positions count from the top of the page.
                scroll->setValue(0.0F);
            });
            for (const STurn& t : turns) {
                turn(t.knob, t.ticks);
                onUi([&] { EXPECT_FLOAT_EQ(scroll->getValue(), t.expected) << c.start << " knob " << t.knob; });
            }
            onUi([&] { show(0); });
        }
    }

} // namespace
} // namespace UIMRX
