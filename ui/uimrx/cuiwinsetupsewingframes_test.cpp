// Headless frames of the sewing settings and the customization page over
// placeholder faces: the sewing menu, the thread cutter page on the
// position, the pattern end page on the position, the hover page at 2.0 mm,
// the needle stop page on its middle value, the backkick page's custom
// in-line securing and the customization page on a skin of two textures. Every image a probe
// looks for is a face of its own colour.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    template <class T> PARI::CParameterPtr parameter(std::int32_t id, T defaultValue, T min, T max, T value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    class UIMRXSetupSewingFrames : public test::CSetupWindowFixture {
    protected:
        static constexpr std::uint32_t kMark = 0xC80000;
        static constexpr std::uint32_t kCutter = 0x00C800;
        static constexpr std::uint32_t kValue = 0xC8C8C8;
        void SetUp() override
        {
            std::vector<UICI::test::CFaceArchive::SFace> all { { "ICONBANDEROLERIGHTCONFIRM", 38, 49, 0xC8, 0, 0 },
                { "ICONSETUPTHREADCUTTERNORMAL", 230, 350, 0, 0xC8, 0 },
                { "BUTTONIDIALOGREGULARNORMAL", 70, 70, 0xC8, 0xC8, 0xC8 },
                { "BUTTONPANELMORENORMAL", 60, 40, 0, 0x80, 0x80 },
                { "PANELMAINMENUSETUPNORMAL", 800, 480, 0x50, 0x50, 0x50 } };
            all.insert(all.end(), moreFaces.begin(), moreFaces.end());
            faces = std::make_unique<UICI::test::CFaceArchive>(all);
            UICI::test::writeArchive(faces->data.path(), "ui_skin_1.zip",
                { UICI::test::pictureMember("skin_preview.png", 0x0000FFu),
                    UICI::test::pictureMember("WallpaperTextureSmall01.png", 0x00FF00u),
                    UICI::test::pictureMember("WallpaperTextureSmall02.png", 0xFFFF00u) });
            CSetupWindowFixture::SetUp();
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            onUi([this] {
                if (window != nullptr && window->getRoot() != nullptr)
                    window->close();
                drain();
                factory.reset();
            });
            CSetupWindowFixture::TearDown();
            faces.reset();
        }
        // The setup entered on the category's card and the card's page.
        void show(int category, int card = 0)
        {
            onUi([=, this] {
                enter(1);
                ticks(2);
                select("setupDeck", category);
                if (card != 0)
                    select("sewDeck", card);
                ticks(11);
                paint();
            });
        }
        void frame(const char* reference)
        {
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), reference, ZEL_UIMRX_REFERENCE_DIR));
        }
        // The box of the pixels of the colour inside the area; empty when
        // none is.
        PegRect boxOf(std::uint32_t colour, const PegRect& area = PegRect(0, 0, 799, 479))
        {
            PegRect box(800, 480, -1, -1);
            for (int y = area.top; y <= area.bottom; ++y)
                for (int x = area.left; x <= area.right; ++x)
                    if (pixel(x, y) == colour) {
                        box.left = std::min<std::int16_t>(box.left, static_cast<std::int16_t>(x));
                        box.top = std::min<std::int16_t>(box.top, static_cast<std::int16_t>(y));
                        box.right = std::max<std::int16_t>(box.right, static_cast<std::int16_t>(x));
                        box.bottom = std::max<std::int16_t>(box.bottom, static_cast<std::int16_t>(y));
                    }
            return box;
        }
        static bool inside(const PegRect& box, const PegRect& area)
        {
            return box.left >= area.left && box.right <= area.right && box.top >= area.top && box.bottom <= area.bottom
                && box.left <= box.right;
        }

        // Faces a derived fixture adds to the archive; before SetUp.
        std::vector<UICI::test::CFaceArchive::SFace> moreFaces;
        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    // The pressed faces of the needle stop and backkick pages in colours of
    // their own (the other frames keep their placeholders).
    class UIMRXSetupPressedFrames : public UIMRXSetupSewingFrames {
    protected:
        static constexpr std::uint32_t kFootPressed = 0x0000C8;
        static constexpr std::uint32_t kRegularPressed = 0xC800C8;
        UIMRXSetupPressedFrames()
        {
            moreFaces = { { "BUTTONPANELFOOTPOSITIONPRESSED", 150, 70, 0, 0, 0xC8 },
                { "BUTTONIDIALOGREGULARPRESSED", 70, 70, 0xC8, 0, 0xC8 } };
        }
    };

    TEST_F(UIMRXSetupSewingFrames, TheSewingMenu)
    {
        publish(parameter<bool>(PARI::ZEL_TIE_UP_STITCHES_ENABLED, false, false, true, true));
        show(5);
        onUi([this] { frame("setup_sewing_menu"); });
    }

    TEST_F(UIMRXSetupSewingFrames, TheThreadCutterPageOnThePosition)
    {
        publish(parameter<std::int32_t>(398, 0, 0, 2, 2));
        publish(parameter<std::int32_t>(400, 4, 1, 9, 6));
        show(5, 5);
        onUi([this] {
            EXPECT_TRUE(inside(boxOf(kCutter), PegRect(45, 85, 274, 434))) << "the page picture";
            // The amount written on the value cell's face.
            const PegRect cell(605, 224, 674, 293);
            EXPECT_TRUE(inside(boxOf(0x000000, cell), cell));
            EXPECT_NE(boxOf(0x000000, cell).left, 800) << "a text is drawn";
            frame("setup_sewing_cutter");
        });
    }

    TEST_F(UIMRXSetupSewingFrames, ThePatternEndPageOnThePosition)
    {
        publish(parameter<std::int32_t>(58, 0, 0, 5, 4));
        publish(parameter<std::int32_t>(295, 4, 1, 9, 4));
        show(5, 7);
        onUi([this] { frame("setup_sewing_pattern_end"); });
    }

    TEST_F(UIMRXSetupSewingFrames, TheHoverPageAtTwoMillimetres)
    {
        publish(parameter<float>(407, 2.0F, 0.0F, 6.0F, 2.0F));
        show(5, 4);
        onUi([this] { frame("setup_sewing_hover"); });
    }

    TEST_F(UIMRXSetupPressedFrames, TheNeedleStopPageOnItsMiddleValue)
    {
        publish(parameter<std::int32_t>(432, 0, 0, 2, 1));
        show(5, 8);
        onUi([this] {
            // The middle button alone shows its pressed face.
            const PegRect middle(445, 360, 594, 429);
            EXPECT_TRUE(inside(boxOf(kFootPressed), middle));
            EXPECT_NE(boxOf(kFootPressed).left, 800);
            frame("setup_sewing_needle_stop");
        });
    }

    TEST_F(UIMRXSetupPressedFrames, TheBackkickPageOnCustomInLineSecuring)
    {
        publish(parameter<std::int32_t>(625, 1, 1, 2, 2));
        publish(parameter<std::int32_t>(620, 0, 0, 2, 2));
        publish(parameter<std::int32_t>(622, 4, 1, 9, 5));
        show(5, 10);
        onUi([this] {
            // The on/off cell, always pressed, and the in-line cell are the
            // pressed ones of the row.
            const PegRect onOff(295, 224, 364, 293);
            const PegRect inLine(450, 224, 519, 293);
            EXPECT_TRUE(inside(boxOf(kRegularPressed, onOff), onOff));
            EXPECT_NE(boxOf(kRegularPressed, onOff).left, 800);
            EXPECT_NE(boxOf(kRegularPressed, inLine).left, 800);
            EXPECT_EQ(boxOf(kRegularPressed, PegRect(365, 224, 449, 293)).left, 800) << "on the position is not";
            frame("setup_sewing_backkick");
        });
    }

    TEST_F(UIMRXSetupSewingFrames, TheCustomizationPageOnTheSkinOfTwoTextures)
    {
        PARI::CParameterPtr style(new PARI::CParameter(PARI::ZEL_GUI_STYLE, new PARI::CVariant(std::int32_t { 0 })));
        style->setTempValue(new PARI::CVariant(std::int32_t { 102 }));
        publish(style);
        show(6);
        onUi([this] {
            // The check mark at the right edge of the marked texture's deck.
            const PegRect item = built("custTexturesItem1")->outerRect();
            const PegRect deck(item.left + 149, item.top + 5, item.left + 149 + 37, item.top + 5 + 48);
            EXPECT_TRUE(inside(boxOf(kMark, deck), deck));
            // (the faces keep a 2-pixel white border inside their size)
            EXPECT_EQ(boxOf(kMark, deck).right, deck.right - 2);
            frame("setup_customization");
        });
    }

} // namespace
} // namespace UIMRX
