#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "ui/testing/uimrxlookstestpage.h"
#include "ui/uimrx/uimrxpatterntypeicons.h"

namespace UIMRX {
namespace {

    using namespace UIMRX::test;

    class UIMRXSewingLooks : public CLooksPage {
    protected:
        std::string archive() const override
        {
            // Each entry gives width, height and body colour; (0, 200, 0) reads back from the
            // screen as 0x00C800. A fourth element sets the border colour, as in the black one
            // that the "key black" case expects to vanish. Images that one case has to tell apart
            // need different body colours. BUTTONPANELCONFIRMATIONBIGNORMAL has to stay out of
            // this table, because a test below relies on its absence.
            return R"(
faces = {
    'BUTTONPANELSEARCHNORMAL': (40, 40, (0, 200, 0)), 'BUTTONPANELSEARCHPRESSED': (40, 40, (200, 0, 200)),
    'BUTTONPANELCLOSENORMAL': (70, 70, (0, 100, 0)), 'BUTTONPANELCLOSEPRESSED': (70, 70, (100, 0, 0)),
    'BUTTONPATTERNFOLDERNORMAL': (70, 70, (0, 150, 150)), 'MODELPICTURE': (20, 20, (200, 100, 0)),
    'HOURGLASS_SMALL': (40, 40, (90, 120, 150)),
    'BUTTONPANELSOURCEUSBNORMAL': (70, 70, (200, 200, 0)), 'BUTTONPANELSOURCEUSBPRESSED': (70, 70, (0, 0, 200)),
    'ICONSAASTARTDRAWING': (30, 30, (250, 0, 0)),
    'BUTTONIDIALOGREGULARNORMAL': (70, 70, (200, 200, 200)), 'BUTTONIDIALOGREGULARSEL': (70, 70, (0, 160, 0)),
    'BUTTONIDIALOGREGULARPRESSED': (70, 70, (0, 0, 160)), 'BUTTONIDIALOGREGULARDISABLED': (70, 70, (90, 90, 90)),
    'ICON_06_002_01NORMAL': (30, 30, (220, 220, 0)), 'ICON_06_002_01DISABLED': (30, 30, (120, 120, 0)),
    'MIRRORLEFT-RIGHT': (30, 30, (0, 220, 220)),
    'ICON_06_006_01NORMAL': (20, 20, (220, 0, 0)), 'ICON_06_012_01DISABLED': (20, 20, (120, 0, 0)),
    'ICONSTATUSBARICONSBOBBINALTERNATE03': (30, 30, (150, 0, 150)), 'LOWER_THREAD': (30, 30, (0, 150, 0)),
    'BUTTONPANELBREADCRUMBFOLLOW': (100, 50, (120, 120, 0)), 'ICONBREADCRUMBFOLDERNORMAL': (20, 20, (0, 0, 250)),
    'BC_FOLDER': (20, 20, (250, 120, 0)),
    'ICON_12_015_01NORMAL': (30, 30, (0, 120, 250)), 'ICON_12_015_01DISABLED': (30, 30, (250, 120, 0)),
    'PANELIDIALOGNORMAL': (350, 480, (40, 40, 40)), 'PROGRESSBARDISKSPACE': (200, 30, (0, 160, 0)),
}
faces['ICONSTATUSBARBOBBINNORMAL'] = (40, 40, (90, 120, 150), (0, 0, 0))
)";
        }
    };

    // One widget to draw, with its look, size and state, and the pixels that prove which face was
    // used.
    struct SCase {
        const char* what;
        std::int32_t look;
        int width, height;
        SState state;
        // Offsets are from the widget's top-left corner, not from the page's; the loop adds kX and
        // kY.
        std::vector<SProbe> probes;
    };

    TEST_F(UIMRXSewingLooks, EachStateShowsItsFace)
    {
        // The initialisers run enabled, selected, active, held, so { true, false, false, true } is
        // an enabled widget being held and { false, true } a disabled one that is still selected.
        const SState normal, disabled { false }, selected { true, true }, held { true, false, false, true },
            active { true, false, true }, selectedHeld { true, true, false, true }, selectedDisabled { false, true };
        // The rows fix how a state picks its face: 0 is normal, 1 disabled, 2 selected, 6 held.
        // Without face 6, holding falls back to face 2. With all four defined, held wins over
        // selected, and selected together with disabled gives a grey copy of face 2, not face 1. A
        // disabled look that has no face 1 shows face 0 in grey, whereas a face 1 of its own is
        // drawn in full colour.
        const std::vector<SCase> cases = {
            // Icon-only faces 0 and 2, 40 x 40 centred in 60 x 60: body from 12 to 47.
            { "faces 0 and 2, held", BUTTONPANELSEARCH, 60, 60, held,
                { { 30, 30, 0xC800C8, "the pressed image while held" }, { 10, 10, kPage, "keyed border" } } },
            { "faces 0 and 2, released", BUTTONPANELSEARCH, 60, 60, normal, { { 30, 30, 0x00C800, "normal" } } },
            { "face 6, held", BUTTONPANELCLOSE, 70, 70, held, { { 35, 35, 0x640000, "the pressed face" } } },
            { "face 1 with a background only", BUTTONPATTERNFOLDER, 70, 70, disabled,
                { { 10, 50, 0x009696, "face 1's background in full colour" } } },
            { "face 0 only, disabled", HOURGLASS_SMALL, 60, 60, disabled,
                { { 30, 30, 0xBBBBBB, "the body in grey" }, { 11, 11, kPage, "no fill" } } },
            { "\"Normal\", normal", look_Normal, 120, 40, normal,
                { { 10, 0, kWhite, "white top edge" }, { 119, 20, kOutlineGrey, "grey right edge" },
                    { 0, 0, kPage, "cut corner" }, { 10, 20, kPage, "no fill" } } },
            { "\"Normal\", selected", look_Normal, 120, 40, selected,
                { { 10, 20, kCyanShown, "(128, 255, 255) drawn as the colour type's cyan" } } },
            { "\"Normal\", held", look_Normal, 120, 40, held, { { 10, 20, kHeld, "the held fill" } } },
            { "\"Normal\", disabled", look_Normal, 120, 40, disabled,
                { { 10, 0, kOutlineGrey, "grey top edge" }, { 119, 20, kOutlineGrey, "grey right edge" },
                    { 10, 20, kPage, "no fill" } } },
            { "symbol outside while enabled", ICONSAASTARTDRAWING, 60, 60, normal,
                { { 30, 30, kPage, "nothing inside" } } },
            { "symbol centred while disabled", ICONSAASTARTDRAWING, 60, 60, disabled,
                { { 30, 30, 0xFA0000, "face 1's own icon, in colour" } } },
            { "icon kept on the selected face", BUTTONIDIALOGREGULAR_with_ICON_06_002_01_no2, 70, 70, selected,
                { { 35, 35, 0xDCDC00, "ICON_06_002_01NORMAL" }, { 8, 8, 0x00A000, "on SEL" } } },
            { "held: the mirror icon", BUTTONIDIALOGREGULAR_with_ICON_06_002_01_no2, 70, 70, selectedHeld,
                { { 35, 35, 0x00DCDC, "MIRRORLEFT-RIGHT" }, { 8, 8, 0x0000A0, "on PRESSED" } } },
            { "faces 0, 1, 2, 6: held", BUTTONIDIALOGREGULAR_with_ICON_06_003_01_no2, 70, 70, selectedHeld,
                { { 8, 8, 0x0000A0, "face 6" } } },
            { "faces 0, 1, 2, 6: selected", BUTTONIDIALOGREGULAR_with_ICON_06_003_01_no2, 70, 70, selected,
                { { 8, 8, 0x00A000, "face 2" } } },
            { "faces 0, 1, 2, 6: disabled", BUTTONIDIALOGREGULAR_with_ICON_06_003_01_no2, 70, 70, disabled,
                { { 8, 8, 0x5A5A5A, "face 1 in colour" } } },
            { "faces 0, 1, 2, 6: selected and disabled", BUTTONIDIALOGREGULAR_with_ICON_06_003_01_no2, 70, 70,
                selectedDisabled, { { 8, 8, grey(0x00A000), "the grey copy of face 2" } } },
            { "key black", ICONSTATUSBARBOBBIN, 60, 60, normal,
                { { 30, 30, 0x5A7896, "body" }, { 10, 10, kPage, "the black border keyed out" } } },
            { "active: the lower thread at the top", ICONSTATUSBARICONSBOBBIN, 60, 60, active,
                { { 30, 10, 0x009600, "LOWER_THREAD centred at the top" }, { 5, 5, kPage, "its border" } } },
            { "not active: its own image at the top left", ICONSTATUSBARICONSBOBBIN, 60, 60, normal,
                { { 10, 10, 0x960096, "own image" }, { 45, 10, kPage, "nothing right of it" } } },
            { "breadcrumb, normal", BUTTONPANELBREADCRUMBFOLLOW_with_ICONBREADCRUMBFOLDER, 100, 50, normal,
                { { 8 + 10, 25, 0x0000FA, "symbol 8 from the left" }, { 50, 25, 0x787800, "background" } } },
            { "breadcrumb, selected", BUTTONPANELBREADCRUMBFOLLOW_with_ICONBREADCRUMBFOLDER, 100, 50, selected,
                { { 50, 25, 0xFA7800, "BC_FOLDER centred" }, { 18, 25, kPage, "no symbol, no background" } } },
            { "consuming background, disabled", BUTTONIDIALOGREGULAR_with_ICON_12_015_01, 70, 70, disabled,
                { { 62, 62, 0xFA7800, "ICON_12_015_01DISABLED on the bottom-right corner" },
                    { 35, 35, 0x5A5A5A, "face 1's background" } } },
        };
        for (const SCase& c : cases) {
            // All cases share one test body, so the trace is what ties a failed probe to its row.
            SCOPED_TRACE(c.what);
            UIF::CUIFWidget* widget = place(c.look, c.width, c.height, &c.state);
            // EXPECT rather than ASSERT lets the remaining probes report too, and lets remove
            // below run after a mismatch.
            for (const SProbe& p : c.probes)
                EXPECT_EQ(at(kX + p.dx, kY + p.dy), p.colour) << p.what << " at " << p.dx << ", " << p.dy;
            // Every case stands at the same position, so the old widget has to go before the next
            // is placed, or its pixels could answer the next probes.
            remove(widget);
        }
    }

    TEST_F(UIMRXSewingLooks, AWidgetWithoutModelIsInFace0)
    {
        // The framework draws no widget without a presentation model; the
        // face it stands in is face 0, whatever its look defines.
        onKit([] {
            UIF::test::CTestWidget button(0, 0, 70, 70);
            applyLook(&button, BUTTONPANELSOURCEUSB);
            // A failed ASSERT returns from this lambda only, not from the test function; nothing
            // follows the onKit call, so the difference does no harm here.
            ASSERT_EQ(button.getPresentationModel(), nullptr);
            // Face 2 has to exist, otherwise finding face 0 current would not show that a choice
            // was made.
            ASSERT_NE(button.findVisualAspect(2), nullptr);
            UIF::CUIFVisualAspect* face = button.getCurrentVisualAspect();
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face, button.findVisualAspect(0));
            // The cast yields null for a provider of another kind, which the next line turns into
            // a failure before the name is read.
            auto* image = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(face->findBackgroundBitmap()->getProvider());
            ASSERT_NE(image, nullptr);
            // Face 0 of this look holds the pressed image, not the normal one. The pointer
            // comparison above checks the face number, this one the image the look gave it.
            EXPECT_EQ(image->getName(), "BUTTONPANELSOURCEUSBPRESSED");
        });
    }

    TEST_F(UIMRXSewingLooks, ATextOfColourNoneIsNeverDrawn)
    {
        // "x" right of the icon on faces 0 and 1 (black); colour none on 2 and 6.
        for (const auto& [state, drawn] :
            std::vector<std::pair<SState, bool>> { { SState {}, true }, { SState { false }, true },
                { SState { true, true }, false }, { SState { true, false, false, true }, false } }) {
            // The states lead to faces 0, 1, 2 and 6 in this order; the trace spells out the flags
            // because the loop has no name for each.
            SCOPED_TRACE(::testing::Message()
                << "enabled " << state.enabled << " selected " << state.selected << " held " << state.held);
            UIF::CUIFWidget* widget = place(BUTTONIDIALOGREGULAR_with_ICON_06_006_01, 70, 70, &state);
            // count takes an area relative to the widget, as x, y, width and height: here columns
            // 40 to 67 and rows 2 to 67. That leaves out the outermost two pixels, where an
            // image's border could add dark pixels of its own.
            const long black = count(40, 2, 28, 66, kBlack);
            if (drawn)
                EXPECT_GT(black, 3);
            else
                EXPECT_EQ(black, 0);
            // The second widget takes the same place, so the one with the literal text must be
            // gone before the model's text is counted.
            remove(widget);
            // Nor when the model supplies the string.
            widget = place(BUTTONIDIALOGREGULAR_with_ICON_06_006_01, 70, 70, &state, new CLabelModel("WW"));
            // The area starts 10 columns further left than before, at 30, to take in the wider
            // "WW". Its ink must exceed that of the literal "x", which shows that the string was
            // replaced and not merely drawn.
            const long model = count(30, 2, 38, 66, kBlack);
            if (drawn)
                EXPECT_GT(model, black) << "the model's string in place of the literal";
            else
                EXPECT_EQ(model, 0) << "the model's string in colour none";
            remove(widget);
        }
    }

    TEST_F(UIMRXSewingLooks, TheModelPictureTakesTheIconPlace)
    {
        SState normal;
        auto* model = new CPictureModel();
        UIF::CUIFWidget* widget = place(BUTTONPATTERNFOLDER, 70, 70, &normal, model);
        // A 20 x 20 picture centred in 70 columns and starting 20 from the top covers columns 25
        // to 44 and rows 20 to 39, so (35, 30) lies inside it. The probe at row 60 below lies
        // under the picture and must show the folder background.
        EXPECT_EQ(at(kX + 35, kY + 30), 0xC86400u) << "the picture in colour, 20 from the top";
        EXPECT_EQ(at(kX + 35, kY + 60), 0x009696u);
        remove(widget);
        SState off { false };
        // The second widget gets a picture model of its own; the first model was handed to the
        // widget just removed and is not used again.
        widget = place(BUTTONPATTERNFOLDER, 70, 70, &off, new CPictureModel());
        EXPECT_EQ(at(kX + 35, kY + 30), grey(0xC86400)) << "the picture in grey";
        EXPECT_EQ(at(kX + 10, kY + 50), 0x009696u) << "face 1's background in full colour";
        remove(widget);
    }

    TEST_F(UIMRXSewingLooks, ThePreloadingPanelDrawsNothingYetDecodesItsImage)
    {
        // This has to come before the look is applied: the final check that the image is loaded
        // proves something only if it was not loaded at the start. It also shows that looking up a
        // provider by name does not decode its image.
        onKit([] { EXPECT_FALSE(UIF::CUIFLoadableBitmapProvider::getByName("PANELIDIALOGNORMAL")->isLoaded()); });
        SState normal;
        UIF::CUIFWidget* widget = nullptr;
        onKit([&] {
            // The panel is built by hand at the page's origin and in the image's full size of 350
            // x 480, so any drawing of the image would fall within the area counted below.
            widget = new UIF::CUIFPanel(0, 0, 350, 480, new UIF::CUIFDefaultPresentationModel());
            applyLook(widget, PANELIDIALOG_no3);
            page->addChild(widget, false);
            // Marking the whole root area dirty and flushing at once makes the drawing finish
            // before the pixels are read.
            UIF::CUIFWidget::addDirtyRect(host->root()->clipRect());
            UIF::CUIFWidget::flushDirtyRect();
        });
        (void)normal;
        long own = 0;
        onKit([&] {
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 350; ++x)
                    own += (host->screen()->getPixel(x, y) & 0xFFFFFFu) != kPage;
        });
        EXPECT_EQ(own, 0) << "neither the note nor the image";
        // Nothing was drawn, yet the image is decoded by now: this is the preloading that the
        // panel is there for.
        onKit([] { EXPECT_TRUE(UIF::CUIFLoadableBitmapProvider::getByName("PANELIDIALOGNORMAL")->isLoaded()); });
        remove(widget);
    }


    TEST_F(UIMRXSewingLooks, PatternTypeIconsAreTheSharedProvidersKeyedWhite)
    {
        onKit([] {
            const char* const names[]
                = { "ICON_12_015_01NORMAL", "ICON_06_014_02NORMAL", "ICON_06_014_03NORMAL", "ICON_06_042_01NORMAL" };
            // names and types follow the order of kPatternTypeIcons. The loop runs to that table's
            // size, so an icon added there needs an entry in both arrays.
            const std::int32_t types[] = { 31, 35, 32, 44 };
            for (std::size_t i = 0; i < kPatternTypeIcons.size(); ++i) {
                SCOPED_TRACE(names[i]);
                UIF::CUIFLoadableBitmapProvider* shared = UIF::CUIFLoadableBitmapProvider::getByName(names[i]);
                // Setting the key to black first makes the white found below the work of
                // provider(), not a value left over from earlier.
                shared->setTransparentColor(0, 0, 0);
                UIF::CUIFLoadableBitmapProvider* provider = kPatternTypeIcons[i].provider();
                EXPECT_EQ(provider, shared);
                // A second call must not create another provider, since a change of key on one
                // would then miss the other.
                EXPECT_EQ(kPatternTypeIcons[i].provider(), provider) << "the same provider again";
                EXPECT_TRUE(provider->appliesTransparentColor());
                EXPECT_EQ(keyOf(provider), kWhite);
                EXPECT_EQ(kPatternTypeIcons[i].patternType, types[i]);
            }
        });
    }

    TEST_F(UIMRXSewingLooks, TheLookAppliedLastDecidesTheKeyOfASharedName)
    {
        // The keyboard key keys its disabled face black, the sewing buttons white.
        onKit([] {
            UIF::CUIFActionButton sewing(0, 0, 70, 70, new UIF::CUIFDefaultPresentationModel());
            UIF::CUIFActionButton key(0, 0, 70, 70, new UIF::CUIFDefaultPresentationModel());
            // Holding the provider by name allows its key to be read after each applyLook without
            // going through either button.
            auto* shared = UIF::CUIFLoadableBitmapProvider::getByName("BUTTONIDIALOGREGULARDISABLED");
            // The transparent colour belongs to the provider, so this call changes it for everyone
            // who uses the image. The sequence black, white, black shows that the latest applyLook
            // decides, whichever button it was for.
            applyLook(&key, styleKeyboardKey, "A");
            EXPECT_EQ(keyOf(shared), kBlack);
            applyLook(&sewing, BUTTONIDIALOGREGULAR_with_ICON_06_001_01);
            EXPECT_EQ(keyOf(shared), kWhite);
            // The image sits on face 0 of one look and face 1 of the other; the common name, not
            // the face number, makes them share.
            EXPECT_EQ(sewing.findVisualAspect(0)->findBackgroundBitmap()->getProvider(),
                key.findVisualAspect(1)->findBackgroundBitmap()->getProvider())
                << "one provider for both looks";
            // The same look is applied to the same button again, with another label, and still has
            // to set the key anew; skipping it as already applied would leave white.
            applyLook(&key, styleKeyboardKey, "B");
            EXPECT_EQ(keyOf(shared), kBlack);
        });
    }

    TEST_F(UIMRXSewingLooks, BarGraphsDrawFromFace0AndFace2)
    {
        // Puts a bar graph with a range of 0 to 100 on the page, draws it at once and returns it;
        // the caller has to remove it before the next graph is placed.
        auto bar = [this](std::int32_t look, int width, int height, bool pictures, bool active) {
            UIF::CUIFBarGraph* graph = nullptr;
            onKit([&] {
                const auto w = static_cast<std::int16_t>(width);
                const auto h = static_cast<std::int16_t>(height);
                // The active variant brings a model of its own, while the other relies on the one
                // the graph has by default; the range and value are set through getValueModel in
                // both.
                graph = active ? new UIF::CUIFBarGraph(kX, kY, w, h, new CActiveValueModel())
                               : new UIF::CUIFBarGraph(kX, kY, w, h);
                applyLook(graph, look);
                graph->setBitmapFill(pictures);
                graph->getValueModel()->setMin(0.0F);
                graph->getValueModel()->setMax(100.0F);
                // The value is 50 for every graph but the yellow ellipse without pictures, which
                // gets 100. With 50 a bar ends in the middle, so one probe on either side tells
                // filled from empty.
                graph->getValueModel()->setValue(pictures || look != styleFrame8YellowEllipse ? 50.0F : 100.0F);
                page->addChild(graph, false);
                UIF::CUIFWidget::addDirtyRect(host->root()->clipRect());
                UIF::CUIFWidget::flushDirtyRect();
            });
            return graph;
        };
        {
            SCOPED_TRACE("free space in bitmap fill");
            UIF::CUIFWidget* graph = bar(PROGRESSBARDISKSPACE, 200, 30, true, false);
            // At 50 of 100 the filled part of a 200 wide graph ends near column 100; column 50 is
            // inside it and column 150 is not.
            EXPECT_EQ(at(kX + 50, kY + 15), 0x00A000u) << "the bar over the left half";
            EXPECT_NE(at(kX + 150, kY + 15), 0x00A000u);
            EXPECT_EQ(count(0, 0, 200, 30, kWhite), 0) << "face 2's white value is never drawn";
            // These three areas locate the text from right to left: nothing from column 150 on,
            // the sign in 138 to 149 and the value in 100 to 132. Columns 133 to 137 are left
            // unchecked, because the gap between the two depends on the font.
            EXPECT_EQ(count(150, 0, 50, 30, kBlack), 0) << "the per cent sign ends 50 left of the right edge";
            EXPECT_GT(count(138, 0, 12, 30, kBlack), 3) << "the per cent sign";
            EXPECT_GT(count(100, 0, 33, 30, kBlack), 3) << "the value left of it";
            remove(graph);
        }
        {
            SCOPED_TRACE("yellow ellipse");
            UIF::CUIFWidget* graph = bar(styleFrame8YellowEllipse, 100, 40, false, false);
            // Row 20 is half the height, where the ellipse reaches the widget's left edge, so
            // columns 0 and 1 show the thickness of its line.
            EXPECT_EQ(at(kX, kY + 20), 0xFFFF00u);
            EXPECT_EQ(at(kX + 1, kY + 20), 0xFFFF00u) << "a line of two pixels";
            EXPECT_EQ(at(kX + 50, kY + 20), kPage) << "no fill";
            EXPECT_EQ(count(0, 0, 100, 40, kBlack), 0) << "face 2's text is never drawn";
            remove(graph);
        }
        {
            SCOPED_TRACE("white bar");
            UIF::CUIFWidget* graph = bar(styleFrame2BarWhiteActiveBlack, 100, 20, false, false);
            // Half of 100 columns is filled, so column 25 lies in the bar and column 75 beyond it.
            // The same two points are read again for the active graph, where only the second may
            // change.
            EXPECT_EQ(at(kX + 25, kY + 10), kWhite);
            EXPECT_EQ(at(kX + 75, kY + 10), kPage) << "no background while not active";
            remove(graph);
            graph = bar(styleFrame2BarWhiteActiveBlack, 100, 20, false, true);
            EXPECT_EQ(at(kX + 25, kY + 10), kWhite) << "the bar while active";
            EXPECT_EQ(at(kX + 75, kY + 10), kBlack) << "a black background while active";
            remove(graph);
        }
    }

    TEST_F(UIMRXSewingLooks, AConsumingLabelPlacesTheValueBesideIt)
    {
        // The black columns of a 150 x 30 widget of the look with the model's text.
        auto columns = [this](std::int32_t look, const char* text) {
            SState normal;
            UIF::CUIFWidget* widget = place(look, 150, 30, &normal, new CTextModel(text), false);
            std::vector<bool> black(150);
            // A column counts as black if any of its 30 pixels is, which reduces the text to its
            // horizontal extent.
            for (int x = 0; x < 150; ++x)
                black[static_cast<std::size_t>(x)] = count(x, 0, 1, 30, kBlack) > 0;
            remove(widget);
            return black;
        };
        // Returns the first column inked in c but not in without, or -1 if there is none. Passing
        // the picture of the label alone as without leaves the value's own ink.
        auto first = [](const std::vector<bool>& c, const std::vector<bool>& without) {
            for (std::size_t x = 0; x < c.size(); ++x)
                if (c[x] && !without[x])
                    return static_cast<int>(x);
            return -1;
        };
        auto last = [](const std::vector<bool>& c, const std::vector<bool>& without) {
            // The index is unsigned, so it is compared before it is decremented: the body sees
            // size - 1 down to 0 and the loop ends without testing for a negative number.
            for (std::size_t x = c.size(); x-- > 0;)
                if (c[x] && !without[x])
                    return static_cast<int>(x);
            return -1;
        };
        // An all-false mask for the case where there is no label to subtract.
        const std::vector<bool> none(150);
        int labelWidth = 0;
        int degreeWidth = 0;
        onKit([&] {
            // Widths are measured with font 5 on the real screen instead of being written down, so
            // the expected positions follow the font. "\260" is the character 0xB0 that look_xb0
            // shows.
            labelWidth = host->screen()->textWidth("X: ", UIF::CUIFTextDescriptor::getFont(5));
            degreeWidth = host->screen()->textWidth("\260", UIF::CUIFTextDescriptor::getFont(5));
        });
        // "12" alone, 2 pixels from the left: where its ink begins.
        const int bearing = first(columns(styleFrame1TextBlackLeftStates02, "12"), none) - 2;
        // An empty text leaves just the label, which serves as the mask for the same look with
        // "12".
        const std::vector<bool> label = columns(look_X_x3a_x20, "");
        // With a label 20 wide and a bearing of 1, for example, the first ink of the value is
        // expected in column 20. The label ends in a space, so its own ink does not hide that
        // column.
        EXPECT_EQ(first(columns(look_X_x3a_x20, "12"), label), labelWidth - 1 + bearing)
            << "the value begins in the last column of \"X: \"";
        const std::vector<bool> degree = columns(look_xb0, "");
        const int end = last(columns(look_xb0, "12"), degree);
        // The last ink may fall up to 3 columns short of the limit, since a digit can have empty
        // columns at its right. For a label 8 wide the limit is 137, and 134 to 137 pass.
        EXPECT_LE(end, 150 - degreeWidth - 5);
        EXPECT_GT(end, 150 - degreeWidth - 5 - 4) << "the value ends 5 pixels before the label";
    }

    TEST_F(UIMRXSewingLooks, AnImageTheArchiveLacksIsDrawnAsTheSubstitute)
    {
        SState normal;
        UIF::CUIFWidget* widget = place(BUTTONPANELCONFIRMATIONBIG, 70, 70, &normal);
        onKit([] {
            auto* missing = UIF::CUIFLoadableBitmapProvider::getByName("BUTTONPANELCONFIRMATIONBIGNORMAL");
            // A missing image still counts as loaded and has a bitmap, so nothing that draws it
            // has to treat it as a special case.
            EXPECT_TRUE(missing->isLoaded()) << "the factory's substitute stands in";
            EXPECT_NE(missing->getBitmap(), nullptr);
        });
        // Subtracting the page-coloured pixels from all 4900 gives those drawn. Their colour is
        // left open, because the test does not fix what the substitute looks like.
        EXPECT_GT(70 * 70 - count(0, 0, 70, 70, kPage), 0) << "something is drawn";
        remove(widget);
    }

    TEST_F(UIMRXSewingLooks, EveryLookGivesAButtonTheFacesOfItsRows)
    {
        onKit([] {
            // The probe is made before the first look is applied and read after the last, so an
            // assertion raised by any look in between is counted.
            OSSWin32::CAssertProbe probe;
            for (std::int32_t look = 0; look < eLookCount; ++look) {
                if (isLookFamily(look))
                    continue;
                SCOPED_TRACE(getLookName(look));
                UIF::CUIFActionButton button(0, 0, 70, 70, new UIF::CUIFDefaultPresentationModel());
                applyLook(&button, look);
                // kFaces is one flat table for all looks, so each look scans it for its own rows;
                // state in a row is the number of the face that must exist.
                for (const SFace& face : kFaces) {
                    if (face.look != look)
                        continue;
                    const UIF::CUIFVisualAspect* aspect = button.findVisualAspect(face.state);
                    ASSERT_NE(aspect, nullptr) << "face " << face.state;
                    // A negative border means that the row states none, so there is nothing to
                    // compare.
                    if (face.border >= 0) {
                        EXPECT_EQ(aspect->getBorderStyle(), face.border) << "face " << face.state;
                    }
                }
                // No look may define face 5; the button is new for every look, so a face found
                // here could not come from an earlier one.
                EXPECT_EQ(button.findVisualAspect(5), nullptr);
            }
            EXPECT_EQ(probe.count(), 0);
        });
    }

} // namespace
} // namespace UIMRX
