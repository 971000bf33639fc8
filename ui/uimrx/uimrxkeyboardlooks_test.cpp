#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "peg/PegFont.h"
#include "peg/PegPresentationManager.h"
#include "platform/testing/Screenshot.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/testing/uimrxlookstestpage.h"

namespace UIMRX {
namespace {

    using namespace UIMRX::test;

    constexpr std::uint32_t kNormal = 0xC8C8C8;
    constexpr std::uint32_t kPressed = 0x0000A0;
    constexpr std::uint32_t kDisabled = 0x5A5A5A;
    constexpr std::uint32_t kDimmed = 0xDADADA; // the normal face in the dimmed mode
    constexpr std::uint32_t kBack = 0xE00000;
    constexpr std::uint32_t kAlert = 0x00C000;
    // The page's place on the screen, as the keyboard deck's.
    constexpr int kTop = 85;

    // The left and top of a key in column c, row r.
    constexpr int keyX(int c) { return 85 + 70 * (c - 1); }
    constexpr int keyY(int r) { return kTop + 70 * (r - 1); }

    // One keyboard page at the places of the keyboard boxes.
    class UIMRXKeyboardPage : public CLooksPage {
    protected:
        std::string archive() const override
        {
            // Faces of one colour with a border of two pixels in the colour
            // their look keys out.
            return R"(
white, black = (255, 255, 255), (0, 0, 0)
faces = {
    'BUTTONIDIALOGREGULARNORMAL': (70, 70, (200, 200, 200), white),
    'BUTTONIDIALOGREGULARPRESSED': (70, 70, (0, 0, 160), white),
    'BUTTONIDIALOGREGULARDISABLED': (70, 70, (90, 90, 90), black),
    'BUTTONPANELKEYBOARDSPACENORMAL': (210, 60, (150, 150, 150), white),
    'BUTTONPANELPAGINGPREVNORMAL': (70, 60, (0, 120, 0), white),
    'BUTTONPANELPAGINGNEXTNORMAL': (70, 60, (120, 0, 120), white),
    'BACK': (30, 20, (224, 0, 0), white),
    'I_SMALL_ALERT': (16, 16, (0, 192, 0), white),
}
)";
        }
        int pageTop() const override { return kTop; }
        int pageHeight() const override { return 280; }
        void TearDown() override
        {
            onKit([this] {
                if (close != nullptr) {
                    host->root()->removeChild(close, false);
                    delete close;
                }
            });
            CLooksPage::TearDown();
        }
        // A key of the family member at column c, row r of the page.
        UIF::CUIFActionButton* key(int c, int r, std::int32_t look, const char* label, bool enabled = true)
        {
            auto* model = new UIF::CUIFDefaultPresentationModel();
            model->setEnabled(enabled);
            auto* button = new UIF::CUIFActionButton(
                static_cast<std::int16_t>(keyX(c)), static_cast<std::int16_t>(keyY(r) - kTop), 70, 70, model);
            if (findLookMember(look, label) != nullptr) {
                applyLook(button, look, label);
            } else {
                // A label no key has: the family's faces with it.
                const auto first = std::find_if(
                    std::begin(kFaces), std::end(kFaces), [look](const SFace& f) { return f.look == look; });
                const auto count = std::count_if(
                    std::begin(kFaces), std::end(kFaces), [look](const SFace& f) { return f.look == look; });
                applyFaces(button, &*first, static_cast<std::size_t>(count), label);
            }
            page->addChild(button, false);
            return button;
        }
        void paint()
        {
            onKit([this] {
                UIF::CUIFWidget::addDirtyRect(host->root()->clipRect());
                UIF::CUIFWidget::flushDirtyRect();
            });
        }
        // The colours inside a rectangle, row by row.
        std::vector<std::uint32_t> block(int left, int top, int width, int height)
        {
            std::vector<std::uint32_t> colours;
            onKit([&] {
                for (int y = top; y < top + height; ++y)
                    for (int x = left; x < left + width; ++x)
                        colours.push_back(host->screen()->getPixel(x, y) & 0xFFFFFFu);
            });
            return colours;
        }
        // The pixels of a key's label area in the colour.
        long inLabel(int c, int r, std::uint32_t colour)
        {
            const std::vector<std::uint32_t> colours = block(keyX(c) + 15, keyY(r) + 15, 40, 40);
            return std::count(colours.begin(), colours.end(), colour);
        }

        UIF::CUIFActionButton* close = nullptr;
    };

    TEST_F(UIMRXKeyboardPage, KeysAndPageControlsDrawTheirStates)
    {
        UIF::CUIFActionButton* held = nullptr;
        onKit([&] {
            key(1, 1, styleKeyboardKey, "A");
            held = key(2, 1, styleKeyboardKey, "B");
            key(3, 1, styleKeyboardKey, "C", false);
            key(4, 1, styleKeyboardKeyNoDisabledFace, "&#1065;", false);
            key(5, 1, styleKeyboardKey, "&#1040;");
            key(6, 1, styleKeyboardKey, "&#8364;");
            key(7, 1, styleKeyboardKey, "\x80");
            auto* space = new UIF::CUIFActionButton(295, 210, 210, 60);
            applyLook(space, styleKeyboardSpaceKey);
            auto* previous = new UIF::CUIFActionButton(505, 220, 70, 60);
            applyLook(previous, stylePagingPrevKey);
            auto* indicator = new UIF::CUIFPanel(576, 233, 68, 32);
            applyLook(indicator, stylePageIndicator, "1 / 2");
            auto* next = new UIF::CUIFActionButton(645, 220, 70, 60);
            applyLook(next, stylePagingNextKey);
            for (UIF::CUIFWidget* widget :
                { static_cast<UIF::CUIFWidget*>(space), static_cast<UIF::CUIFWidget*>(previous),
                    static_cast<UIF::CUIFWidget*>(indicator), static_cast<UIF::CUIFWidget*>(next) })
                page->addChild(widget, false);
            held->setPressed();
        });
        paint();

        // Normal: the black label on the normal face, its white border keyed out.
        EXPECT_EQ(at(keyX(1) + 6, keyY(1) + 6), kNormal);
        EXPECT_EQ(at(keyX(1), keyY(1)), kPage);
        EXPECT_EQ(at(keyX(1) + 69, keyY(1) + 35), kPage);
        EXPECT_GT(inLabel(1, 1, kBlack), 10);
        // Held: no state 6, so the selected look.
        EXPECT_EQ(at(keyX(2) + 6, keyY(1) + 6), kPressed);
        EXPECT_GT(inLabel(2, 1, kWhite), 10);
        EXPECT_EQ(inLabel(2, 1, kBlack), 0);
        // Disabled with a face of its own: drawn as it is, the black label kept.
        EXPECT_EQ(at(keyX(3) + 6, keyY(1) + 6), kDisabled);
        EXPECT_EQ(at(keyX(3) + 1, keyY(1) + 1), kPage) << "the black border is keyed out";
        EXPECT_GT(inLabel(3, 1, kBlack), 10);
        // Disabled without one: the normal face dimmed, the black label kept.
        EXPECT_EQ(at(keyX(4) + 6, keyY(1) + 6), kDimmed);
        EXPECT_GT(inLabel(4, 1, kBlack), 10);
        // A reference draws the glyph of its code.
        EXPECT_GT(inLabel(5, 1, kBlack), 10) << "a Cyrillic glyph";
        EXPECT_GT(inLabel(6, 1, kBlack), 10);
        EXPECT_EQ(block(keyX(6), keyY(1), 70, 70), block(keyX(7), keyY(1), 70, 70))
            << "the euro reference and the byte 0x80 draw the same glyph";
        // The frame of the page.
        EXPECT_EQ(at(400, kTop + 240), 0x969696u) << "space";
        EXPECT_EQ(at(540, kTop + 250), 0x007800u) << "previous page";
        EXPECT_EQ(at(680, kTop + 250), 0x780078u) << "next page";
        // The indicator: white text of the small font, centred.
        const std::vector<std::uint32_t> indicator = block(576, kTop + 233, 68, 32);
        EXPECT_GT(std::count(indicator.begin(), indicator.end(), kWhite), 10);
        int rows = 0;
        for (int y = 0; y < 32; ++y)
            rows += std::any_of(indicator.begin() + y * 68, indicator.begin() + (y + 1) * 68,
                [](std::uint32_t c) { return c == kWhite; });
        const PegFont* small = UIF::CUIFTextDescriptor::getFont(1);
        ASSERT_NE(small, nullptr);
        EXPECT_LE(rows, small->height);
        EXPECT_LT(small->height, UIF::CUIFTextDescriptor::getFont(5)->height);

        EXPECT_TRUE(platform::testing::matchesReference(
            *host->screen(), PegRect(0, kTop, 799, kTop + 279), "keyboard_page", ZEL_UIMRX_REFERENCE_DIR));
    }

    TEST_F(UIMRXKeyboardPage, TheActiveCloseButtonStandsItsAlertBelowBack)
    {
        onKit([this] {
            auto* model = new UIF::CUIFDefaultPresentationModel();
            model->setActive(true);
            close = new UIF::CUIFActionButton(702, 0, 66, 69, model);
            applyLook(close, styleCloseButton);
            host->root()->addChild(close, false);
        });
        paint();
        // "BACK" at the top centre, 30 x 20: x 720 to 749, y 0 to 19.
        EXPECT_EQ(at(735, 10), kBack);
        EXPECT_EQ(at(722, 2), kBack);
        EXPECT_EQ(at(735, 1), kWhite) << "the border of the back face shows the white of the window";
        // The alert centred in what is left below it: y 20 to 68, so 36 to 51.
        EXPECT_EQ(at(735, 44), kAlert);
        EXPECT_EQ(at(730, 38), kAlert);
        EXPECT_NE(at(735, 33), kAlert);
        EXPECT_NE(at(735, 54), kAlert);
    }

    TEST_F(UIMRXKeyboardPage, AFamilyNeedsOneOfItsMembers)
    {
        onKit([] {
            UIF::CUIFActionButton button(0, 0, 70, 70);
            OSSWin32::CAssertProbe probe;
            applyLook(&button, styleKeyboardKey, "Q!");
            applyLook(&button, styleKeyboardKey);
            EXPECT_EQ(probe.count(), 2);
            EXPECT_EQ(button.findVisualAspect(0), nullptr) << "nothing written";
            // A member's literal is the table's, whatever text named it.
            const std::string label = "&#1025;";
            applyLook(&button, styleKeyboardKey, label.c_str());
            auto* text = dynamic_cast<UIF::CUIFSimpleTextProvider*>(
                button.findVisualAspect(0)->findTextDescriptor()->getTextProvider());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getText(), findLookMember(styleKeyboardKey, "&#1025;")->label);
            EXPECT_TRUE(isLookFamily(stylePageIndicator));
            EXPECT_FALSE(isLookFamily(styleCloseButton));
        });
    }

} // namespace
} // namespace UIMRX
