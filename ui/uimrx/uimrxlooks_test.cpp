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

namespace UIMRX {
namespace {

    using UIF::test::CTestWidget;

    constexpr SFaceColour kNone { false, false, 0, 0, 0, false, 0 };
    constexpr SFaceAlignment kCentred { 1, 0, 1, 0, false };
    constexpr SFaceBitmap kNoBitmap { nullptr, kNone, kCentred };
    constexpr SFaceText kNoText { false, kNone, kCentred, 5 };

    constexpr SFaceColour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return { true, false, r, g, b, false, 0 };
    }

    constexpr SFaceColour kWhite = rgb(255, 255, 255);
    constexpr SFaceText kBlackText { true, rgb(0, 0, 0), kCentred, 5 };

    std::uint32_t rgbOf(const UIF::CUIFColor& colour)
    {
        std::uint8_t r = 0, g = 0, b = 0;
        colour.getRGB(r, g, b);
        return (std::uint32_t { r } << 16) | (std::uint32_t { g } << 8) | b;
    }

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
            widget = std::make_unique<CTestWidget>(10, 10, 100, 40);
            applyFaces(widget.get(), faces, count);
            return *widget;
        }
        std::unique_ptr<CTestWidget> widget;
    };

    // State, border style, second-text colour (-1 none) and reserve flag.
    struct SAspectCase {
        std::int32_t state;
        std::int32_t border;
        std::int64_t textColour;
        bool reserve;
    };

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
            for (std::int32_t state = 0; state <= 9; ++state) {
                const bool written = std::any_of(
                    aspects.begin(), aspects.end(), [state](const SAspectCase& a) { return a.state == state; });
                EXPECT_EQ(w.findVisualAspect(state) != nullptr, written) << state;
            }
            for (const SAspectCase& a : aspects) {
                UIF::CUIFVisualAspect* aspect = w.findVisualAspect(a.state);
                ASSERT_NE(aspect, nullptr);
                EXPECT_EQ(aspect->getBorderStyle(), a.border) << a.state;
                EXPECT_EQ(aspect->findTextDescriptor(), nullptr);
                UIF::CUIFTextDescriptor* text = aspect->findSecondTextDescriptor();
                ASSERT_EQ(text != nullptr, a.textColour >= 0) << a.state;
                if (text == nullptr)
                    continue;
                EXPECT_EQ(text->getTextProvider(), nullptr);
                EXPECT_EQ(rgbOf(text->getColor()), static_cast<std::uint32_t>(a.textColour));
                EXPECT_EQ(text->getAlignment(), UIF::CUIFAlignment(1, 0, 1, 0, a.reserve));
                EXPECT_EQ(text->getFontRecord(), UIF::CUIFTextDescriptor::getFont(5));
            }
        }
        UIF::CUIFVisualAspect* selected = styled(styleFrame2SelectedWhite).findVisualAspect(2);
        EXPECT_TRUE(selected->getFillColor().hasRGB());
        EXPECT_EQ(rgbOf(selected->getFillColor()), 0xFFFFFFu);
        EXPECT_EQ(rgbOf(selected->getBorderColor()), 0xFFFFFFu);
        EXPECT_FALSE(styled(styleFrame2SelectedWhite).findVisualAspect(0)->getFillColor().hasRGB());
    }

    TEST_F(UIMRXLooks, DerivedStatesKeepTheBaseAndChangeOnlyTheirCells)
    {
        static const char kLabel[] = "OK";
        const SFace normalOnly[] = {
            { 0, 0, 4, rgb(10, 20, 30), kNone, { "FACE_NORMAL", rgb(255, 255, 255), kCentred }, kNoBitmap, kLabel,
                kBlackText, kNoText },
        };
        UIF::CUIFVisualAspect* disabled = styled(normalOnly, 1).getVisualAspect(1);
        UIF::CUIFVisualAspect* normal = widget->findVisualAspect(0);
        EXPECT_FALSE(disabled->getFillColor().hasRGB());
        EXPECT_EQ(disabled->getBorderStyle(), 5);
        EXPECT_EQ(normal->getBorderStyle(), 4);
        ASSERT_NE(disabled->findBackgroundBitmap(), nullptr);
        EXPECT_EQ(disabled->findBackgroundBitmap()->getProvider(), normal->findBackgroundBitmap()->getProvider());
        EXPECT_NE(disabled->findBackgroundBitmap()->getDrawMode(), normal->findBackgroundBitmap()->getDrawMode());
        EXPECT_EQ(disabled->findTextDescriptor()->getTextProvider(), normal->findTextDescriptor()->getTextProvider());

        // A disabled face of its own, written after the normal one: the
        // label stays, the face is its own and draws normally.
        const SFace withDisabled[] = {
            normalOnly[0],
            { 0, 1, 4, kNone, kNone, { "FACE_DISABLED", rgb(0, 0, 0), kCentred }, kNoBitmap, nullptr, kNoText,
                kNoText },
        };
        disabled = styled(withDisabled, 2).findVisualAspect(1);
        normal = widget->findVisualAspect(0);
        ASSERT_NE(disabled, nullptr);
        EXPECT_EQ(disabled->getBorderStyle(), 4);
        EXPECT_EQ(disabled->findTextDescriptor()->getTextProvider(), normal->findTextDescriptor()->getTextProvider());
        EXPECT_EQ(disabled->findBackgroundBitmap()->getProvider(),
            UIF::CUIFLoadableBitmapProvider::getByName("FACE_DISABLED"));
        EXPECT_EQ(disabled->findBackgroundBitmap()->getDrawMode(), normal->findBackgroundBitmap()->getDrawMode());
    }

    TEST_F(UIMRXLooks, OneLabelForAllStatesAndOneProviderPerImage)
    {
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
        EXPECT_EQ(label->getRefCount(), 2);
        EXPECT_EQ(
            first.findVisualAspect(2)->findTextDescriptor()->getFontRecord(), UIF::CUIFTextDescriptor::getFont(8));
        UIF::IUIFBitmapProvider* face = first.findVisualAspect(0)->findBackgroundBitmap()->getProvider();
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
    constexpr std::uint32_t kRed = 0xE00000;

    class UIMRXLooksDrawing : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "FACE_RED", 24, 24, 224, 0, 0 } });
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
                parent = new CTestWidget(0, 0, 800, 480, new UIF::CUIFDefaultPresentationModel());
                parent->getVisualAspect(0)->setBorderStyle(1);
                parent->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(kParent);
                root->addChild(parent, false);
            });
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
            CUIKitWorkerFixture::TearDown();
            faces.reset();
        }
        // A widget of the test layout with its faces, added to the parent.
        template <class W = CTestWidget>
        W* add(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, const SFace* faces, std::size_t count)
        {
            auto* widget = new W(x, y, w, h, new UIF::CUIFDefaultPresentationModel());
            applyFaces(widget, faces, count);
            parent->addChild(widget, false);
            return widget;
        }
        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        CTestWidget* parent = nullptr;
    };

    TEST_F(UIMRXLooksDrawing, TheTestLayoutDrawsItsLooks)
    {
        static const char kHidden[] = "MMMM";
        const SFace pressable[] = {
            { 0, 0, 2, rgb(0, 200, 0), rgb(0, 0, 0), kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText },
            { 0, 6, 2, rgb(200, 200, 0), rgb(0, 0, 0), kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText },
        };
        const SFace cyan[] = {
            { 0, 0, 1, rgb(0, 255, 255), kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText },
        };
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
            EXPECT_EQ(pixel(190, 40), 0x00C800u);
            EXPECT_EQ(pixel(310, 40), 0xA0F0F5u) << "(0, 255, 255) draws as (160, 240, 245)";
            for (int x = 381; x < 479; ++x)
                ASSERT_EQ(pixel(x, 40), 0xFFFFFFu) << "an unset text colour hides the text, at " << x;
            EXPECT_EQ(pixel(530, 50), kRed);
            EXPECT_EQ(pixel(519, 39), kParent) << "the face's white border is keyed out";
            EXPECT_EQ(pixel(540, 60), kParent);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 599, 99), "ui_looks_layout", ZEL_UIMRX_REFERENCE_DIR));

            button->setPressed();
            paint();
            EXPECT_EQ(pixel(190, 40), kPressed) << "a held button with a fill shows the pressed blue";
            UIF::CUIFClickable::resetPressedFeedback();
        });
    }

} // namespace
} // namespace UIMRX
