// Headless frames of the service screens: the main menu with and without
// the debug word, step 1f on its first page and the dealer screen with four
// lines. Every image a probe looks for is a face of its own colour.

#include "ui/uimrx/cuiwinservice.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace UIMRX {
namespace {

    // Builds a parameter from its id and a text alone, without limits; the tests publish it to
    // stand for a stored value.
    PARI::CParameterPtr textParameter(std::int32_t id, const char* text)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(text)));
    }

    class UIMRXServiceFrames : public test::CServiceWindowFixture {
    protected:
        // The probe colours are written as 0xRRGGBB. SetUp paints the pictures with the same
        // values plus a full alpha byte in front, so 0xFF00C800 in AS0-1.png is found as 0x00C800.
        // Change both together.
        static constexpr std::uint32_t kMenuItem1 = 0x00C800;
        static constexpr std::uint32_t kEsc = 0xC80000;
        static constexpr std::uint32_t kOk = 0x0000C8;
        void SetUp() override
        {
            CServiceWindowFixture::SetUp();
            UICI::test::writeArchive(data.path(), "ui_graphics.zip",
                { UICI::test::pictureMember("AS0-1.png", 0xFF00C800), UICI::test::pictureMember("ESC.png", 0xFFC80000),
                    UICI::test::pictureMember("OK.png", 0xFF0000C8) });
            // The archive is on disk before the factory is initialised. The factory is made on the
            // UI thread and given up there too in TearDown.
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            endService();
            onUi([this] { factory.reset(); });
            CServiceWindowFixture::TearDown();
        }

        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXServiceFrames, TheMainMenuWithAndWithoutTheDebugWord)
    {
        enter(2, 1);
        EXPECT_TRUE(inside(30, 74, 240, 94, kMenuItem1));
        // The arguments are left, top, width and height. This strip, 30 wide and the full 480
        // high, ends where the first probe begins, so the button's face may not reach x 30 from
        // the left.
        EXPECT_FALSE(inside(0, 0, 30, 480, kMenuItem1));
        frame("service_main_menu");
        // Published while the menu is already showing: the second frame is taken without entering
        // the screen again.
        publish(textParameter(259, "DEBUG"));
        frame("service_main_menu_debug");
    }

    TEST_F(UIMRXServiceFrames, StepOneFOnItsFirstPage)
    {
        enter(2, 24);
        EXPECT_TRUE(inside(683, 402, 100, 72, kOk));
        frame("service_step_1f");
    }

    TEST_F(UIMRXServiceFrames, TheDealerScreenWithFourLines)
    {
        publish(textParameter(284, "Anna Dealer"));
        publish(textParameter(285, "Sewing Shop"));
        publish(textParameter(286, "+41 52 000 00 00"));
        // 120 wide letters make the fourth line the overlong case of the dealer screen.
        publish(textParameter(287, std::string(120, 'M').c_str()));
        enter(2, 1);
        onUi([this] {
            press("menuItem1");
            press("infoItemI");
        });
        EXPECT_TRUE(inside(683, 402, 100, 72, kEsc));
        // The area of 683 by 402 from the top left corner stops where the ESC button starts, so
        // the button's colour must stay in its own corner.
        EXPECT_FALSE(inside(0, 0, 683, 402, kEsc));
        frame("service_dealer");
    }

} // namespace
} // namespace UIMRX
