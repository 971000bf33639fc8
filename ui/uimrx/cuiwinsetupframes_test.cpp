// Headless frames of the setup screens over placeholder faces: both layouts
// of the main menu, the embroidery settings menu, the tension page at its
// default and at its maximum, the hoop card of a magnetic hoop and the home
// page. Every image a probe looks for is a face of its own colour.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupframesfixture.h"

#include "parameters/pari/cvariant.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Builds a parameter with a default, a range and a current value, all of which the slider
    // needs to place its handle: over -1 to 1, a value of 0 stands in the middle and 1 at the end.
    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        // The current value is set apart from the default, so a page can be shown at a value that
        // is not its parameter's default.
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    class UIMRXSetupFrames : public test::CSetupFramesFixture {
    protected:
        // Each constant packs the colour bytes of one face in faceList() as 0xRRGGBB: the crumb's
        // 0xC8, 0, 0 becomes 0xC80000. Change both together, or a probe looks for a colour that
        // nothing paints.
        static constexpr std::uint32_t kCrumb = 0xC80000;
        static constexpr std::uint32_t kMore = 0x00C800;
        static constexpr std::uint32_t kHandle = 0x0000C8;
        static constexpr std::uint32_t kMarker = 0xC8C800;
        static constexpr std::uint32_t kMagnetic = 0xC800C8;
        std::vector<UICI::test::CFaceArchive::SFace> faceList() const override
        {
            // Each entry is a name, width and height, then red, green and blue. The two 800 by 480
            // backgrounds have colours that no probe asks for, so a background cannot pass for a
            // button or a handle.
            return { { "ICONBREADCRUMBSETUPNORMAL", 30, 30, 0xC8, 0, 0 },
                { "BUTTONPANELMORENORMAL", 60, 40, 0, 0xC8, 0 }, { "BUTTONIDIALOGSLIDERHANDLE", 20, 20, 0, 0, 0xC8 },
                { "BUTTONIDIALOGSLIDERDEFAULTVALUE", 30, 30, 0xC8, 0xC8, 0 },
                { "BUTTONPANELHOOPSELECTIONMAG-MBSELECTED", 80, 120, 0xC8, 0, 0xC8 },
                { "PANELMAINMENUSETUPNORMAL", 800, 480, 0x50, 0x50, 0x50 },
                { "PANELMAINMENUHOMEMERGED", 800, 480, 0x30, 0x60, 0x30 } };
        }
    };

    TEST_F(UIMRXSetupFrames, TheMainMenuInBothLayouts)
    {
        start();
        onUi([this] {
            paint();
            // The setup crumb inside its place.
            const PegRect crumb = boxOf(kCrumb);
            EXPECT_GE(crumb.left, 20);
            EXPECT_GE(crumb.top, 10);
            EXPECT_LE(crumb.right, 79);
            EXPECT_LE(crumb.bottom, 60);
            // A category button's background ends 5 px in from its corner
            // (the faces keep a 2-pixel white border inside their size).
            const PegRect cell = built("menuFiveEmbroidery")->outerRect();
            // Steps 5 px in to the end of the face and 2 more over its white border. The next
            // check, 4 px in, lies outside the face and fails if the background is drawn too
            // large.
            EXPECT_EQ(pixel(cell.right - 5 - 2, cell.bottom - 5 - 2), kMore);
            EXPECT_NE(pixel(cell.right - 4, cell.bottom - 4), kMore);
            // The point (725, 425) lies in the place at (525, 265), 230 by 170, that the sixth
            // button takes in the layout with sewing.
            EXPECT_NE(pixel(525 + 200, 265 + 160), kMore) << "the sixth place is empty";
            frame("setup_menu_five");
        });
    }

    TEST_F(UIMRXSetupFrames, TheMainMenuWithSewing)
    {
        registered({ "SWC" });
        start();
        onUi([this] {
            paint();
            // The place's last pixel is (754, 434), so this is the same inset of 7 px as for the
            // other buttons: (747, 427).
            EXPECT_EQ(pixel(525 + 230 - 5 - 3, 265 + 170 - 5 - 3), kMore) << "six categories";
            frame("setup_menu_six");
        });
    }

    TEST_F(UIMRXSetupFrames, TheEmbroideryMenu)
    {
        start();
        onUi([this] {
            select("setupDeck", 1);
            ticks(11);
            paint();
            const PegRect cell = built("ebyMenuHoop")->outerRect();
            EXPECT_EQ(pixel(cell.right - 5 - 2, cell.bottom - 5 - 2), kMore);
            frame("setup_embroidery_menu");
        });
    }

    TEST_F(UIMRXSetupFrames, TheTensionPageAtItsDefaultAndAtItsMaximum)
    {
        publish(ranged(16, 0.0F, -1.0F, 1.0F, 0.0F));
        start();
        onUi([this] {
            select("setupDeck", 1);
            select("ebyDeck", 1);
            ticks(11);
            paint();
            const PegRect handle = boxOf(kHandle);
            const PegRect track = built("tensionSliderValue")->outerRect();
            // At the default the handle stands at the middle of the track.
            EXPECT_NEAR((handle.left + handle.right) / 2, (track.left + track.right) / 2, 2);
            frame("setup_tension_default");
        });
        publish(ranged(16, 0.0F, -1.0F, 1.0F, 1.0F));
        onUi([this] {
            ticks(1);
            paint();
            const PegRect handle = boxOf(kHandle);
            const PegRect track = built("tensionSliderValue")->outerRect();
            // The handle's centre marks the value, not its edge, so at the maximum about half of
            // the handle reaches past the track.
            EXPECT_NEAR((handle.left + handle.right) / 2, track.right, 2) << "at the track's end";
            frame("setup_tension_maximum");
        });
    }

    TEST_F(UIMRXSetupFrames, TheHomePage)
    {
        registered({ "SWC" });
        start(187);
        onUi([this] {
            paint();
            const PegRect sewing = built("homeSewing")->outerRect();
            // The probe is 3 px in from the corner, not 7 as on the menu buttons: here the
            // background has to reach closer to the button's edge.
            EXPECT_EQ(pixel(sewing.right - 3, sewing.bottom - 3), kMore);
            frame("setup_home");
        });
    }

    TEST_F(UIMRXSetupFrames, TheHoopCardOfAMagneticHoop)
    {
        start();
        onUi([this] {
            select("setupDeck", 1);
            select("ebyDeck", 5);
            // The calibration's adjustment card, the hoop model's values in
            // models of the test's.
            deck("hoopDeck")->setValueModel(new UIF::CUIFDefaultValueModel());
            // The maximum is set before the value, so that 1 is already within the range when it
            // arrives.
            deck("hoopDeck")->getValueModel()->setMax(2.0F);
            deck("hoopDeck")->getValueModel()->setValue(1.0F);
            auto* type = new UIF::CUIFDefaultValueModel();
            auto* magnetic = new UIF::CUIFDefaultValueModel();
            type->setMax(16.0F);
            magnetic->setMax(60.0F);
            // Both decks hold their models, with maxima wide enough for 51 and 14, before the
            // values are set, so the values reach the decks as changes.
            deck("hoopTypeDeck")->setValueModel(type);
            deck("hoopMagneticDeck")->setValueModel(magnetic);
            magnetic->setValue(51.0F);
            type->setValue(14.0F);
            ticks(2);
            paint();
            const PegRect box = boxOf(kMagnetic);
            const PegRect picture = built("hoopPicture")->outerRect();
            // The magnetic hoop's face, 80 by 120, has to lie wholly within the picture's place; a
            // part drawn beyond any side fails one of the four checks.
            EXPECT_GE(box.left, picture.left);
            EXPECT_LE(box.right, picture.right);
            EXPECT_GE(box.top, picture.top);
            EXPECT_LE(box.bottom, picture.bottom);
            frame("setup_hoop_magnetic");
        });
    }

} // namespace
} // namespace UIMRX
