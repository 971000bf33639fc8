/*
 * Checks how look tables reach a widget, once by reading back visual aspects and once by reading
 * pixels. The first fixture applies a look number or an SFace table to a widget that is not drawn
 * and inspects its states. The second builds a small graphics archive, hangs widgets under a
 * parent of known colour, paints, and compares pixels with expected colours. Its widgets are
 * created, changed and read inside onUi, and a paint has to come between a change and the pixels
 * that show it. Presses are undone before a test ends, because that feedback is shared.
 */
#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "peg/L32Screen.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifdefaultvaluemodel.h"

namespace UIMRX {
namespace {

    using UIF::test::CTestWidget;

    // The leading false marks the colour as not given, so the zeros after it do not mean black. As
    // a fill it leaves what lies behind visible.
    constexpr SFaceColour kNone { false, false, 0, 0, 0, false, 0 };
    // In the first and third place 1 centres on that axis; kTopLeft and kBottomRight below use 0
    // and 2 there.
    constexpr SFaceAlignment kCentred { 1, 0, 1, 0, false };
    // A null name stands for a row that gives no picture of its own.
    constexpr SFaceBitmap kNoBitmap { nullptr, kNone, kCentred };
    // The leading false says that the row gives no text. A disabled state then keeps the text of
    // state 0, as withDisabled shows.
    constexpr SFaceText kNoText { false, kNone, kCentred, 5 };

    constexpr SFaceColour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        // The first flag turns the colour on; the second to last stays false, so the row gives no
        // alpha.
        return { true, false, r, g, b, false, 0 };
    }

    constexpr SFaceColour kWhite = rgb(255, 255, 255);
    // The 5 is a font index, which the tests resolve with CUIFTextDescriptor::getFont.
    constexpr SFaceText kBlackText { true, rgb(0, 0, 0), kCentred, 5 };

    std::uint32_t rgbOf(const UIF::CUIFColor& colour)
    {
        // Zeros keep the result defined whatever getRGB writes, but 0 is also black, so hasRGB has
        // to tell whether a colour is set.
        std::uint8_t r = 0, g = 0, b = 0;
        colour.getRGB(r, g, b);
        // Gives 0xRRGGBB: (10, 20, 30) becomes 0x0A141E.
        return (std::uint32_t { r } << 16) | (std::uint32_t { g } << 8) | b;
    }

    // Holds one widget at a time. Another call of styled destroys the previous widget, so
    // references and aspects taken from it must be fetched anew.
    class UIMRXLooks : public UIF::test::CUIFKitFixtureOn<L32Screen> {
    protected:
        // A widget of the look, not shown.
        CTestWidget& styled(std::int32_t look)
        {
            widget = std::make_unique<CTestWidget>(10, 10, 100, 40);
            applyLook(widget.get(), look);
            return *widget;
        }
        CTestWidget& styled(const SFace* faces, std::size_t count)
        {
            // The pointer carries no length, so count must match the rows of the array.
            widget = std::make_unique<CTestWidget>(10, 10, 100, 40);
            applyFaces(widget.get(), faces, count);
            return *widget;
        }
        // Tests that keep one aspect from styled reach the widget's other states through this.
        std::unique_ptr<CTestWidget> widget;
    };

    // State, border style, second-text colour (-1 none) and reserve flag.
    struct SAspectCase {
        std::int32_t state;
        std::int32_t border;
        // Signed and wider than a colour, so that -1 lies outside 0x000000 to 0xFFFFFF; black is 0
        // and counts as a given colour.
        std::int64_t textColour;
        // Compared with the last argument of CUIFAlignment.
        bool reserve;
    };

    // Pins down what a look writes and also what it leaves out, so an extra state fails just as a
    // missing one does.
    TEST_F(UIMRXLooks, CommonStylesHoldTheirLines)
    {
        const std::vector<std::pair<std::int32_t, std::vector<SAspectCase>>> cases = {
            { styleFrame1TextBlackCentredStates02, { { 0, 1, 0x000000, false }, { 2, 1, 0x000000, false } } },
            { styleFrame2TextBlackCentred, { { 0, 2, 0x000000, false } } },
            { styleFrame1TextBlackCentredState4,
                { { 0, 1, -1, false }, { 2, 1, -1, false }, { 4, 1, 0x000000, false } } },
            { styleFrame1TextBlackWhiteState4,
                { { 0, 1, 0x000000, false }, { 2, 1, 0x000000, false }, { 4, 1, 0xFFFFFF, true } } },
            { styleFrame2SelectedWhite, { { 0, 2, -1, false }, { 2, 2, -1, false }, { 4, 2, -1, false } } },
        };
        for (const auto& [look, aspects] : cases) {
            SCOPED_TRACE(getLookName(look));
            CTestWidget& w = styled(look);
            // findVisualAspect gives null for a state the look did not write. For
            // styleFrame1TextBlackWhiteState4 the states 0, 2 and 4 must be present, and 1, 3 and
            // 5 to 9 must be null.
            for (std::int32_t state = 0; state <= 9; ++state) {
                const bool written = std::any_of(
                    aspects.begin(), aspects.end(), [state](const SAspectCase& a) { return a.state == state; });
                EXPECT_EQ(w.findVisualAspect(state) != nullptr, written) << state;
            }
            for (const SAspectCase& a : aspects) {
                UIF::CUIFVisualAspect* aspect = w.findVisualAspect(a.state);
                ASSERT_NE(aspect, nullptr);
                EXPECT_EQ(aspect->getBorderStyle(), a.border) << a.state;
                // These looks use the second text layer alone. It has no provider of its own, as
                // checked below, so the words come from the widget's model.
                EXPECT_EQ(aspect->findTextDescriptor(), nullptr);
                UIF::CUIFTextDescriptor* text = aspect->findSecondTextDescriptor();
                // Stops on a mismatch, so a null text past this point is an expected one and the
                // state needs no further checks.
                ASSERT_EQ(text != nullptr, a.textColour >= 0) << a.state;
                if (text == nullptr)
                    continue;
                EXPECT_EQ(text->getTextProvider(), nullptr);
                // The cast loses nothing, because a state with a negative textColour has already
                // left the loop body.
                EXPECT_EQ(rgbOf(text->getColor()), static_cast<std::uint32_t>(a.textColour));
                EXPECT_EQ(text->getAlignment(), UIF::CUIFAlignment(1, 0, 1, 0, a.reserve));
                EXPECT_EQ(text->getFontRecord(), UIF::CUIFTextDescriptor::getFont(5));
            }
        }
        // The cases above do not cover fill and line. The selected state must have both in white,
        // while state 0 has no fill.
        UIF::CUIFVisualAspect* selected = styled(styleFrame2SelectedWhite).findVisualAspect(2);
        EXPECT_TRUE(selected->getFillColor().hasRGB());
        EXPECT_EQ(rgbOf(selected->getFillColor()), 0xFFFFFFu);
        EXPECT_EQ(rgbOf(selected->getBorderColor()), 0xFFFFFFu);
        // This call replaces the widget, so selected must not be used from here on.
        EXPECT_FALSE(styled(styleFrame2SelectedWhite).findVisualAspect(0)->getFillColor().hasRGB());
    }

    // A disabled state without a row is built from state 0: the fill is dropped, border 4 becomes
    // 5, and picture and label are shared. Cells that a row does give then override this.
    TEST_F(UIMRXLooks, DerivedStatesKeepTheBaseAndChangeOnlyTheirCells)
    {
        static const char kLabel[] = "OK";
        const SFace normalOnly[] = {
            { 0, 0, 4, rgb(10, 20, 30), kNone, { "FACE_NORMAL", rgb(255, 255, 255), kCentred }, kNoBitmap, kLabel,
                kBlackText, kNoText },
        };
        // The table has no row for state 1, so getVisualAspect is asked for the derived aspect;
        // findVisualAspect finds the states that were written.
        UIF::CUIFVisualAspect* disabled = styled(normalOnly, 1).getVisualAspect(1);
        UIF::CUIFVisualAspect* normal = widget->findVisualAspect(0);
        EXPECT_FALSE(disabled->getFillColor().hasRGB());
        EXPECT_EQ(disabled->getBorderStyle(), 5);
        EXPECT_EQ(normal->getBorderStyle(), 4);
        ASSERT_NE(disabled->findBackgroundBitmap(), nullptr);
        EXPECT_EQ(disabled->findBackgroundBitmap()->getProvider(), normal->findBackgroundBitmap()->getProvider());
        // The picture is the same one, so the disabled appearance has to come from the draw mode.
        // On the screen it shows as grey.
        EXPECT_NE(disabled->findBackgroundBitmap()->getDrawMode(), normal->findBackgroundBitmap()->getDrawMode());
        EXPECT_EQ(disabled->findTextDescriptor()->getTextProvider(), normal->findTextDescriptor()->getTextProvider());

        // A disabled face of its own, written after the normal one: the
        // label stays, the face is its own and draws normally.
        const SFace withDisabled[] = {
            normalOnly[0],
            { 0, 1, 4, kNone, kNone, { "FACE_DISABLED", rgb(0, 0, 0), kCentred }, kNoBitmap, nullptr, kNoText,
                kNoText },
        };
        // Both pointers are fetched again, because styled has just destroyed the widget they
        // pointed into.
        disabled = styled(withDisabled, 2).findVisualAspect(1);
        normal = widget->findVisualAspect(0);
        ASSERT_NE(disabled, nullptr);
        // The row's explicit 4 replaces the derived 5. A -1 would keep it, as iconOverRaised does
        // further down.
        EXPECT_EQ(disabled->getBorderStyle(), 4);
        EXPECT_EQ(disabled->findTextDescriptor()->getTextProvider(), normal->findTextDescriptor()->getTextProvider());
        EXPECT_EQ(disabled->findBackgroundBitmap()->getProvider(),
            UIF::CUIFLoadableBitmapProvider::getByName("FACE_DISABLED"));
        // A picture named by the disabled row is drawn as it is, without the changed mode that a
        // borrowed picture gets.
        EXPECT_EQ(disabled->findBackgroundBitmap()->getDrawMode(), normal->findBackgroundBitmap()->getDrawMode());
    }

    // Sharing has two scopes: a label provider serves the states of one widget, while a picture
    // provider is found by name and serves different widgets.
    TEST_F(UIMRXLooks, OneLabelForAllStatesAndOneProviderPerImage)
    {
        // The provider does not own its text, as isOwned shows below, so the characters have to
        // outlive the widget; static storage gives that.
        static const char kLabel[] = "&#1046;";
        const SFace faces[] = {
            { 0, 0, 2, kNone, kNone, { "KEY_NORMAL", rgb(255, 255, 255), kCentred }, kNoBitmap, kLabel, kBlackText,
                kNoText },
            { 0, 2, 2, kNone, kNone, { "KEY_SELECTED", rgb(255, 255, 255), kCentred }, kNoBitmap, kLabel,
                { true, rgb(255, 255, 255), kCentred, 8 }, kNoText },
        };
        CTestWidget& first = styled(faces, 2);
        auto* label = dynamic_cast<UIF::CUIFSimpleTextProvider*>(
            first.findVisualAspect(0)->findTextDescriptor()->getTextProvider());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(first.findVisualAspect(2)->findTextDescriptor()->getTextProvider(), label);
        EXPECT_FALSE(label->isOwned());
        EXPECT_EQ(label->getText(), kLabel);
        // One reference for state 0 and one for state 2; applyFaces must leave none of its own
        // behind.
        EXPECT_EQ(label->getRefCount(), 2);
        // The font stays with the state's own descriptor although the words are shared.
        EXPECT_EQ(
            first.findVisualAspect(2)->findTextDescriptor()->getFontRecord(), UIF::CUIFTextDescriptor::getFont(8));
        UIF::IUIFBitmapProvider* face = first.findVisualAspect(0)->findBackgroundBitmap()->getProvider();
        // A second widget from the same rows must get the first one's picture but a label provider
        // of its own.
        auto second = std::make_unique<CTestWidget>(0, 0, 10, 10);
        applyFaces(second.get(), faces, 2);
        EXPECT_EQ(second->findVisualAspect(0)->findBackgroundBitmap()->getProvider(), face);
        EXPECT_NE(second->findVisualAspect(0)->findTextDescriptor()->getTextProvider(), label);
        EXPECT_EQ(face, UIF::CUIFLoadableBitmapProvider::getByName("KEY_NORMAL"));
        second.reset();
    }

    // ---- as drawn, on a test layout with faces from a graphics archive

    constexpr std::uint32_t kParent = 0x3050A0;
    constexpr std::uint32_t kPressed = 0x2299FF;
    // FACE_RED's 224 is E0 in hex; the 160 of the green faces is A0.
    constexpr std::uint32_t kRed = 0xE00000;
    constexpr std::uint32_t kGreenFace = 0x00A000;

    // The widgets sit in a parent that starts at (0, 0), so their positions are screen positions
    // too and the expected pixels can be worked out from them.
    class UIMRXLooksDrawing : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            // The base comes first, since root and onUi must be ready for the steps below.
            CUIKitWorkerFixture::SetUp();
            // Names with an @w. ending are the own faces that applyOwnFaces looks for. They are
            // green where the shared FACE_RED is red, so one pixel tells which picture was taken.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "FACE_RED", 24, 24, 224, 0, 0 },
                    { "FACE_GREEN", 20, 20, 0, 160, 0 }, { "FACE_RED@w.mine", 24, 24, 0, 160, 0 },
                    { "@w.bare", 24, 24, 0, 160, 0 }, { "FACE_RED@w.other.2", 24, 24, 0, 160, 0 } });
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
                parent = new CTestWidget(0, 0, 800, 480, new UIF::CUIFDefaultPresentationModel());
                // The fill gives the parent a known colour: where a pixel reads kParent, the
                // widget above it drew nothing.
                parent->getVisualAspect(0)->setBorderStyle(1);
                parent->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(kParent);
                root->addChild(parent, false);
            });
            // The parent is detached before it is deleted, so that root keeps no pointer to it,
            // and the factory is released after that.
            atKitEnd([this] {
                onUi([this] {
                    root->removeChild(parent, false);
                    delete parent;
                    factory.reset();
                });
            });
        }
        void TearDown() override
        {
            // The base goes first, so that the archive is still there while the kit shuts down.
            CUIKitWorkerFixture::TearDown();
            faces.reset();
        }
        // A widget of the test layout with its faces, added to the parent.
        template <class W = CTestWidget>
        W* add(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, const SFace* faces, std::size_t count)
        {
            // W must take the same constructor arguments as CTestWidget. Each widget gets a new
            // model, so disabling one through its model leaves the others alone.
            auto* widget = new W(x, y, w, h, new UIF::CUIFDefaultPresentationModel());
            // The parameter hides the archive member of the same name.
            applyFaces(widget, faces, count);
            parent->addChild(widget, false);
            return widget;
        }
        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        // Created in SetUp and deleted by hand in the atKitEnd step.
        CTestWidget* parent = nullptr;
    };

    TEST_F(UIMRXLooksDrawing, TheTestLayoutDrawsItsLooks)
    {
        static const char kHidden[] = "MMMM";
        // State 6 asks for yellow, yet the held button is expected to show kPressed, so its own
        // colour is not the one seen.
        const SFace pressable[] = {
            { 0, 0, 2, rgb(0, 200, 0), rgb(0, 0, 0), kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText },
            { 0, 6, 2, rgb(200, 200, 0), rgb(0, 0, 0), kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText },
        };
        const SFace cyan[] = {
            { 0, 0, 1, rgb(0, 255, 255), kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText },
        };
        // The text colour has its second flag set, unlike one made by rgb. Such a text leaves the
        // white fill untouched.
        const SFace hiddenText[] = {
            { 0, 0, 1, kWhite, kNone, kNoBitmap, kNoBitmap, kHidden,
                { true, { true, true, 0, 0, 0, false, 0 }, kCentred, 5 }, kNoText },
        };
        const SFace face[] = {
            { 0, 0, 1, kNone, kNone, { "FACE_RED", kWhite, kCentred }, kNoBitmap, nullptr, kNoText, kNoText },
        };
        onUi([&] {
            auto* frameOnly = new CTestWidget(20, 20, 100, 40, new UIF::CUIFDefaultPresentationModel());
            applyLook(frameOnly, styleFrame1TextBlackCentredStates02);
            parent->addChild(frameOnly, false);
            auto* button = add<UIF::CUIFActionButton>(140, 20, 100, 40, pressable, 2);
            add(260, 20, 100, 40, cyan, 1);
            add(380, 20, 100, 40, hiddenText, 1);
            add(500, 20, 60, 60, face, 1);
            paint();
            EXPECT_EQ(pixel(22, 22), kParent) << "border style 1 without a fill draws no frame";
            EXPECT_EQ(pixel(70, 40), kParent);
            // The middle of the button: 140 + 50 and 20 + 20.
            EXPECT_EQ(pixel(190, 40), 0x00C800u);
            EXPECT_EQ(pixel(310, 40), 0xA0F0F5u) << "(0, 255, 255) draws as (160, 240, 245)";
            // This row runs through the middle of the widget, where centred letters would cross
            // it. A failed ASSERT leaves the lambda, so the checks below are then skipped.
            for (int x = 381; x < 479; ++x)
                ASSERT_EQ(pixel(x, 40), 0xFFFFFFu) << "an unset text colour hides the text, at " << x;
            // The 24 pixel face is centred in 60, so it starts 18 in, at (518, 38), and ends at
            // (541, 61). (530, 50) is in the red, while (519, 39) and (540, 60) fall on the white
            // border at opposite corners.
            EXPECT_EQ(pixel(530, 50), kRed);
            EXPECT_EQ(pixel(519, 39), kParent) << "the face's white border is keyed out";
            EXPECT_EQ(pixel(540, 60), kParent);
            // Taken before the press, so the reference shows the button in its normal state. The
            // rectangle covers the five widgets.
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 599, 99), "ui_looks_layout", ZEL_UIMRX_REFERENCE_DIR));

            button->setPressed();
            paint();
            EXPECT_EQ(pixel(190, 40), kPressed) << "a held button with a fill shows the pressed blue";
            // A static call: the feedback is not tied to this button, and left standing it could
            // reach a later test.
            UIF::CUIFClickable::resetPressedFeedback();
        });
    }

    // applyOwnFaces joins the ending to the picture's name, and a further .2 limits a face to
    // state 2. Where the archive holds neither name, the shared picture remains.
    TEST_F(UIMRXLooksDrawing, AWidgetTakesItsOwnFaceWhereTheArchiveHoldsOne)
    {
        // State 2 carries the picture as an icon, so background and icon are both covered.
        const SFace face[] = {
            { 0, 0, 1, kNone, kNone, { "FACE_RED", kWhite, kCentred }, kNoBitmap, nullptr, kNoText, kNoText },
            { 0, 2, 1, kNone, kNone, kNoBitmap, { "FACE_RED", kWhite, kCentred }, nullptr, kNoText, kNoText },
        };
        onUi([&] {
            CTestWidget* mine = add(20, 20, 60, 60, face, 2);
            // Has to follow applyFaces, which add has already run, because it replaces pictures
            // that the table has set.
            applyOwnFaces(mine, "@w.mine");
            CTestWidget* other = add(100, 20, 60, 60, face, 2);
            applyOwnFaces(other, "@w.other");
            paint();
            EXPECT_EQ(pixel(50, 50), kGreenFace) << "its own face";
            EXPECT_EQ(pixel(39, 39), kParent) << "keyed as the shared picture is";
            EXPECT_EQ(pixel(130, 50), kRed) << "no own face of this state in the archive: the shared picture stays";
            // State 2 is not on the screen here, so its picture is told by the provider's name.
            auto* icon = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(
                mine->findVisualAspect(2)->findIconBitmap()->getProvider());
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getName(), "FACE_RED@w.mine") << "every state's pictures";
            auto* state2 = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(
                other->findVisualAspect(2)->findIconBitmap()->getProvider());
            ASSERT_NE(state2, nullptr);
            EXPECT_EQ(state2->getName(), "FACE_RED@w.other.2") << "a face of its own for one state, the others shared";

            const SFace fill[] = { { 0, 0, 1, rgb(0, 255, 255), kNone, kNoBitmap, kNoBitmap, nullptr, kNoText,
                kNoText } };
            CTestWidget* bare = add(180, 20, 60, 60, fill, 1);
            // With no picture name to join to, the ending alone is the name looked up, and the
            // picture lies over the fill.
            applyOwnFaces(bare, "@w.bare");
            paint();
            EXPECT_EQ(pixel(210, 50), kGreenFace) << "a look of a fill alone takes the widget's own face";
            // The face starts at 180 + 18 = 198, so 199 is on its border.
            EXPECT_EQ(pixel(199, 39), 0xA0F0F5u) << "keyed white: the fill shows around it";
        });
    }

    // A model that gives a picture, as a model-image icon shows it.
    class CPictureModel : public UIF::CUIFDefaultPresentationModel {
    public:
        // The same model serves a widget with an icon layer and one without, which place the
        // picture differently.
        UIF::IUIFBitmapProvider* getBitmapProvider() override
        {
            return UIF::CUIFLoadableBitmapProvider::getByName("FACE_GREEN");
        }
    };

    // The last value works as a transparency: 0 covers fully and 127 lets about half of the
    // backing through.
    constexpr SFaceColour alpha(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
    {
        return { true, false, r, g, b, true, a };
    }
    constexpr SFaceAlignment kTopLeft { 0, 0, 0, 0, false };
    constexpr SFaceAlignment kBottomRight { 2, 0, 2, 0, false };
    // A screen value, as against kWhite, which is a table cell.
    constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;
    constexpr std::uint32_t kDarkGrey = 0x626262;
    constexpr std::uint32_t kGreen = 0x00A000;
    // A face pixel drawn greyed: (r + g + b) / 3 * 100 / 255 + 140.
    constexpr std::uint32_t kRedGreyed = 0xA9A9A9;

    // How the notation's cells come out on the screen, one fixture face per
    // rule, each widget on a white backing at its own place.
    TEST_F(UIMRXLooksDrawing, TheNotationRulesOnTheScreen)
    {
        const SFace white[] = { { 0, 0, 1, kWhite, kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText } };
        const SFace halfBlack[] = {
            { 0, 0, 1, alpha(0, 0, 0, 127), kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText } };
        const SFace opaqueBlack[] = {
            { 0, 0, 1, alpha(0, 0, 0, 0), kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText } };
        const SFace cyanLine[] = {
            { 0, 0, 2, kNone, rgb(0, 255, 255), kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText } };
        const SFace frame2Only[] = { { 0, 0, 2, kNone, kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText } };
        const SFace panel4[] = {
            { 0, 0, 4, rgb(0, 200, 0), rgb(0, 0, 0), kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText } };
        const SFace panel6[] = {
            { 0, 0, 6, rgb(0, 200, 0), rgb(0, 0, 0), kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText } };
        // State 1 has border -1 and no background, so it keeps the derived frame and the greyed
        // FACE_RED and adds an icon of its own.
        const SFace iconOverRaised[] = {
            { 0, 0, 4, rgb(0, 200, 0), kNone, { "FACE_RED", kWhite, kTopLeft }, kNoBitmap, nullptr, kNoText,
                kNoText },
            { 0, 1, -1, kNone, kNone, kNoBitmap, { "FACE_GREEN", kWhite, kBottomRight }, nullptr, kNoText, kNoText },
        };
        const SFace faceOnly[] = {
            { 0, 0, 1, kNone, kNone, { "FACE_RED", kWhite, kCentred }, kNoBitmap, nullptr, kNoText, kNoText } };
        // The colour sits in the second text cell, so the words come from the model.
        const SFace modelText[] = { { 0, 0, 1, kNone, kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kBlackText } };
        static const char kThree[] = "3";
        const SFace fixedThree[] = {
            { 0, 0, 1, kNone, kNone, kNoBitmap, kNoBitmap, kThree, kBlackText, kNoText } };
        // The icon cell supplies the place, top left; the picture comes from CPictureModel.
        const SFace modelPicture[] = {
            { 0, 0, 1, kNone, kNone, kNoBitmap, { "", kNone, kTopLeft }, nullptr, kNoText, kNoText } };
        const SFace noIcon[] = { { 0, 0, 1, kNone, kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText } };
        const SFace cutFill[] = { { 0, 0, 7, rgb(0, 0, 200), kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText } };
        const SFace first[] = { { 0, 0, 2, rgb(0, 200, 0), rgb(0, 0, 0), kNoBitmap, kNoBitmap, nullptr, kNoText,
            kNoText } };
        // Border -1 and an unset line colour change nothing, so this row laid over first replaces
        // the fill alone.
        const SFace second[] = { { 0, 0, -1, rgb(224, 0, 0), kNone, kNoBitmap, kNoBitmap, nullptr, kNoText,
            kNoText } };
        static const char kLong[] = "aaaa bbbb cccc dddd";
        static const char kBreakable[] = "aaaa-bbbb";
        // Font 1 is the smaller one that a text too long for font 5 is expected to take.
        const SFaceText smallTopLeft { true, rgb(0, 0, 0), kTopLeft, 1 };
        const SFaceText defaultTopLeft { true, rgb(0, 0, 0), kTopLeft, 5 };
        const SFace longDefault[] = { { 0, 0, 1, kNone, kNone, kNoBitmap, kNoBitmap, kLong, defaultTopLeft,
            kNoText } };
        const SFace longSmall[] = { { 0, 0, 1, kNone, kNone, kNoBitmap, kNoBitmap, kLong, smallTopLeft, kNoText } };
        const SFace breakable[] = { { 0, 0, 1, kNone, kNone, kNoBitmap, kNoBitmap, kBreakable, smallTopLeft,
            kNoText } };
        onUi([&] {
            // Added first, so that the others lie over it. It covers the parent's colour, and
            // untouched places read white.
            add(0, 100, 800, 380, white, 1);
            // The same text in the same size of box, 20 pixels apart, so that the two can be
            // compared pixel by pixel.
            add(580, 200, 60, 14, longDefault, 1);
            add(580, 220, 60, 14, longSmall, 1);
            add(660, 200, 40, 60, breakable, 1);
            add(20, 120, 60, 30, halfBlack, 1);
            add(100, 120, 60, 30, opaqueBlack, 1);
            add(180, 120, 60, 30, cyanLine, 1);
            add(260, 120, 60, 30, frame2Only, 1);
            add(340, 120, 60, 30, panel4, 1);
            add(420, 120, 60, 30, panel6, 1);
            auto* disabled = add<UIF::CUIFActionButton>(500, 120, 100, 60, iconOverRaised, 2);
            // Disabling goes through the model, and the button then draws state 1.
            disabled->getPresentationModel()->setEnabled(false);
            auto* held = add<UIF::CUIFActionButton>(620, 120, 60, 60, faceOnly, 1);
            auto* value = new UIF::CUIFDefaultValueModel();
            // 2.5 is shown without decimals and comes out as 3, the text that fixedThree gives its
            // neighbour.
            value->setValue(2.5F);
            // The model is handed to the constructor, and add would put a default one there, so
            // its steps are written out.
            auto* valued = new CTestWidget(20, 200, 60, 30, value);
            applyFaces(valued, modelText, 1);
            parent->addChild(valued, false);
            add(100, 200, 60, 30, fixedThree, 1);
            add(180, 200, 60, 30, modelText, 1);
            auto* picture = new CTestWidget(260, 200, 60, 60, new CPictureModel());
            applyFaces(picture, modelPicture, 1);
            parent->addChild(picture, false);
            auto* centred = new CTestWidget(340, 200, 60, 60, new CPictureModel());
            applyFaces(centred, noIcon, 1);
            parent->addChild(centred, false);
            add(420, 200, 60, 30, cutFill, 1);
            auto* twice = add(500, 200, 60, 30, first, 1);
            // A second table on the same widget is laid over the first and does not start afresh.
            applyFaces(twice, second, 1);
            // The press comes before the one paint of this test, so held is drawn pressed.
            held->setPressed();
            paint();

            // One step either way is allowed for the rounding of the blend.
            EXPECT_NEAR(static_cast<int>(pixel(50, 135) & 0xFF), 127, 1) << "alpha 127 halves black over white";
            EXPECT_EQ(pixel(50, 135) >> 16, pixel(50, 135) & 0xFF) << "a grey";
            EXPECT_EQ(pixel(130, 135), 0u) << "alpha 0 covers";
            EXPECT_EQ(pixel(180, 135), 0xA0F0F5u) << "a line (0, 255, 255) draws as (160, 240, 245)";
            EXPECT_EQ(pixel(260, 120), kWhiteRgb) << "frame 2 without colours draws nothing";
            EXPECT_EQ(pixel(290, 135), kWhiteRgb);
            EXPECT_EQ(pixel(340, 120), 0u) << "border 4 on a panel: the corner of a plain outline";
            EXPECT_EQ(pixel(370, 120), 0u) << "and not the raised white top";
            EXPECT_EQ(pixel(420, 120), 0u) << "border 6 on a panel draws like 2";
            EXPECT_EQ(pixel(450, 135), 0x00C800u);

            EXPECT_EQ(pixel(550, 120), kDarkGrey) << "the disabled raised frame: dark grey on top";
            EXPECT_EQ(pixel(500, 150), kDarkGrey) << "and on the left";
            EXPECT_EQ(pixel(550, 150), kWhiteRgb) << "no fill in the disabled face";
            // For FACE_RED in whole numbers: 224 / 3 = 74, 74 * 100 / 255 = 29, and 29 + 140 =
            // 169, which is 0xA9.
            EXPECT_EQ(pixel(510, 130), kRedGreyed) << "the background greyed";
            // The 20 pixel icon starts at (580, 160), so this is its middle. State 1 names it
            // itself, so it is not greyed.
            EXPECT_EQ(pixel(590, 170), kGreen) << "the disabled face's own icon in its colours";

            EXPECT_EQ(pixel(650, 150), kRed) << "held without faces 6 and 2: face 0, no pressed fill";

            // Two empty boxes would also be the same, so a black pixel is asked for as well.
            bool same = true;
            bool inked = false;
            for (int y = 200; y < 230; ++y) {
                for (int x = 0; x < 60; ++x) {
                    same = same && pixel(20 + x, y) == pixel(100 + x, y);
                    inked = inked || pixel(20 + x, y) == 0u;
                    EXPECT_EQ(pixel(180 + x, y), kWhiteRgb) << "a model without text or value shows nothing";
                }
            }
            EXPECT_TRUE(inked) << "the value 2.5 is drawn";
            EXPECT_TRUE(same) << "as the text 3";

            // The picture is 20 pixels wide with its border, so at the top left it ends at 279 and
            // 282 lies past it. Centred in 60 it starts at (360, 220), which puts (370, 230)
            // inside and (342, 202) outside.
            EXPECT_EQ(pixel(262, 202), kGreen) << "the model's picture at the top left";
            EXPECT_NE(pixel(262 + 20, 202 + 20), kGreen);
            EXPECT_EQ(pixel(370, 230), kGreen) << "without an icon layer, centred";
            EXPECT_NE(pixel(342, 202), kGreen);

            // The middle of the top edge; (420, 200) is the corner pixel of the same edge.
            EXPECT_EQ(pixel(450, 200), 0x0000C8u) << "border 7 outlines in the fill colour";
            EXPECT_EQ(pixel(420, 200), kWhiteRgb) << "its corners cut";

            bool smaller = true;
            bool drawn = false;
            // Equal pixels mean that the box set to font 5 was drawn just like the one set to font
            // 1.
            for (int y = 0; y < 14; ++y) {
                for (int x = 0; x < 60; ++x) {
                    smaller = smaller && pixel(580 + x, 200 + y) == pixel(580 + x, 220 + y);
                    drawn = drawn || pixel(580 + x, 220 + y) == 0u;
                }
            }
            EXPECT_TRUE(drawn);
            EXPECT_TRUE(smaller) << "a text too long for its font takes the smaller one";
            // One line of font 1 ends at 200 + line, so ink further down belongs to a second line.
            const int line = screen->textHeight("A", UIF::CUIFTextDescriptor::getFont(1));
            bool below = false;
            for (int y = 200 + line; y < 260; ++y)
                for (int x = 660; x < 700; ++x)
                    below = below || pixel(x, y) == 0u;
            EXPECT_TRUE(below) << "the text wraps at its hyphen onto a second line";

            // A pixel of the left edge, black from the first table; the middle has the red of the
            // second.
            EXPECT_EQ(pixel(500, 215), 0u) << "the second look keeps the first's line";
            EXPECT_EQ(pixel(530, 215), kRed) << "and changes the fill it writes";
            UIF::CUIFClickable::resetPressedFeedback();
        });
    }

} // namespace
} // namespace UIMRX
