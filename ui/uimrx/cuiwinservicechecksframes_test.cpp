// Headless frames of the signal, adjustment and motor checks: the signals
// menu, both adjustments pages, the key lamps with two keys down, the
// sensor step running, the optical foot's schematic 5 and the stitch-width
// motor running. Every image a probe looks for is a face of its own colour.

#include "ui/uimrx/cuiwinservice.h"

#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/vfm/ckeycodemap.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "persistence/testing/plaitestsupport.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace UIMRX {
namespace {

    // Runs each check on the full service window and saves a frame of it. SetUp fills every
    // picture with one flat colour, so a test can tell that a picture is drawn in a given
    // rectangle by looking for that colour there. The drain calls before a frame let the window
    // take in what was sent to it first.
    class UIMRXServiceChecksFrames : public test::CServiceWindowFixture {
    protected:
        // The probe colours are the fill colours SetUp writes, less the alpha byte: SRC_3B.png is
        // filled with 0xFF00C800 and looked for as 0x00C800. Change both places together.
        static constexpr std::uint32_t kKnobs = 0x00C800;
        static constexpr std::uint32_t kLight = 0xC8C800;
        static constexpr std::uint32_t kOff = 0xC80000;
        void SetUp() override
        {
            // The run folder's key-code map, without the root element its
            // file store wraps it in.
            std::ifstream file(std::string(ZEL_SOURCE_DIR) + "/data/appdata/VFM_CKeyCodeMap1.xml", std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            std::string text = bytes.str();
            // Erases the first occurrence of each tag; a text without the tag stays as it is.
            for (const std::string tag : { "<root>", "</root>" })
                if (const auto at = text.find(tag); at != std::string::npos)
                    text.erase(at, tag.size());
            // The text must be stored before the map is released and the base SetUp runs, so that
            // a map loaded from then on comes from it. TearDown releases the map again to keep it
            // out of the next test.
            persistence.stored[VFM::CKeyCodeMap::kClassName] = text;
            VFM::CKeyCodeMap::release();
            CServiceWindowFixture::SetUp();
            UICI::test::writeArchive(data.path(), "ui_graphics.zip",
                { UICI::test::pictureMember("SRC_3B.png", 0xFF00C800), UICI::test::pictureMember("LIGHT.png", 0xFFC8C800),
                    UICI::test::pictureMember("OFF.png", 0xFFC80000) });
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
            VFM::CKeyCodeMap::release();
        }
        // Sub mode 1 has to be entered first, because the main deck is looked up in the tree that
        // is built. The adjustments deck may be absent, in which case the page is ignored.
        void openMain(float cardIndex, float page = 0.0F)
        {
            enter(2, 1);
            onUi([&] {
                dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt("mainDeck"))->getValueModel()->setValue(cardIndex);
                if (auto* pages = dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt("adjustPages")))
                    pages->getValueModel()->setValue(page);
                drain();
            });
        }
        // The message goes out from the peer, is settled, and only then is the window drained, so
        // the lamps are up to date when the call returns.
        void key(std::int32_t code, bool pressed)
        {
            runOn(peer, [=] { KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender().send(code, pressed); });
            oxf::test::settle();
            drainOnUi();
        }

        PLAI::test::CFakePersistence persistence;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXServiceChecksFrames, TheSignalsMenuWithoutTheBastingSolenoid)
    {
        system->add("ASL");
        system->add("LMS");
        system->add("VCP");
        openMain(3);
        EXPECT_TRUE(inside(30, 66, 138, 103, kKnobs)) << "4 + 62: the page deck's offset";
        // The strip is the 30 columns left of the picture found above, so a knob picture starting
        // further left would fail here.
        EXPECT_FALSE(inside(0, 0, 30, 480, kKnobs));
        frame("service_signals_menu");
    }

    TEST_F(UIMRXServiceChecksFrames, BothAdjustmentsPages)
    {
        system->add("SWC");
        system->add("FFY");
        openMain(4, 0);
        frame("service_adjustments_page0");
        openMain(4, 1);
        frame("service_adjustments_page1");
    }

    TEST_F(UIMRXServiceChecksFrames, TheKeyLampsWithTwoKeysDown)
    {
        system->add("SWC");
        enter(2, 40);
        // Checked before a key goes down.
        EXPECT_TRUE(inside(583, 301, 88, 72, kOff)) << "function 6 has no key";
        key(9, true);
        key(1, true);
        frame("service_step_4b");
        // The keys stay down until the frame is taken.
        key(9, false);
        key(1, false);
    }

    TEST_F(UIMRXServiceChecksFrames, TheSensorStepRunning)
    {
        enter(2, 50);
        respond(1);
        drainOnUi();
        frame("service_step_4g");
    }

    TEST_F(UIMRXServiceChecksFrames, TheOpticalFootSchematicFive)
    {
        enter(2, 51);
        // The value 5 of parameter 355 selects the schematic; the drain comes before the probe so
        // that the lamp is already drawn lit.
        publish(PARI::CParameterPtr(new PARI::CParameter(355, new PARI::CVariant(5))));
        drainOnUi();
        EXPECT_TRUE(inside(426, 117, 113, 92, kLight)) << "the lit violet lamp";
        frame("service_step_4l");
    }

    TEST_F(UIMRXServiceChecksFrames, TheStitchWidthMotorRunning)
    {
        enter(2, 78);
        // The answer has to be drained before the frame, or the picture would show the step as it
        // was on entry.
        respond(1);
        drainOnUi();
        frame("service_step_5a");
    }

} // namespace
} // namespace UIMRX
