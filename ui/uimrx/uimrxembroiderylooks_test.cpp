/*
 * Draws widgets with the generated embroidery looks on a test page and checks the pixels that
 * reach the screen. The archive gives the faces flat colours, so one probed pixel tells which face
 * was drawn, and a count of a colour tells whether a face or text appeared at all. Widgets are
 * placed at kX, kY, drawn, read back with at, count or others, and removed before the next takes
 * the same spot. The last test draws nothing and looks only at the key colour of a shared bitmap
 * provider.
 */
#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/uif/cuifvaluebutton.h"
#include "ui/testing/uimrxlookstestpage.h"

namespace UIMRX {
namespace {

    using namespace UIMRX::test;

    // The face colours repeat the tuples of archive() in hexadecimal, so (0, 100, 0) is 0x006400;
    // change both together.
    constexpr std::uint32_t kClose = 0x006400;
    constexpr std::uint32_t kClosePressed = 0x640000;
    constexpr std::uint32_t kBack = 0xE00000;
    constexpr std::uint32_t kAlert = 0x00C000;
    constexpr std::uint32_t kBreadcrumb = 0x787800;
    constexpr std::uint32_t kFolder = 0xFA7800;
    constexpr std::uint32_t kStatusBar = 0x5A7896;
    constexpr std::uint32_t kFeedDogAlternate = 0x009696;
    constexpr std::uint32_t kFeedDog = 0x960096;
    constexpr std::uint32_t kBanner = 0xFA0000;
    constexpr std::uint32_t kZoomIn = 0x0078FA;
    constexpr std::uint32_t kZoomInPressed = 0xFA0078;
    constexpr std::uint32_t kBar = 0x00A000;
    constexpr std::uint32_t kPatternDimmed = 0xC8C800;
    constexpr std::uint32_t kPatternDisabled = 0x005AB4;
    constexpr std::uint32_t kWheel = 0xB4005A;
    constexpr std::uint32_t kHandle = 0x5AB400;
    // This and kListText have no entry in the archive: they are colours expected from the looks
    // themselves, a fill and a text.
    constexpr std::uint32_t kGreyFill = 0xC0C0C0;
    constexpr std::uint32_t kListText = 0x3F3F3F;

    // The embroidery looks on the page; a face that the sewing or keyboard
    // looks tests draw too is the same image there.
    class UIMRXEmbroideryLooks : public CLooksPage {
    protected:
        // Each entry gives width, height and face colour. The status bar panel alone has a second
        // colour, a black border that the "black key" case expects not to be drawn.
        std::string archive() const override
        {
            return R"(
faces = {
    'BUTTONPANELCLOSENORMAL': (70, 70, (0, 100, 0)), 'BUTTONPANELCLOSEPRESSED': (70, 70, (100, 0, 0)),
    'BACK': (30, 20, (224, 0, 0)), 'I_SMALL_ALERT': (16, 16, (0, 192, 0)),
    'BUTTONPANELBREADCRUMBFOLLOW': (100, 50, (120, 120, 0)), 'BC_FOLDER': (20, 20, (250, 120, 0)),
    'ICONBREADCRUMBMOVEMOTIFNORMAL': (20, 20, (0, 0, 250)),
    'PANELSTATUSBARBACKGROUNDEMBONLY': (40, 40, (90, 120, 150), (0, 0, 0)),
    'ICONSTATUSBARFEEDDOGALTERNATE': (30, 30, (0, 150, 150)), 'ICONSTATUSBARFEEDDOGNORMAL': (30, 30, (150, 0, 150)),
    'ICONBANDEROLERIGHTALERT': (20, 10, (250, 0, 0)),
    'BUTTONSAAMAGNIFICATIONZOOMINDISABLED': (60, 60, (0, 120, 250)),
    'BUTTONSAAMAGNIFICATIONZOOMINPRESSED': (60, 60, (250, 0, 120)),
    'PROGRESSBARDISKSPACE': (200, 30, (0, 160, 0)),
    'BUTTONPATTERNEMBROIDERYDIMMED': (130, 130, (200, 200, 0)),
    'BUTTONPATTERNEMBROIDERYDISABLED': (130, 130, (0, 90, 180)),
    'COLORWHEELNORMAL': (300, 300, (180, 0, 90)), 'BUTTONIDIALOGSLIDERHANDLE': (20, 20, (90, 180, 0)),
}
)";
        }
        // The widget on the page, drawn.
        UIF::CUIFWidget* show(UIF::CUIFWidget* widget, std::int32_t look)
        {
            // The look goes on before the widget joins the page, and the whole root is marked
            // dirty and flushed at once, so the pixels can be read as soon as this returns.
            onKit([&] {
                applyLook(widget, look);
                page->addChild(widget, false);
                UIF::CUIFWidget::addDirtyRect(host->root()->clipRect());
                UIF::CUIFWidget::flushDirtyRect();
            });
            return widget;
        }
        void pageColour(std::uint32_t colour)
        {
            // Changes the fill without redrawing, so call it before placing the widget that is to
            // be seen over it.
            onKit([&] { page->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(colour); });
        }
        // The pixels of the widget's rectangle in none of the colours.
        long others(int width, int height, const std::set<std::uint32_t>& colours)
        {
            long n = 0;
            // The mask keeps the 24 colour bits, so that pixels compare equal to the constants
            // above; each pixel outside the set adds one.
            onKit([&] {
                for (int y = kY; y < kY + height; ++y)
                    for (int x = kX; x < kX + width; ++x)
                        n += colours.count(host->screen()->getPixel(x, y) & 0xFFFFFFu) == 0;
            });
            return n;
        }
    };

    // How many pixels of a colour the widget shows, at least and at most.
    struct SInk {
        std::uint32_t colour;
        // Both bounds are inclusive: 0, 0 says that the colour must not appear at all.
        long least, most;
        const char* what;
    };
    // Stands for no upper limit: the largest widget here has 308 * 308 = 94864 pixels.
    constexpr long kMany = 1L << 30;

    // One row of the table: the widget to place, the state to put it in and the pixels to expect.
    // The members from inks on have defaults, so a row can end after its probes.
    struct SCase {
        const char* what;
        std::int32_t look;
        int width, height;
        SState state;
        bool button;
        std::vector<SProbe> probes;
        std::vector<SInk> inks = {};
        // The model's first text or, with second, its second text.
        const char* text = nullptr;
        // Chooses CTextModel instead of CLabelModel; without a text it has no effect.
        bool second = false;
    };

    TEST_F(UIMRXEmbroideryLooks, EachStateShowsItsFace)
    {
        // The flags go by position: enabled, selected, active, held. Those left out keep the
        // defaults of SState.
        const SState normal, disabled { false }, selected { true, true }, active { true, false, true },
            held { true, false, false, true };
        // Probes are offsets from the widget's top left corner. A face smaller than its widget is
        // centred unless the look shifts it: the 40 pixel status bar face in the 60 pixel black
        // key starts at (60 - 40) / 2 = 10, so the probe at 10, 10 hits the corner of its border
        // and must find the page.
        const std::vector<SCase> cases = {
            { "close, normal", styleEby432, 66, 69, normal, true, { { 33, 34, kClose, "BUTTONPANELCLOSENORMAL" } } },
            { "close, held", styleEby432, 66, 69, held, true,
                { { 33, 34, kClosePressed, "BUTTONPANELCLOSEPRESSED" } } },
            // BACK across the top takes its 20 rows off the alert's area.
            { "close, active", styleEby432, 66, 69, active, true,
                { { 33, 10, kBack, "BACK at the top" }, { 33, 46, kAlert, "I_SMALL_ALERT centred below it" },
                    { 5, 60, kPage, "no close face" } } },
            { "breadcrumb, selected", styleEby148, 60, 43, selected, true,
                { { 30, 21, kFolder, "BC_FOLDER centred" } }, { { kBreadcrumb, 0, 0, "no breadcrumb face" } } },
            { "black key", styleEby188, 60, 60, normal, false,
                { { 30, 30, kStatusBar, "body" }, { 10, 10, kPage, "the black border not drawn" } } },
            { "feed dog, normal", styleEby287, 70, 35, normal, true,
                { { 31, 17, kFeedDogAlternate, "ICONSTATUSBARFEEDDOGALTERNATE 4 left of the centre" } }, {}, "WW" },
            { "feed dog, selected", styleEby287, 70, 35, selected, true,
                { { 31, 17, kFeedDog, "ICONSTATUSBARFEEDDOGNORMAL" },
                    { 60, 6, kBanner, "the alert banner at the top right" } },
                {}, "WW" },
            { "zoom in panel, normal", styleEby195, 65, 70, normal, false,
                { { 32, 35, kZoomIn, "the disabled face" } }, { { kZoomInPressed, 0, 0, "face 6 never drawn" } } },
            { "zoom in panel, disabled", styleEby195, 65, 70, disabled, false,
                { { 32, 35, kZoomIn, "the disabled face in its own colours" } },
                { { kZoomInPressed, 0, 0, "face 6 never drawn" } } },
            { "list item, disabled", styleEby164, 130, 130, disabled, true,
                { { 65, 65, kPatternDisabled, "BUTTONPATTERNEMBROIDERYDISABLED, not greyed" } },
                { { kListText, 4, kMany, "\"ABC\" as on face 0" } }, "ABC", true },
            { "colour wheel", styleEby267, 308, 308, normal, false, { { 154, 154, kWheel, "the wheel face" } },
                { { kHandle, 0, 0, "face 8 is never the current face" } } },
        };
        for (const SCase& c : cases) {
            // Adds the row's name to each failure message, since all rows share the same checks.
            SCOPED_TRACE(c.what);
            UIF::CUIFDefaultPresentationModel* model = nullptr;
            if (c.text != nullptr && c.second)
                model = new CTextModel(c.text);
            else if (c.text != nullptr)
                model = new CLabelModel(c.text);
            UIF::CUIFWidget* widget = place(c.look, c.width, c.height, &c.state, model, c.button);
            for (const SProbe& p : c.probes)
                EXPECT_EQ(at(kX + p.dx, kY + p.dy), p.colour) << p.what << " at " << p.dx << ", " << p.dy;
            for (const SInk& ink : c.inks) {
                // Counts over the whole widget, so a bound of zero rules the colour out everywhere
                // in it, not just at the probes.
                const long n = count(0, 0, c.width, c.height, ink.colour);
                EXPECT_GE(n, ink.least) << ink.what;
                EXPECT_LE(n, ink.most) << ink.what;
            }
            // Both feed dog rows carry the text "WW". With the page, white, the two faces and the
            // banner allowed, a pixel of any other colour would be text that should not show.
            if (c.look == styleEby287) {
                EXPECT_EQ(others(c.width, c.height, { kPage, kWhite, kFeedDogAlternate, kFeedDog, kBanner }), 0)
                    << "the literal and the model's text are never drawn";
            }
            // The next row uses the same place, so this widget has to go first.
            remove(widget);
        }
        // Selected, the close button writes a face of border 1 alone.
        UIF::CUIFWidget* widget = place(styleEby432, 66, 69, &selected);
        // All 66 * 69 = 4554 pixels must still be the page's.
        EXPECT_EQ(count(0, 0, 66, 69, kPage), 66 * 69) << "the parent's pixels only";
        remove(widget);
        // The table covers the wheel's normal state; this loop adds the selected and the active
        // one.
        for (const SState& state : { selected, active }) {
            widget = place(styleEby267, 308, 308, &state, nullptr, false);
            EXPECT_EQ(count(0, 0, 308, 308, kHandle), 0) << "face 8 is never the current face";
            remove(widget);
        }
    }

    TEST_F(UIMRXEmbroideryLooks, AFillWithAlphaShadesTheWhiteBelow)
    {
        // Over white, each channel of the result shows directly how much of 255 the fill lets
        // through.
        pageColour(kWhite);
        // The levels are what remains of white: 127 is about half of 255, 76 about 30 per cent.
        for (const auto& [look, level] : std::vector<std::pair<std::int32_t, int>> { { styleEby073, 127 },
                 { styleEby096, 76 } }) {
            SCOPED_TRACE(getLookName(look));
            SState normal;
            UIF::CUIFWidget* widget = place(look, 72, 300, &normal, nullptr, false);
            // The middle of the 72 by 300 widget, away from any edge.
            const std::uint32_t shown = at(kX + 36, kY + 150);
            // Red, green and blue in turn. Each must reach the same level, so the shade has to be
            // a neutral grey; the tolerance of 1 allows for rounding in the blend.
            for (int shift : { 16, 8, 0 }) {
                const int channel = static_cast<int>((shown >> shift) & 0xFF);
                EXPECT_NEAR(channel, level, 1) << std::hex << shown;
            }
            remove(widget);
        }
        // Reached even after a failed level, because EXPECT_NEAR does not end the test.
        pageColour(kPage);
    }

    TEST_F(UIMRXEmbroideryLooks, TheEnduranceValueButtonRaisedThenThreeDimensional)
    {
        // Selected: a select button at the model's value.
        auto button = [this](bool selected) {
            auto* widget = new UIF::CUIFValueButton(kX, kY, 158, 64, new UIF::CUIFDefaultValueModel());
            // Fixing the button to the value its model holds at this moment makes the two equal,
            // whatever the model starts with.
            if (selected)
                widget->setFixedValue(widget->getValueModel()->getValue());
            return show(widget, styleEby084);
        };
        // The first and last columns with text ink.
        auto ink = [this] {
            // Scans columns 4 to 153 and rows 4 to 59, leaving out a rim of 4 pixels so that the
            // frame is not taken for text. Without any ink both ends stay -1.
            int first = -1, last = -1;
            for (int x = 4; x < 154; ++x)
                if (count(x, 4, 1, 56, kBlack) > 0) {
                    last = x;
                    first = first < 0 ? x : first;
                }
            return std::pair { first, last };
        };
        UIF::CUIFWidget* widget = button(false);
        EXPECT_EQ(at(kX + 10, kY), kWhite) << "white top edge";
        EXPECT_EQ(at(kX + 157, kY + 32), kOutlineGrey) << "dark grey right edge";
        EXPECT_EQ(at(kX, kY), kPage) << "cut corner";
        EXPECT_EQ(at(kX + 10, kY + 10), kGreyFill);
        // Taken over the whole button, while the bold text below is counted inside the rim only,
        // so the larger count there cannot come from the frame.
        const long normalInk = count(0, 0, 158, 64, kBlack);
        EXPECT_GT(normalInk, 10) << "the text";
        const auto [first, last] = ink();
        // Compares the left margin with the right one in a button whose last column is 157: ink
        // from 40 to 118 gives 40 and 39, which passes.
        EXPECT_NEAR(first, 157 - last, 2) << "the text centred";
        remove(widget);
        widget = button(true);
        EXPECT_EQ(at(kX + 20, kY + 32), kCyanShown) << "(128, 255, 255) drawn as the colour type's cyan";
        EXPECT_NE(at(kX + 10, kY), kWhite) << "not the raised frame";
        EXPECT_GT(count(4, 4, 150, 56, kBlack), normalInk) << "the bold text";
        remove(widget);
    }

    TEST_F(UIMRXEmbroideryLooks, TheFreeSpaceBarDrawsFace2sBarAndFace0sTexts)
    {
        UIF::CUIFBarGraph* graph = nullptr;
        onKit([&] {
            // Built here and not through show(), which draws straight after applying the look; the
            // bitmap fill, range and value have to be in place before the first drawing.
            graph = new UIF::CUIFBarGraph(kX, kY, 98, 28);
            applyLook(graph, styleEby168);
            graph->setBitmapFill(true);
            graph->getValueModel()->setMin(0.0F);
            graph->getValueModel()->setMax(100.0F);
            // Half of the range from 0 to 100, so the bar should cover about 49 of the 98 columns:
            // the probe at 24 lies in it, the one at 74 beyond it.
            graph->getValueModel()->setValue(50.0F);
            page->addChild(graph, false);
            UIF::CUIFWidget::addDirtyRect(host->root()->clipRect());
            UIF::CUIFWidget::flushDirtyRect();
        });
        EXPECT_EQ(at(kX + 24, kY + 14), kBar) << "the bar over the left half";
        EXPECT_NE(at(kX + 74, kY + 14), kBar);
        EXPECT_EQ(count(0, 0, 98, 28, kWhite), 0) << "face 2's white value is never drawn";
        // Columns 48 to 97, since 98 - 50 = 48; the sign itself is looked for in the 12 columns
        // just before them.
        EXPECT_EQ(count(48, 0, 50, 28, kBlack), 0) << "the per cent sign ends 50 left of the right edge";
        EXPECT_GT(count(36, 0, 12, 28, kBlack), 3) << "the per cent sign";
        remove(graph);
    }

    TEST_F(UIMRXEmbroideryLooks, AnEmbroideryAndASewingLookShareTheProviderOfAName)
    {
        // The advice window keys the fabric button white, the embroidery black.
        onKit([] {
            // Neither button joins the page. Applying a look is enough to set the key colour, so
            // no drawing is needed.
            UIF::CUIFActionButton advice(0, 0, 195, 100, new UIF::CUIFDefaultPresentationModel());
            UIF::CUIFActionButton embroidery(0, 0, 195, 100, new UIF::CUIFDefaultPresentationModel());
            // The provider is found by the bitmap's name and carries the key colour itself, so a
            // look applied to one button changes the key for the other as well.
            auto* shared = UIF::CUIFLoadableBitmapProvider::getByName("BUTTONPANELSOLVARONORMAL");
            applyLook(&advice, styleAdviceFabricButton);
            EXPECT_EQ(keyOf(shared), kWhite);
            applyLook(&embroidery, styleEby436);
            EXPECT_EQ(keyOf(shared), kBlack);
            EXPECT_EQ(advice.findVisualAspect(0)->findBackgroundBitmap()->getProvider(),
                embroidery.findVisualAspect(0)->findBackgroundBitmap()->getProvider())
                << "one provider for both looks";
            // Going back to the first look shows that the key follows the latest call and does not
            // stay with the second look.
            applyLook(&advice, styleAdviceFabricButton);
            EXPECT_EQ(keyOf(shared), kWhite) << "the look applied last";
        });
    }

} // namespace
} // namespace UIMRX
