// Headless frames of the monitoring, sound, display, language and reset
// pages of the setup over placeholder faces. Every image a probe looks for
// is a face of its own colour.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupframesfixture.h"

#include "links/testing/adxfakedevices.h"
#include "parameters/pari/cvariant.h"
#include "persistence/sddi/idevicemgr.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uif/cuiflist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // The state goes into the temp value while the parameter's own value stays false. The frames
    // expect the "on" picture after flag(90, true), so it is the temp value that the pages show.
    PARI::CParameterPtr flag(std::int32_t id, bool value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(false)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // Unlike flag, this puts the value straight into the parameter and sets no temp value. The
    // name is the one the list shows, with its capital: "English" for the archive
    // ui_language_english.zip.
    PARI::CParameterPtr language(const std::string& name)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(138), new PARI::CVariant(std::string(name))));
    }

    class UIMRXSetupMachineFrames : public test::CSetupFramesFixture {
    protected:
        // The probe colours are 0xRRGGBB and must match the faces in faceList: 0x00C800 is the
        // face given as 0, 0xC8, 0. If one side changes alone, boxOf searches for a colour that is
        // not drawn.
        static constexpr std::uint32_t kOn = 0x00C800;
        static constexpr std::uint32_t kOff = 0xC80000;
        static constexpr std::uint32_t kMark = 0x0000C8;
        std::vector<UICI::test::CFaceArchive::SFace> faceList() const override
        {
            // Each entry is name, width, height, red, green, blue. The grey 0x50 of the setup
            // panel differs from the three probe colours, so the background does not widen a box
            // that boxOf finds.
            return { { "ICON_12_003_01NORMAL", 60, 60, 0, 0xC8, 0 }, { "ICON_12_047_01NORMAL", 60, 60, 0xC8, 0, 0 },
                { "PANELMAINMENUSETUPNORMAL", 800, 480, 0x50, 0x50, 0x50 },
                { "ICONBANDEROLERIGHTCONFIRM", 30, 30, 0, 0, 0xC8 } };
        }
        // Two language archives with their pictures, one without, and a file
        // of the naming rule that is no archive.
        std::string moreArchives() const override
        {
            // This is Python source. It uses zipfile and png without importing or defining them,
            // so the script that takes it in must provide both, and the line ends and four-space
            // indents are part of its syntax.
            return "for name in ('english', 'german'):\n"
                   "    with zipfile.ZipFile('ui_language_' + name + '.zip', 'w') as z:\n"
                   "        z.writestr('languagenormal.png', png(180, 65, (0x30, 0x30, 0x90)))\n"
                   "        z.writestr('languagepressed.png', png(180, 65, (0x90, 0x30, 0x30)))\n"
                   "with zipfile.ZipFile('ui_language_bare.zip', 'w') as z:\n"
                   "    z.writestr('t1.htm', 'page')\n"
                   "open('ui_language_.zip', 'w').write('no archive')\n";
        }
        // The box lies inside the rectangle x, y, w, h.
        static bool inside(const PegRect& box, int x, int y, int w, int h)
        {
            // The right and bottom edges of a PegRect belong to the rectangle, hence the strict
            // comparison: with x 380 and w 145 the last column allowed is 524.
            return box.left >= x && box.top >= y && box.right < x + w && box.bottom < y + h;
        }
        void page(int card)
        {
            // The 11 ticks let the slides of a newly shown card end, so that what is painted
            // afterwards is at rest.
            onUi([=, this] {
                select("setupDeck", card);
                ticks(11);
            });
        }
    };

    TEST_F(UIMRXSetupMachineFrames, MonitoringWithTheUpperThreadMonitorOn)
    {
        // The three states are published before start, so the page meets them on its first show.
        // 90 is the upper thread's monitor, 89 the lower one's and 425 the tension's.
        publish(flag(90, true));
        publish(flag(89, false));
        publish(flag(425, false));
        start();
        page(2);
        onUi([this] {
            paint();
            EXPECT_TRUE(inside(boxOf(kOn), 380, 85, 145, 110)) << "the upper thread's status: on";
            // One box covers both red pictures: the rows begin at 205 and 325 and are 110 high, so
            // together they reach from 205 to 434, which is 230 lines.
            EXPECT_TRUE(inside(boxOf(kOff), 380, 205, 145, 230)) << "the others: off";
            frame("setup_monitoring");
        });
    }

    TEST_F(UIMRXSetupMachineFrames, SoundWithTheAudioOffAndOn)
    {
        registered({ "SWC", "ASL" });
        publish(flag(84, false));
        start();
        page(3);
        onUi([this] { frame("setup_sound_off"); });
        // The audio is switched on while the page is up, so the second frame also shows that the
        // page follows the parameter without being shown again.
        publish(flag(84, true));
        onUi([this] {
            ticks(1);
            frame("setup_sound_on");
        });
    }

    TEST_F(UIMRXSetupMachineFrames, DisplayWithTheLightOff)
    {
        publish(flag(322, false));
        start();
        page(4);
        onUi([this] {
            // Page 4 has a deck of its own. Its card slides in after the outer one, so it needs
            // its own 11 ticks before the frame.
            select("machineDeck", 2);
            ticks(11);
            frame("setup_display_light_off");
        });
    }

    TEST_F(UIMRXSetupMachineFrames, TheResetMenuWithSixButtons)
    {
        // The subsystem is registered before start; with SWC the reset menu has the six buttons
        // the frame is named for.
        registered({ "SWC" });
        start();
        page(4);
        onUi([this] {
            select("machineDeck", 5);
            ticks(11);
            frame("setup_reset_six");
        });
    }

    TEST_F(UIMRXSetupMachineFrames, TheLanguagePageWithTheCurrentLanguageMarked)
    {
        publish(language("English"));
        start();
        page(4);
        onUi([this] {
            select("machineDeck", 1);
            ticks(11);
            paint();
            // In name order "", "Bare" (neither with pictures, so drawn
            // empty), "English", "German": the mark in the third item.
            EXPECT_TRUE(inside(boxOf(kMark), 75 + 319 + 139, 117, 41, 49)) << "the mark of the current language";
            frame("setup_language");
        });
    }

    // Twenty languages without pictures but the last, whose name has 200
    // characters, and the designs' device half free; no frame is pinned.
    class UIMRXSetupMachineProbes : public UIMRXSetupMachineFrames {
    protected:
        static constexpr std::uint32_t kLong = 0x309030;
        static constexpr std::uint32_t kBar = 0xC8C800;
        // The base list is extended, not replaced, because the probes still search for kMark.
        std::vector<UICI::test::CFaceArchive::SFace> faceList() const override
        {
            std::vector<UICI::test::CFaceArchive::SFace> list = UIMRXSetupMachineFrames::faceList();
            list.push_back({ "PROGRESSBARDISKSPACE", 98, 28, 0xC8, 0xC8, 0 });
            return list;
        }
        std::string moreArchives() const override
        {
            // This replaces the archives of the base class, so there is no English or German here.
            // The list is A00 to A18 and then the long name, which sorts last at index 19. Both of
            // its pictures have the colour kLong, so the probe finds it pressed or not.
            return "for i in range(19):\n"
                   "    with zipfile.ZipFile('ui_language_a%02d.zip' % i, 'w') as z:\n"
                   "        z.writestr('t1.htm', 'page')\n"
                   "with zipfile.ZipFile('ui_language_' + 'z' * 200 + '.zip', 'w') as z:\n"
                   "    z.writestr('languagenormal.png', png(180, 65, (0x30, 0x90, 0x30)))\n"
                   "    z.writestr('languagepressed.png', png(180, 65, (0x30, 0x90, 0x30)))\n";
        }
        // The designs' catalogue on a device of its own.
        virtual bool withDevices() const { return false; }
        // The fixture calls this during set-up, when the object is complete, so a derived class's
        // withDevices decides. Without devices no instance is installed and the free space stays
        // unknown.
        void beforeSetup() override
        {
            if (!withDevices())
                return;
            devices = std::make_unique<ADXTest::CFakeDeviceMGR>(peer.thread.get());
            for (const char* name : { "MyCombination", "Personal", "MyDesign", "EBY_PC_CARD" })
                devices->addDevice(name);
            SDDI::IDeviceMGR::setInstance(devices.get());
        }
        // The order matters: the window is taken down while the device manager is still installed,
        // then the instance is cleared, and the object is freed last, so that no pointer to a
        // freed manager stays behind.
        void TearDown() override
        {
            UIMRXSetupMachineFrames::TearDown();
            if (devices != nullptr)
                SDDI::IDeviceMGR::clearInstance(devices.get());
            devices.reset();
        }
        // The reset menu as its mode shows it, the embroidery's catalogues
        // read again.
        void resetMenu()
        {
            // The steps are split over several onUi calls because the devices' answers must reach
            // the screens between the mode's entry and the painting. The closing paint is what
            // boxOf reads afterwards.
            registered({ "SWC", "EBY" });
            start();
            onUi([this] { startCatalogues(); });
            page(4);
            onUi([this] {
                select("machineDeck", 5);
                enter(119);
            });
            // The devices answer on their own thread.
            oxf::test::settle();
            onUi([this] {
                ticks(11);
                paint();
            });
        }

        // Owned here, while IDeviceMGR is handed the bare pointer. It stays null in tests without
        // devices.
        std::unique_ptr<ADXTest::CFakeDeviceMGR> devices;
    };

    class UIMRXSetupMachineProbesOnDevices : public UIMRXSetupMachineProbes {
    protected:
        bool withDevices() const override { return true; }
    };

    TEST_F(UIMRXSetupMachineProbes, TheLongestNameIsListedAndItsPictureDrawnInsideItsItem)
    {
        publish(language("A00"));
        start();
        page(4);
        onUi([this] {
            select("machineDeck", 1);
            ticks(11);
            click("languageNext");
            ticks(2);
            // A page holds 16 languages, so the 20 need two pages and the last, index 19, is item
            // 3 of the second.
            EXPECT_EQ(textOf("languagePosition"), "2 / 2");
            EXPECT_EQ(textOf("languageItem3"), "Z" + std::string(199, 'z'));
            paint();
            // Items stand 162 apart, less 5: 162 * 3 - 5 = 481, so the picture must lie between
            // 556 and 735.
            EXPECT_TRUE(inside(boxOf(kLong), 75 + 481, 110, 180, 65)) << "item 3 of the second page";
        });
    }

    TEST_F(UIMRXSetupMachineProbes, ALanguageChosenWhileThePageIsHiddenIsPagedToWhenShown)
    {
        // Read on the page's first show.
        publish(language("A17"));
        start();
        page(4);
        for (const auto& [index, counter, item] : { std::tuple { -1, "2 / 2", 1 }, std::tuple { 1, "1 / 2", 1 } }) {
            onUi([&] {
                // The first pass has -1 and leaves the published A17 in force: index 17 is item 1
                // of page 2. The second sets index 1, item 1 of page 1. The mark's place is the
                // same in both, so the counter tells the pages apart.
                if (index >= 0)
                    dynamic_cast<UIF::CUIFList*>(built("languageList"))
                        ->getValueModel()
                        ->setValue(static_cast<float>(index));
                select("machineDeck", 1);
                ticks(11);
                EXPECT_EQ(textOf("languagePosition"), counter) << index;
                paint();
                EXPECT_TRUE(inside(boxOf(kMark), 75 + 162 * item - 5 + 139, 117, 41, 49)) << index;
                // Leaving the card hides the language page, so the next pass sets its value while
                // the page is not shown.
                select("machineDeck", 0);
                ticks(2);
            });
        }
    }

    TEST_F(UIMRXSetupMachineProbes, TheDiskSpaceBarIsEmptyWithoutADevice)
    {
        resetMenu();
        onUi([this] { EXPECT_EQ(boxOf(kBar).right, -1) << "an unknown free space draws an empty bar"; });
    }

    TEST_F(UIMRXSetupMachineProbesOnDevices, TheDiskSpaceBarFillsWithTheDesignsDeviceFreeSpace)
    {
        resetMenu();
        onUi([this] {
            // The full bar is 98 wide, so half is 49. The 1 is added because both edges count, and
            // 2 pixels of rounding are allowed.
            const PegRect bar = boxOf(kBar);
            EXPECT_TRUE(inside(bar, 506, 22, 98, 28));
            EXPECT_NEAR(bar.right - bar.left + 1, 49, 2) << "half free";
        });
    }

} // namespace
} // namespace UIMRX
