/*
 * Draws the generated looks on a test page over pictures of one flat colour each and reads the
 * pixels back, so that a colour names the picture, fill or frame that was drawn. archive()
 * supplies the pictures, put() builds a model and a widget, applies the look and repaints, and the
 * tests then probe single pixels or count a colour. Widgets tested in turn share one place on the
 * page, so each is removed before the next is put there. Keys, alphas and text providers are read
 * from the objects themselves, without drawing.
 */
#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/Screenshot.h"
#include "ui/testing/uimrxlookstestpage.h"

namespace UIMRX {
namespace {

    using namespace UIMRX::test;

    // The descriptive names are the numbered looks themselves.
    static_assert(styleButtonIcon0605405 == serviceStyle001);
    // Checked while compiling, so a descriptive name that moves to another number breaks the build
    // before a test can probe the wrong look.
    static_assert(styleTitle4Signals == serviceStyle038);
    static_assert(styleButtonCalibrate == serviceStyle106);
    static_assert(stylePictureFeedDogUp == serviceStyle404);

    // The colours down to kAlert repeat the bytes in archive() and have to change together with
    // it: (0x50, 0x60, 0x70) there is 0x506070 here. Pictures that a case must tell apart need
    // different values.
    constexpr std::uint32_t kDimmed = 0x506070;
    constexpr std::uint32_t kNormal = 0x607050;
    constexpr std::uint32_t kHoopSelected = 0x705060;
    constexpr std::uint32_t kModelPicture = 0xC03030;
    constexpr std::uint32_t kScrollUp = 0x30C030;
    constexpr std::uint32_t kScrollUpDisabled = 0x3030C0;
    constexpr std::uint32_t kZoomOut = 0x808000;
    constexpr std::uint32_t kOk = 0x008080;
    constexpr std::uint32_t kEsc = 0x800080;
    constexpr std::uint32_t kMagL = 0x409040;
    constexpr std::uint32_t kBanderole = 0x904040;
    constexpr std::uint32_t kAs3g = 0xA05000;
    constexpr std::uint32_t kPositionTestY = 0x0050A0;
    constexpr std::uint32_t kLampPicture = 0x50A000;
    constexpr std::uint32_t kOff = 0xA00050;
    constexpr std::uint32_t kPreviousEnabled = 0x6090C0;
    constexpr std::uint32_t kPreviousDisabled = 0xC09060;
    // The archive writes this face and the next two in decimal: 100 is 0x64, 224 is 0xE0 and 192
    // is 0xC0.
    constexpr std::uint32_t kClosePressed = 0x640000;
    constexpr std::uint32_t kBack = 0xE00000;
    constexpr std::uint32_t kAlert = 0x00C000;
    // From here on the colours belong to no picture in the archive; they are fills that the looks
    // themselves bring.
    constexpr std::uint32_t kTitleBlue = 0x6699FF;
    constexpr std::uint32_t kPink = 0xFF99BB;
    constexpr std::uint32_t kYellow = 0xFFFF00;
    constexpr std::uint32_t kGreen = 0x00FF00;

    // The service looks on the page, over faces of one colour each.
    class UIMRXServiceLooks : public CLooksPage {
    protected:
        std::string archive() const override
        {
            // An entry gives width, height and colour; a second colour is that of the border,
            // black wherever it is used. Looks that key on black drop this border, which is why
            // the pressed 029 shows the page at (1, 1). SCROLLDOWN shares the colours of SCROLLUP,
            // and SRC_3C6 those of SRC_3C1, so one constant serves both of a pair.
            return R"(
faces = {
    'BUTTONPANELHOOPSELECTIONDIMMED': (85, 140, (0x50, 0x60, 0x70)),
    'BUTTONPANELHOOPSELECTIONNORMAL': (85, 140, (0x60, 0x70, 0x50)),
    'BUTTONPANELHOOPSELECTIONSELECTED': (85, 140, (0x70, 0x50, 0x60), (0, 0, 0)),
    'MODELPICTURE': (20, 20, (0xC0, 0x30, 0x30)),
    'SCROLLUP': (40, 20, (0x30, 0xC0, 0x30)), 'SCROLL_UP_DISABLED': (40, 20, (0x30, 0x30, 0xC0)),
    'SCROLLDOWN': (40, 20, (0x30, 0xC0, 0x30)), 'SCROLL_DOWN_DISABLED': (40, 20, (0x30, 0x30, 0xC0)),
    'ZOOM_OUT': (60, 40, (0x80, 0x80, 0)), 'OK': (60, 40, (0, 0x80, 0x80)), 'ESC': (60, 40, (0x80, 0, 0x80)),
    'BUTTONPANELHOOPSELECTIONMAG-LSELECTED': (100, 140, (0x40, 0x90, 0x40), (0, 0, 0)),
    'ICONBANDEROLERIGHTCONFIRM': (20, 20, (0x90, 0x40, 0x40), (0, 0, 0)),
    'AS3-G': (60, 40, (0xA0, 0x50, 0)), 'SRC_EBYPOSITIONTESTY': (60, 40, (0, 0x50, 0xA0)),
    'SRC_3C1': (40, 40, (0x50, 0xA0, 0), (0, 0, 0)), 'SRC_3C6': (40, 40, (0x50, 0xA0, 0)),
    'OFF': (20, 20, (0xA0, 0, 0x50)), 'ON': (20, 20, (0, 0xA0, 0x50)),
    'PREVIOUS_PAGE_ENABLED': (40, 40, (0x60, 0x90, 0xC0)), 'PREVIOUS_PAGE_DISABLED': (40, 40, (0xC0, 0x90, 0x60)),
    'RESET': (60, 40, (0x90, 0xC0, 0x60)),
    'BUTTONPANELCLOSENORMAL': (70, 70, (0, 100, 0)), 'BUTTONPANELCLOSEPRESSED': (70, 70, (100, 0, 0)),
    'BACK': (30, 20, (224, 0, 0)), 'I_SMALL_ALERT': (16, 16, (0, 192, 0)),
    'KNOBSTITCHLENGTH': (20, 20, (1, 2, 3)), 'UPPERFEED': (20, 20, (1, 2, 3), (0, 0, 0)),
    'SRC_TESTRGB': (20, 20, (1, 2, 3)), 'SRC_TEST_PATTERN_800X480': (20, 20, (1, 2, 3)),
}
)";
        }
        // A widget of the look at x, y on the page, its model in the state.
        UIF::CUIFWidget* put(std::int32_t look, int x, int y, int width, int height, const SState& state,
            bool button = true, UIF::CUIFDefaultPresentationModel* model = nullptr)
        {
            // Filled in by the lambda through a reference and returned right after it, so put()
            // relies on onKit having finished the work when it comes back.
            UIF::CUIFWidget* widget = nullptr;
            onKit([&] {
                // A caller passes its own model when the look needs a picture or a text from it;
                // the state is written to that model all the same.
                if (model == nullptr)
                    model = new UIF::CUIFDefaultPresentationModel();
                // The state is set before the widget exists, so the widget starts out with it and
                // needs no change of state to be drawn correctly.
                model->setEnabled(state.enabled);
                model->setSelected(state.selected);
                model->setActive(state.active);
                const auto [px, py] = std::pair { static_cast<std::int16_t>(x), static_cast<std::int16_t>(y) };
                const auto [w, h] = std::pair { static_cast<std::int16_t>(width), static_cast<std::int16_t>(height) };
                if (button)
                    widget = new UIF::CUIFActionButton(px, py, w, h, model);
                else
                    widget = new UIF::CUIFPanel(px, py, w, h, model);
                // The look goes on before the widget joins the page. Pressing comes last, as it
                // acts on the widget and not on the model; the cast takes the widget for a
                // CUIFClickable, so a held state must go with button = true.
                applyLook(widget, look);
                page->addChild(widget, false);
                if (state.held)
                    static_cast<UIF::CUIFClickable*>(widget)->setPressed();
                // The whole root is marked dirty, not just the widget, so the flush also repaints
                // the places that a removed widget had covered.
                UIF::CUIFWidget::addDirtyRect(host->root()->clipRect());
                UIF::CUIFWidget::flushDirtyRect();
            });
            return widget;
        }
        // The widget's pixels, row by row.
        std::vector<std::uint32_t> pixels(int width, int height)
        {
            // Reads from (kX, kY), so the widget must have been put exactly there. The mask drops
            // the top byte and leaves plain RGB, which makes two results comparable with ==.
            std::vector<std::uint32_t> out;
            onKit([&] {
                for (int y = kY; y < kY + height; ++y)
                    for (int x = kX; x < kX + width; ++x)
                        out.push_back(host->screen()->getPixel(x, y) & 0xFFFFFFu);
            });
            return out;
        }
    };

    // How many pixels of a colour the widget shows, at least and at most.
    struct SInk {
        // Both limits are inclusive. 0, 0 says that the colour must not appear at all, and a least
        // of width * height says that it fills the widget: 220 * 8 = 1760 page pixels mean that
        // nothing was drawn.
        std::uint32_t colour;
        long least, most;
        const char* what;
    };
    // Stands for no upper limit; the largest widget here has 350 * 287 = 100450 pixels.
    constexpr long kMany = 1L << 30;

    struct SCase {
        const char* what;
        std::int32_t look;
        int width, height;
        SState state;
        bool button;
        // Probe positions count from the widget's top left corner, not from the page's.
        std::vector<SProbe> probes;
        std::vector<SInk> inks = {};
        // The model's picture or second text.
        bool picture = false;
        // Looked at only when picture is false. With neither of the two set, put() makes a plain
        // model.
        const char* text = nullptr;
    };

    // Gives a look both a picture, through the base class, and a text, which the hoop button
    // needs. The model holds its own reference to the text provider from constructor to
    // destructor, and getTextProvider() hands out the pointer without adding one, so a caller that
    // keeps it longer than the model has to take its own.
    class CPictureTextModel : public CPictureModel {
    public:
        explicit CPictureTextModel(const char* text)
            : mText(new UIF::CUIFSimpleTextProvider(text, true))
        {
            mText->addRef();
        }
        ~CPictureTextModel() override { mText->release(); }
        UIF::IUIFTextProvider* getTextProvider() override { return mText; }

    private:
        UIF::CUIFSimpleTextProvider* mText;
    };

    TEST_F(UIMRXServiceLooks, TheSpotRecordsShowTheirFaces)
    {
        // The members are enabled, selected, active and held, in this order; those left out keep
        // their defaults. So { false, true } is disabled and selected at once.
        const SState normal, disabled { false }, selected { true, true }, active { true, false, true },
            held { true, false, false, true }, selectedDisabled { false, true };
        // Probes sit well inside the expected picture. The 20 x 20 model picture centred in 85 x
        // 140 covers (32, 60) to (51, 79), so (42, 70) hits it; the banderole at R0 T10 in a width
        // of 100 covers (80, 10) to (99, 29), so (88, 19) hits it clear of its border. Inks cover
        // what a probe can't show: that a replaced picture left no pixel behind, or that the
        // widget is empty. Selected 135 allows 16 page pixels for its corners, and no pure pale
        // blue, because its fill is blended.
        const std::vector<SCase> cases = {
            // The hoop button: the model's picture in the icon slot, the pressed face keyed on black.
            { "029 normal", serviceStyle029, 85, 140, normal, true,
                { { 10, 10, kDimmed, "DIMMED" }, { 42, 70, kModelPicture, "the model's picture centred" } }, {},
                true },
            { "029 selected", serviceStyle029, 85, 140, selected, true,
                { { 10, 10, kNormal, "NORMAL" }, { 42, 70, kModelPicture, "the model's picture" } }, {}, true },
            { "029 pressed", serviceStyle029, 85, 140, held, true,
                { { 10, 10, kHoopSelected, "SELECTED" }, { 1, 1, kPage, "its black border keyed out" },
                    { 42, 70, kModelPicture, "the model's picture" } },
                { { kHeld, 0, 0, "no pressed fill: no fill, frame 1" } }, true },
            { "030 normal", serviceStyle030, 220, 8, normal, false, {}, { { kPage, 220 * 8, kMany, "nothing" } } },
            { "049 enabled", serviceStyle049, 100, 72, normal, true,
                { { 10, 0, kWhite, "raised" }, { 10, 10, kPink, "fill" }, { 50, 34, kScrollUp, "SCROLLUP at T24" } } },
            { "049 disabled", serviceStyle049, 100, 72, disabled, true,
                { { 10, 0, kOutlineGrey, "frame 5" }, { 10, 10, kPage, "no fill" },
                    { 50, 34, kScrollUpDisabled, "SCROLL_UP_DISABLED in its own colours" } } },
            { "050 disabled", serviceStyle050, 100, 72, disabled, true,
                { { 10, 0, kOutlineGrey, "frame 5" }, { 10, 10, kPage, "no fill" },
                    { 50, 37, kScrollUpDisabled, "SCROLL_DOWN_DISABLED at B24" } } },
            { "052 selected", serviceStyle052, 138, 92, selected, true, { { 69, 46, kCyanShown, "pale blue" } },
                { { kZoomOut, 0, 0, "no picture" } } },
            { "097 selected", serviceStyle097, 100, 72, selected, true, { { 50, 36, kCyanShown, "pale blue" } },
                { { kOk, 0, 0, "no picture" } } },
            { "028 selected", serviceStyle028, 100, 72, selected, true, { { 50, 36, kOk, "OK kept" } } },
            { "031 normal", serviceStyle031, 100, 140, normal, false,
                { { 50, 70, kMagL, "the hoop" }, { 88, 19, kBanderole, "the banderole at R0 T10" } } },
            { "031 selected", serviceStyle031, 100, 140, selected, false, {},
                { { kBlack, 100 * 140, kMany, "a black rectangle" } } },
            { "047 normal", serviceStyle047, 200, 100, normal, false, {}, { { kPage, 200 * 100, kMany, "nothing" } } },
            { "091 normal", serviceStyle091, 200, 100, normal, false, {}, { { kPage, 200 * 100, kMany, "nothing" } } },
            { "116 pressed", serviceStyle116, 100, 72, held, true, { { 50, 36, kHeld, "frame 6 with the pressed fill" } },
                { { kEsc, 0, 0, "no picture" } } },
            { "135 normal", serviceStyle135, 138, 103, normal, true, { { 69, 51, kAs3g, "AS3-G" } } },
            { "135 selected", serviceStyle135, 138, 103, selected, true,
                { { 69, 51, kPositionTestY, "SRC_EBYPOSITIONTESTY" } },
                { { kCyanShown, 0, 0, "the pale blue blended" }, { kPage, 0, 16, "the cut corners only" } } },
            { "148 selected", serviceStyle148, 60, 40, selected, false,
                { { 30, 20, kCyanShown, "fill" }, { 0, 20, kCyanShown, "line" } } },
            { "222 disabled", serviceStyle222, 100, 72, disabled, true,
                { { 10, 0, kOutlineGrey, "frame 5" }, { 10, 10, kPage, "no fill" },
                    { 50, 36, kScrollUpDisabled, "only the icon replaced" } } },
            { "223 disabled", serviceStyle223, 100, 72, disabled, true,
                { { 10, 10, kPage, "no fill" }, { 50, 36, kScrollUpDisabled, "only the icon replaced" } } },
            { "378 normal", serviceStyle378, 88, 72, normal, false, {}, { { kPage, 88 * 72, kMany, "nothing" } } },
            { "378 selected", serviceStyle378, 88, 72, selected, false, {}, { { kPage, 88 * 72, kMany, "nothing" } } },
            { "379 normal", serviceStyle379, 88, 72, normal, false, {}, { { kPage, 88 * 72, kMany, "nothing" } } },
            { "381 disabled", serviceStyle381, 88, 72, disabled, false, { { 5, 5, kOff, "OFF at L0 T0" } },
                { { kLampPicture, 0, 0, "SRC_3C6 replaced" }, { grey(kLampPicture), 0, 0, "not even pale" },
                    { kYellow, 0, 0, "no fill" } } },
            { "388 selected and disabled", serviceStyle388, 100, 72, selectedDisabled, true,
                { { 50, 36, kPreviousDisabled, "the disabled icon in its own colours" } },
                { { kPreviousEnabled, 0, 0, "the enabled icon replaced" } } },
            { "394 normal", serviceStyle394, 350, 287, normal, false, {}, { { kPage, 350 * 287, kMany, "nothing" } } },
            { "394 active", serviceStyle394, 350, 287, active, false, {}, { { kBlack, 350 * 287, kMany, "black" } } },
            // The second set.
            { "purchase date, normal", styleButtonPurchaseDateMmddyyyyLightCyan, 300, 60, normal, true, {},
                { { kPage, 300 * 60, kMany, "no state 0: nothing" } } },
            { "purchase date, selected", styleButtonPurchaseDateMmddyyyyLightCyan, 300, 60, selected, true,
                { { 5, 5, kCyanShown, "(128, 255, 255) shown pale blue" } } },
            { "back, selected", styleButtonBack, 66, 69, selected, true, {},
                { { kPage, 66 * 69, kMany, "an empty face" } } },
            { "back, pressed", styleButtonBack, 66, 69, held, true, { { 33, 34, kClosePressed, "CLOSEPRESSED" } } },
            { "back, active", styleButtonBack, 66, 69, active, true,
                { { 33, 10, kBack, "BACK at the top" }, { 33, 46, kAlert, "the alert below it" } } },
            { "ok 4, normal", styleButtonOk4, 100, 72, normal, true, { { 50, 36, kOk, "OK" } } },
            { "ok 4, selected", styleButtonOk4, 100, 72, selected, true, { { 50, 36, kEsc, "ESC" } } },
            { "lamp, disabled", styleLampSrc3C1, 88, 72, disabled, false, { { 44, 36, kOff, "OFF" } },
                { { kLampPicture, 0, 0, "its picture replaced" }, { kYellow, 0, 0, "no fill" } }, false, "77" },
            { "lamp, normal", styleLampSrc3C1, 88, 72, normal, false,
                { { 44, 10, kYellow, "fill" }, { 30, 36, kLampPicture, "its picture, keyed black" } } },
        };
        for (const SCase& c : cases) {
            // Names the case in each failure message, as all cases share the same EXPECT lines.
            SCOPED_TRACE(c.what);
            UIF::CUIFDefaultPresentationModel* model = nullptr;
            if (c.picture)
                model = new CPictureModel();
            else if (c.text != nullptr)
                model = new CTextModel(c.text);
            // Each case uses the same spot, so remove() at the end of the loop matters: a widget
            // left behind would show through the looks that are expected to draw nothing.
            UIF::CUIFWidget* widget = put(c.look, kX, kY, c.width, c.height, c.state, c.button, model);
            for (const SProbe& p : c.probes)
                EXPECT_EQ(at(kX + p.dx, kY + p.dy), p.colour) << p.what << " at " << p.dx << ", " << p.dy;
            for (const SInk& ink : c.inks) {
                // Counts over the widget's full area and nothing beyond it, which is what lets
                // width * height mean every pixel.
                const long n = count(0, 0, c.width, c.height, ink.colour);
                EXPECT_GE(n, ink.least) << ink.what;
                EXPECT_LE(n, ink.most) << ink.what;
            }
            remove(widget);
        }
    }

    TEST_F(UIMRXServiceLooks, TheHoopButtonsModelTextSitsNinetyDown)
    {
        const SState held { true, false, false, true };
        UIF::CUIFWidget* widget = put(serviceStyle029, kX, kY, 85, 140, held, true, new CPictureTextModel("88"));
        // The two areas split the 140 rows at 90 without overlap: rows 0 to 89 and the 50 rows
        // from 90 to 139. The first count would also catch the pressed face's black border if it
        // were not keyed out.
        EXPECT_EQ(count(0, 0, 85, 90, kBlack), 0) << "nothing of the text above 90";
        // A low bar on purpose of position only: a few black pixels prove that the text is there,
        // whatever the font's shapes.
        EXPECT_GT(count(0, 90, 85, 50, kBlack), 3) << "the text from 90 down";
        remove(widget);
    }

    TEST_F(UIMRXServiceLooks, LooksThatLookTheSameSelected)
    {
        const SState normal, selected { true, true };
        for (const auto& [look, width, height] : std::vector<std::tuple<std::int32_t, int, int>> {
                 { serviceStyle402, 138, 66 }, { styleButtonDefaultSelectedLightGrey, 138, 82 } }) {
            SCOPED_TRACE(getLookName(look));
            UIF::CUIFWidget* widget = put(look, kX, kY, width, height, normal);
            // Copied before the widget is removed, since the second one is drawn in the same place
            // and overwrites these pixels.
            const std::vector<std::uint32_t> before = pixels(width, height);
            remove(widget);
            widget = put(look, kX, kY, width, height, selected);
            EXPECT_EQ(pixels(width, height), before);
            // Two widgets that draw nothing would also compare equal; the white pixel on the top
            // edge proves that there is a raised frame to compare.
            EXPECT_EQ(at(kX + 10, kY), kWhite) << "raised in both";
            remove(widget);
        }
    }

    TEST_F(UIMRXServiceLooks, KeysAlphasAndTextsAsTheRecordsWriteThem)
    {
        onKit([] {
            // applyLook puts the key on the picture's provider, which is shared by name. The test
            // can therefore read it back through getByName without asking the panels.
            auto key = [](const char* name) { return keyOf(UIF::CUIFLoadableBitmapProvider::getByName(name)); };
            // A look without a key leaves the one the picture has.
            UIF::CUIFLoadableBitmapProvider::getByName("SRC_TESTRGB")->setTransparentColor(1, 2, 3);
            // Both keys have to be set before the looks are applied. Set afterwards, they would
            // hide a look that overwrites the key.
            UIF::CUIFLoadableBitmapProvider::getByName("SRC_TEST_PATTERN_800X480")->setTransparentColor(1, 2, 3);
            UIF::CUIFPanel a(0, 0, 10, 10), b(0, 0, 10, 10), c(0, 0, 10, 10), d(0, 0, 10, 10);
            applyLook(&a, serviceStyle138);
            applyLook(&b, serviceStyle149);
            applyLook(&c, serviceStyle111);
            applyLook(&d, serviceStyle118);
            EXPECT_EQ(key("UPPERFEED"), kBlack);
            EXPECT_EQ(key("KNOBSTITCHLENGTH"), 0xFF0000u);
            EXPECT_EQ(key("SRC_TESTRGB"), 0x010203u);
            EXPECT_EQ(key("SRC_TEST_PATTERN_800X480"), 0x010203u);

            UIF::CUIFPanel panel(0, 0, 10, 10);
            applyLook(&panel, serviceStyle189);
            // Aspects are found by state number: 0 is normal, 1 disabled and 2 selected.
            UIF::CUIFVisualAspect* selected = panel.findVisualAspect(2);
            ASSERT_NE(selected, nullptr);
            // A colour with alpha 0 is not the same as no colour: the record's RGB must survive
            // although the alpha is zero, so both are checked.
            EXPECT_TRUE(selected->getFillColor().hasRGB());
            EXPECT_TRUE(selected->getBorderColor().hasRGB());
            EXPECT_EQ(selected->getFillColor().getAlpha(), 0);
            EXPECT_EQ(selected->getBorderColor().getAlpha(), 0);
            UIF::CUIFPanel tinted(0, 0, 10, 10);
            applyLook(&tinted, serviceStyle135);
            // This alpha is why the selected 135 above shows no pixel of pure pale blue.
            EXPECT_EQ(tinted.findVisualAspect(2)->getFillColor().getAlpha(), 2);

            UIF::CUIFPanel reset(0, 0, 10, 10);
            applyLook(&reset, serviceStyle315);
            // The text ends in a space, which has to be kept in both states.
            for (std::int32_t state : { 0, 2 }) {
                UIF::CUIFTextDescriptor* text = reset.findVisualAspect(state)->findTextDescriptor();
                ASSERT_NE(text, nullptr);
                EXPECT_STREQ(text->getTextProvider()->getText(), "Reset Language: ");
            }
            // Compares pointers, not texts: the two states must share one provider object, and two
            // equal copies would fail.
            EXPECT_EQ(reset.findVisualAspect(0)->findTextDescriptor()->getTextProvider(),
                reset.findVisualAspect(2)->findTextDescriptor()->getTextProvider())
                << "one provider per text";

            // The lamp's disabled state keeps the second text.
            UIF::CUIFPanel lamp(0, 0, 10, 10);
            applyLook(&lamp, styleLampSrc3C1);
            ASSERT_NE(lamp.findVisualAspect(1), nullptr);
            EXPECT_NE(lamp.findVisualAspect(1)->findSecondTextDescriptor(), nullptr);
            EXPECT_EQ(lamp.findVisualAspect(1)->getBorderStyle(), 8);
        });
    }

    TEST_F(UIMRXServiceLooks, TheLookSheet)
    {
        const SState normal, disabled { false }, selected { true, true }, active { true, false, true },
            held { true, false, false, true };
        // Unlike in the tests above, all widgets stay on the page together until the picture has
        // been compared, so they are collected here and removed at the end.
        std::vector<UIF::CUIFWidget*> sheet;
        int x = 10;
        for (const SState& state : { normal, selected, active, held }) {
            sheet.push_back(put(serviceStyle029, x, 10, 85, 140, state, true, new CPictureTextModel("12")));
            // 85 px of width and a gap of 10. The four buttons start at 10, 105, 200 and 295 and
            // end before the next widget at 400.
            x += 95;
        }
        sheet.push_back(put(serviceStyle049, 400, 10, 100, 72, normal));
        sheet.push_back(put(serviceStyle049, 510, 10, 100, 72, disabled));
        sheet.push_back(put(styleTitle4Signals, 25, 160, 750, 49, normal, false));
        sheet.push_back(put(serviceStyle172, 25, 220, 360, 60, selected, false));
        x = 10;
        for (const SState& state : { normal, selected, active, held }) {
            sheet.push_back(put(styleButtonBack, x, 300, 66, 69, state));
            // 66 px and a gap of 10; the last of the four starts at 238 and ends before the lamp
            // at 330.
            x += 76;
        }
        sheet.push_back(put(styleLampSrc3C1, 330, 300, 88, 72, disabled, false, new CTextModel("5")));
        // These positions are on the page itself, with no kX or kY added. (52, 80) is the (42, 70)
        // of the first hoop button, which stands at (10, 10). The three probes name what is wrong
        // more plainly than a differing picture does.
        EXPECT_EQ(at(400, 185), kTitleBlue) << "the title bar";
        EXPECT_EQ(at(30, 250), kGreen) << "the selected signal lamp";
        EXPECT_EQ(at(52, 80), kModelPicture);
        // The lowest widget ends at 300 + 72 = 372 and the widest at 25 + 750 = 775, so the area
        // of 800 x 400 holds the whole sheet. A widget added outside it would not be compared.
        onKit([&] {
            EXPECT_TRUE(platform::testing::matchesReference(
                *host->screen(), PegRect(0, 0, 799, 399), "service_looks_sheet", ZEL_UIMRX_REFERENCE_DIR));
        });
        for (UIF::CUIFWidget* widget : sheet)
            remove(widget);
    }

} // namespace
} // namespace UIMRX
