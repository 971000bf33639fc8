// What makes a clickable's words a name or a code rather than words a user
// reads, and the bake's table of what each face writes.

#include "ui/testing/saycheck.h"

#include "platform/testing/Isolation.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifgridpanel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    // A table as the bake writes it: one face writing words and initials,
    // one writing nothing, and the capital kind word "SAA".
    test::CFaceSaid table(const platform::testing::TempDataFolder& folder)
    {
        std::ofstream(folder / "said.tsv") << "face\tx\ty\twidth\theight\tkind\ttext\n"
                                              "ICONHOME\t4\t2\t20\t10\tinitials\tH\n"
                                              "ICONHOME\t2\t20\t30\t9\tname\tHome\n"
                                              "PANELBLANK\t0\t0\t0\t0\tnone\t\n"
                                              "-\t0\t0\t0\t0\tkind\tSAA\n";
        return test::CFaceSaid(folder / "said.tsv");
    }

    TEST(UIMRXSayCheck, TheTableGivesWhatEachFaceWritesWhereAndNoneForAPictureItDoesNotBake)
    {
        const platform::testing::TempDataFolder folder;
        const test::CFaceSaid said = table(folder);
        ASSERT_NE(said.of("ICONHOME"), nullptr);
        ASSERT_EQ(said.of("ICONHOME")->size(), 2u);
        EXPECT_EQ(said.of("ICONHOME")->at(1).text, "Home");
        EXPECT_EQ(said.of("ICONHOME")->at(1).kind, "name");
        const PegRect& box = said.of("ICONHOME")->at(1).box;
        EXPECT_EQ((std::vector<int> { box.left, box.top, box.right, box.bottom }), (std::vector<int> { 2, 20, 31, 28 }));
        ASSERT_NE(said.of("PANELBLANK"), nullptr) << "a baked face that writes nothing";
        EXPECT_TRUE(said.of("PANELBLANK")->empty());
        EXPECT_EQ(said.of("usdf0023"), nullptr) << "a picture no bake made";
        EXPECT_TRUE(said.isKind("SAA"));
    }

    TEST(UIMRXSayCheck, NamesAndCodesAreToldFromWords)
    {
        const platform::testing::TempDataFolder folder;
        const test::CFaceSaid said = table(folder);
        struct SCase {
            const char* words;
            bool face;
            std::string why;
        };
        const SCase cases[] = {
            { "Thread cutter", true, "" },
            { "24 hours", true, "" },
            { "Presser foot 1C", true, "" },
            { "PS2 interface", true, "" },
            { "Reference point 3", true, "" },
            { "w4724", false, "a code" },
            { "SRC_3C", false, "a code" },
            { "FabricList", false, "a name" },
            { "hourDisplay", false, "a name" },
            { "Tool", false, "" },
            { "_", false, "" },
            { "Mode 10", false, "" },
            { "Tool", true, "a picture's name" },
            { "Button pressed", true, "a picture's name" },
            { "Icon", true, "a picture's name" },
            { "Basting picture by its value", true, "a picture's name" },
            { "SAA action", true, "a picture's name" },
            { "Cancel 03", true, "a code" },
            { "06 045 01", true, "a code" },
            { "Mode 10", true, test::kNumbered },
            { "Type 0", true, test::kNumbered },
        };
        for (const SCase& c : cases)
            EXPECT_EQ(test::nameOrCode(c.words, c.face, said), c.why) << c.words << (c.face ? " on a face" : "");
    }

    class UIMRXSayCheckPlaces : public UIF::test::CUIFKitFixture {
    protected:
        // A crumb's deck of count cards on the bar, over a value no card's
        // tag holds (none), or showing its first card, empty; the second
        // holds a crumb unless told.
        UIF::CUIFCardDeck* crumbDeck(UIF::CUIFPanel* bar, std::int16_t x, int count, bool secondHolds = true)
        {
            auto* model = new UIF::CUIFDefaultValueModel();
            model->setMin(0.0F);
            model->setMax(8.0F);
            model->setValue(count == 0 ? 7.0F : 0.0F);
            auto* deck = new UIF::CUIFCardDeck(x, 14, 60, 43, model);
            deck->setSelectionMode(UIF::CUIFCardDeck::eByIndex);
            for (int i = 0; i < count; ++i) {
                // A card with a fill: a deck shows no empty card.
                auto* card = new UIF::CUIFPanel(0, 0, 60, 43);
                card->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(0x808080u);
                if (i == 1 && secondHolds)
                    card->addChild(new UIF::CUIFPanel(0, 0, 58, 36), false);
                deck->addCard(card);
            }
            bar->addChild(deck, false);
            return deck;
        }
    };

    // Faceless buttons over a breadcrumb: over the category crumb's deck,
    // which shows no card for the value now, or over the page crumb's deck
    // of two, what they say waits on the deck's value; beside a deck, or
    // over one whose only card shows, or whose cards are all as bare as the
    // one shown, or over a deck that is only a small part of them, they are
    // judged.
    TEST_F(UIMRXSayCheckPlaces, AClickableOverADeckWaitsOnTheDecksValue)
    {
        auto* bar = new UIF::CUIFPanel(0, 0, 700, 64);
        root->addChild(bar, false);
        crumbDeck(bar, 50, 0);
        crumbDeck(bar, 150, 2);
        crumbDeck(bar, 250, 1);
        crumbDeck(bar, 350, 2, false);
        auto* category = new UIF::CUIFActionButton(49, 0, 60, 64);
        auto* page = new UIF::CUIFActionButton(149, 0, 60, 64);
        auto* single = new UIF::CUIFActionButton(249, 0, 60, 64);
        auto* pictures = new UIF::CUIFActionButton(349, 0, 60, 64);
        auto* beside = new UIF::CUIFActionButton(450, 0, 60, 64);
        auto* wide = new UIF::CUIFActionButton(0, 0, 700, 64);
        for (UIF::CUIFActionButton* b : { wide, category, page, single, pictures, beside })
            bar->addChild(b, false);
        EXPECT_TRUE(test::overADeck(category));
        EXPECT_TRUE(test::overADeck(page));
        EXPECT_FALSE(test::overADeck(single));
        EXPECT_FALSE(test::overADeck(pictures)) << "no card of it holds more than the one it shows";
        EXPECT_FALSE(test::overADeck(beside));
        EXPECT_FALSE(test::overADeck(wide)) << "a crumb deck is a small part of the whole bar";
    }

    // A scrollable grid's last row, mostly below its bottom edge, says what
    // it says once scrolled in; a row it shows whole, or half, is judged, by
    // the words of it that show.
    TEST_F(UIMRXSayCheckPlaces, AClickableMostlyScrolledOutOfItsGridWaitsOnTheScroll)
    {
        auto* view = new UIF::CUIFPanel(0, 0, 300, 120);
        root->addChild(view, false);
        auto* grid = new UIF::CUIFGridPanel(0, 0, 300, 120);
        grid->makeScrollable();
        grid->setCellSize(300, 50);
        std::vector<UIF::CUIFActionButton*> rows;
        for (std::int16_t y : { 0, 50, 100 }) {
            rows.push_back(new UIF::CUIFActionButton(0, y, 300, 50));
            grid->addChild(rows.back(), false);
        }
        view->addChild(grid, false);
        EXPECT_FALSE(test::scrolledMostlyOut(rows[0]));
        EXPECT_TRUE(test::scrolledMostlyOut(rows[2]));
        auto* cut = new UIF::CUIFActionButton(0, 100, 300, 50);
        view->addChild(cut, false);
        EXPECT_FALSE(test::scrolledMostlyOut(cut)) << "cut by a panel that does not scroll";
        // A word of the last row's face at its top shows and is judged; one
        // at its foot, under the grid's edge, waits on the scroll.
        EXPECT_FALSE(test::cutByTheScroll(rows[2], PegRect(10, 102, 80, 112)));
        EXPECT_TRUE(test::cutByTheScroll(rows[2], PegRect(10, 130, 80, 140)));
        EXPECT_TRUE(test::cutByTheScroll(rows[2], PegRect(10, 112, 80, 124))) << "cut through by the edge";
        EXPECT_FALSE(test::cutByTheScroll(rows[0], PegRect(10, 130, 80, 140))) << "no word of this row";
        EXPECT_FALSE(test::cutByTheScroll(cut, PegRect(10, 130, 80, 140))) << "cut by a panel that does not scroll";
    }

    // A dark see-through panel laid over a picture (a strip that darkens
    // what lies under it) leaves it showing, tinted; an opaque one hides it.
    TEST(UIMRXSayCheck, APictureUnderASeeThroughFillStillShowsAndUnderAnOpaqueOneIsHidden)
    {
        const std::pair<std::uint32_t, bool> overlays[] = { { 0x4C000000u, true }, { 0x00808080u, false } };
        for (const auto& [overlay, shows] : overlays) {
            test::CWordScreen screen(PegRect(0, 0, 39, 39));
            PegThing thing(PegRect(0, 0, 39, 39));
            PegBitmap* picture = screen.createBitmap(10, 10, false);
            ASSERT_NE(picture, nullptr);
            for (int y = 0; y < 10; ++y)
                std::fill(picture->row32(y), picture->row32(y) + 10, 0xFFFFFFu);
            for (int y = 3; y < 7; ++y)
                std::fill(picture->row32(y) + 3, picture->row32(y) + 7, 0x102030u);
            screen.invalidate(screen.screenRect());
            screen.beginDraw(&thing);
            screen.bitmap(PegPoint { 5, 5 }, picture, 0);
            screen.rectangle(PegRect(0, 0, 39, 39), PegColor(0, overlay, PegColor::fill), 0);
            screen.endDraw();
            const std::vector<test::SDrawnWords> drawn = screen.take();
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_GT(drawn[0].inkDrawn, 0);
            EXPECT_EQ(screen.inkShowing(drawn[0]) == drawn[0].inkDrawn, shows) << std::hex << overlay;
            EXPECT_EQ(screen.hidersOf(drawn[0], screen.takeMarks()).empty(), shows) << std::hex << overlay;
            screen.destroyBitmap(picture);
        }
    }

    // A disabled face is drawn greyed: its ink shows, in grey, and is
    // judged as shown.
    TEST(UIMRXSayCheck, AGreyedPictureShowsItsInk)
    {
        test::CWordScreen screen(PegRect(0, 0, 39, 29), L32Screen::Frames::single);
        PegThing widget(PegRect(0, 0, 39, 29));
        PegBitmap* picture = screen.createBitmap(20, 20, false);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                picture->row32(y)[x] = x >= 8 && x < 12 && y >= 6 && y < 14 ? 0x00102030u : 0x00E0E0E0u;
        for (const int effect : { 0, 3 }) {
            screen.invalidate(screen.screenRect());
            screen.beginDraw(&widget);
            screen.bitmap(PegPoint { 5, 5 }, picture, effect);
            screen.endDraw();
            const std::vector<test::SDrawnWords> drawn = screen.take();
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].inkDrawn, 32) << "effect " << effect;
            EXPECT_EQ(screen.inkShowing(drawn[0]), 32) << "effect " << effect;
        }
        screen.destroyBitmap(picture);
    }

    // A model that gives a drawing of its own (a pattern's picture),
    // whatever it holds.
    class CPicture : public UIF::IUIFBitmapProvider {
    public:
        PegBitmap* getBitmap() override { return nullptr; }
    };
    class CDrawingModel : public UIF::CUIFDefaultPresentationModel {
    public:
        explicit CDrawingModel(UIF::IUIFBitmapProvider* picture)
            : mPicture(picture)
        {
        }
        UIF::IUIFBitmapProvider* getBitmapProvider() override { return mPicture; }

    private:
        UIF::IUIFBitmapProvider* mPicture;
    };

    using UIMRXSayCheckTree = UIF::test::CUIFKitFixture;

    TEST_F(UIMRXSayCheckTree, AModelsDrawingShowsInsideAClickableOrWithinItUnderIt)
    {
        UIF::test::CHeld<CPicture> picture;
        UIF::test::CHeld<CDrawingModel> drawing(picture.get());
        // Each where the screen lays it.
        const auto at = [](PegThing* parent, int x, int y, int w, int h, UIF::CUIFPresentationModel* model) {
            auto* widget = new UIF::test::CTestWidget(0, 0, 0, 0, model);
            parent->addChild(widget, false);
            widget->setOuterRect(PegRect(x, y, x + w - 1, y + h - 1));
            return widget;
        };
        UIF::test::CTestWidget* page = at(root, 0, 0, 400, 200, nullptr);
        // The crumb showing a pattern, a back button of no face over it,
        // and a button far from it.
        at(page, 20, 14, 60, 43, drawing.get());
        UIF::test::CTestWidget* back = at(page, 14, 0, 70, 76, nullptr);
        UIF::test::CTestWidget* far = at(page, 300, 0, 60, 60, nullptr);
        // A button that holds the drawing; a small one over a large drawing.
        UIF::test::CTestWidget* holder = at(page, 100, 100, 60, 60, nullptr);
        at(holder, 105, 105, 40, 40, drawing.get());
        at(root, 0, 300, 400, 100, drawing.get());
        UIF::test::CTestWidget* small = at(root, 10, 310, 30, 30, nullptr);
        EXPECT_TRUE(test::drawnByAModel(back, back->outerRect()));
        EXPECT_FALSE(test::drawnByAModel(far, far->outerRect()));
        EXPECT_TRUE(test::drawnByAModel(holder, holder->outerRect()));
        EXPECT_FALSE(test::drawnByAModel(small, small->outerRect())) << "the view is no part of the button";
    }

} // namespace
} // namespace UIMRX
