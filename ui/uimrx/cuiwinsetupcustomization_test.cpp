// The customization page of the setup over the real window and the real
// skin models: the theme and texture grids over ZEL_GUI_STYLE, their marks,
// the save before each choice, the welcome text and the header.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;
    using UICI::test::pictureMember;

    // The value under test goes in as the temporary value over a default of 0. The tests read the
    // number as hundreds for the theme and the rest for the texture, so 305 is theme 3 with
    // texture 5.
    PARI::CParameterPtr style(std::int32_t value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(PARI::ZEL_GUI_STYLE, new PARI::CVariant(std::int32_t { 0 })));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    PARI::CParameterPtr welcome(const std::string& text)
    {
        PARI::CParameterPtr p(new PARI::CParameter(PARI::ZEL_WELCOME_TEXT, new PARI::CVariant(std::string())));
        p->setTempValue(new PARI::CVariant(text));
        return p;
    }

    class UIMRXSetupCustomization : public test::CSetupWindowFixture {
    protected:
        // Archives come first, then the hook's extra files, then the base fixture, so the skins
        // are on disk before the window is entered. The style is published before that too, and
        // the bitmap factory exists before card 6 is selected. The eleven ticks let the card's
        // slide finish.
        void SetUp() override
        {
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::vector<UICI::test::CFaceArchive::SFace> { { "ICONBANDEROLERIGHTCONFIRM", 38, 49, 0xC8, 0, 0 } });
            // Themes 1, 2 and 3, each with textures 1, 5 and 7.
            for (const char* archive : { "ui_skin_1.zip", "ui_skin_2.zip", "ui_skin_3.zip" })
                UICI::test::writeArchive(faces->data.path(), archive,
                    { pictureMember("skin_preview.png", 0x0000FFu),
                        pictureMember("WallpaperTextureSmall01.png", 0x00FF00u),
                        pictureMember("WallpaperTextureSmall05.png", 0x00FF00u),
                        pictureMember("WallpaperTextureSmall07.png", 0x00FF00u) });
            outsideFiles();
            CSetupWindowFixture::SetUp();
            listen({ 259, 335 });
            publish(style(0));
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
                enter(1);
                ticks(1);
                select("setupDeck", 6);
                ticks(11);
            });
            // Requests made while the page opened are dropped here, so a test sees just those it
            // causes itself.
            requests();
        }
        // Hook for a subclass to add files of its own. It runs when the archive folder exists but
        // the base fixture has not started yet.
        virtual void outsideFiles() {}
        // Undoes SetUp in reverse: the window is closed and its messages drained on the UI thread
        // before the factory goes, and the archives go last, after the base fixture. A test may
        // already have ended the window, hence the two null checks.
        void TearDown() override
        {
            onUi([this] {
                if (window != nullptr && window->getRoot() != nullptr)
                    window->close();
                drain();
                factory.reset();
            });
            CSetupWindowFixture::TearDown();
            faces.reset();
        }
        // The items of the grid that show their mark, and those selected.
        std::string marked(const std::string& grid)
        {
            std::string out;
            for (int k = 0; k < 8; ++k) {
                const std::string item = grid + "Item" + std::to_string(k);
                const bool selected = built(item)->isSelected();
                const bool mark = shown(item + "Mark") == 1;
                if (selected || mark)
                    out += std::to_string(k) + (selected && mark ? "" : "?");
            }
            return out;
        }
        // The screen's pixels outside the welcome text's button.
        std::vector<std::uint32_t> outsideWelcome()
        {
            const PegRect b = built("custWelcome")->outerRect();
            std::vector<std::uint32_t> out;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 800; ++x)
                    if (x < b.left || x > b.right || y < b.top || y > b.bottom)
                        out.push_back(pixel(x, y));
            return out;
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    // The textures are 1, 5 and 7, so 305 marks theme item 2 and texture item 1.
    TEST_F(UIMRXSetupCustomization, TheGridsMarkTheStyleAndEachChoiceKeepsTheOtherPart)
    {
        onUi([this] {
            EXPECT_EQ(marked("custThemes"), "0") << "0 reads as theme 1";
            EXPECT_EQ(marked("custTextures"), "0") << "and texture 1";
        });
        publish(style(305));
        onUi([this] {
            EXPECT_EQ(marked("custThemes"), "2");
            EXPECT_EQ(marked("custTextures"), "1");
            // Neither click changes the parameter, as nothing publishes the new value. Both
            // therefore start from 305: texture 7 gives 307 with theme 3 kept, and theme 2 gives
            // 205 with texture 5 kept, not 207.
            click("custTexturesItem2");
            click("custThemesItem1");
        });
        EXPECT_EQ(requests(), (Texts { "save", "change 335=307", "save", "change 335=205" }))
            << "the save first, then the choice";
        publish(style(107));
        onUi([this] {
            EXPECT_EQ(marked("custThemes"), "0");
            EXPECT_EQ(marked("custTextures"), "2") << "the previous item loses both";
        });
    }

    TEST_F(UIMRXSetupCustomization, TheGridsShowEightItemsAndThoseWithoutAnEntryStayHidden)
    {
        onUi([this] {
            for (int k = 0; k < 8; ++k) {
                // Two columns and four rows, 70 pixels apart, counted from 0. Theme item 5 is at
                // 210, 290 and its middle near 305, 325; texture item 3 is at 570, 220 and its
                // middle near 665, 255. Those are the two points touched below.
                const std::int16_t y = static_cast<std::int16_t>(150 + 70 * (k / 2));
                const std::string n = std::to_string(k);
                const std::int16_t theme = static_cast<std::int16_t>(k % 2 == 0 ? 40 : 210);
                const std::int16_t texture = static_cast<std::int16_t>(k % 2 == 0 ? 400 : 570);
                EXPECT_EQ(built("custThemesItem" + n)->outerRect().left, theme) << k;
                EXPECT_EQ(built("custThemesItem" + n)->outerRect().top, y) << k;
                EXPECT_EQ(built("custTexturesItem" + n)->outerRect().left, texture) << k;
                EXPECT_EQ(built("custThemesItem" + n)->getPresentationModel() != nullptr, k < 3) << k;
                if (k < 3) {
                    EXPECT_EQ(built("custThemesItem" + n)->outerRect(), PegRect(theme, y, theme + 189, y + 69)) << k;
                    EXPECT_EQ(built("custThemesItem" + n + "Mark")->outerRect().left, theme + 149) << k;
                }
            }
            // Touches where the hidden theme 5 and texture 3 stand.
            for (const PegPoint at : { PegPoint { 305, 325 }, PegPoint { 665, 255 } }) {
                touchAt(at, PegMessage::pointerDown);
                touchAt(at, PegMessage::pointerUp);
            }
        });
        EXPECT_EQ(requests(), Texts {}) << "an item without an entry is not shown";
    }

    TEST_F(UIMRXSetupCustomization, TheWelcomeTextAndTheHeader)
    {
        publish(welcome("Hello"));
        onUi([this] {
            EXPECT_EQ(textOf("custWelcome"), "Hello");
            EXPECT_EQ(built("custWelcome")->outerRect(), PegRect(50, 88, 751, 131));
            EXPECT_EQ(built("custWelcome")->getHelpId(), std::string("w4687"));
            EXPECT_EQ(built("custTailHolder")->outerRect().left, 76);
            click("custClose");
            click("custCrumb");
            EXPECT_EQ(shown("setupDeck"), 0);
        });
        // The first request comes from the close button, the second from the crumb, which brings
        // back the setup's first card.
        EXPECT_EQ(requests(), (Texts { "previous run mode", "mode 3,1" }));
        // A long text from a PC with control characters is drawn inside the
        // button only.
        std::vector<std::uint32_t> before;
        onUi([&] {
            select("setupDeck", 6);
            ticks(11);
            paint();
            before = outsideWelcome();
        });
        // 200 letters and three control characters make the 203 that the text must still hold:
        // nothing is cut or filtered from it, just the drawing stays within the button. The
        // reference picture was taken with "Hello" and after the slide, so a difference can come
        // from the new text alone.
        publish(welcome(std::string(200, 'W') + "\n\t\x01"));
        onUi([&] {
            paint();
            EXPECT_EQ(textOf("custWelcome").size(), 203U);
            EXPECT_EQ(outsideWelcome(), before);
        });
    }

    // Runs the inherited SetUp unchanged; the files below get in through its hook, beside the
    // three good themes.
    class UIMRXSetupCustomizationOutside : public UIMRXSetupCustomization {
    protected:
        // An archive without a number, one with a word for it and one that
        // is no ZIP, beside a theme whose texture has no picture.
        void outsideFiles() override
        {
            std::ofstream(faces->data.path() / "ui_skin_.zip") << "not an archive";
            std::ofstream(faces->data.path() / "ui_skin_x.zip") << "not an archive";
            UICI::test::writeArchive(
                faces->data.path(), "ui_skin_4.zip", { UICI::test::textMember("readme.txt", "-") });
        }
    };

    TEST_F(UIMRXSetupCustomizationOutside, OutsideSkinFilesGiveItemsWithoutPictures)
    {
        onUi([this] {
            // Items 0 and 1 are the two archives without a number, items 2 to 4 are themes 1 to 3
            // and item 5 is theme 4. Style 0 still reads as theme 1, so the mark moves from item 0
            // to item 2.
            paint();
            // Both names read as theme -1, before theme 1.
            EXPECT_EQ(marked("custThemes"), "2");
            EXPECT_NE(built("custThemesItem5")->getPresentationModel(), nullptr) << "theme 4";
        });
    }

} // namespace
} // namespace UIMRX
