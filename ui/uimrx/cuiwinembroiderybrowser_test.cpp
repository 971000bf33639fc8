// The design selection screen (view 0) over the real embroidery
// sub-application and its catalogue: its rows in their places, the device
// buttons and the device-root button following the open device, the crumbs
// at the device root; and the crumb decks over plain models, by folder depth
// and top-level folder.
#include "ui/uimrx/cuiwinembroidery.h"

#include "oxf/OXFTest.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UIMRX {
namespace {

    std::vector<int> placeOf(UIF::CUIFWidget* w)
    {
        const PegRect r = w->outerRect();
        const PegRect p = w->parent()->outerRect();
        return { r.left - p.left, r.top - p.top, r.right - r.left + 1, r.bottom - r.top + 1 };
    }

    std::string helpOf(UIF::CUIFWidget* w)
    {
        const char* help = w->getHelpId();
        return help != nullptr ? help : "";
    }

    class UIMRXEmbroideryBrowser : public test::CEmbroideryWindowFixture {
    protected:
        void startOnView0()
        {
            start();
            window->getControl()->setValue(0);
            drain();
        }
        void press(const std::string& name)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
            ASSERT_NE(button, nullptr) << name;
            button->fireAction(0);
            drain();
        }
        std::string device() const
        {
            const char* name = window->getStorageDeviceCatalog()->getDeviceNameText();
            return name != nullptr ? name : "";
        }
        // Lets the catalogue's state chart open the device asked for.
        void settleDevice(const std::string& wanted)
        {
            for (int round = 0; round < 200 && device() != wanted; ++round) {
                onUi([this] { drain(); });
                oxf::test::settle();
            }
        }
    };

    TEST_F(UIMRXEmbroideryBrowser, TheSelectionScreenLaysItsRowsOutWithTheirHelp)
    {
        onUi([this] {
            startOnView0();
            struct SRow {
                const char* name;
                std::vector<int> place;
                const char* help;
            };
            const SRow rows[] = {
                { "selectionFolderCrumb", { 132, 14, 60, 43 }, "" },
                { "selectionPurpose", { 76, 14, 60, 43 }, "" },
                { "selectionRoot", { 20, 14, 60, 43 }, "" },
                { "selectionBack", { 35, 397, 85, 60 }, "" },
                { "selectionGrid", { 40, 85, 650, 267 }, "w4724" },
                { "selectionDevices", { 365, 5, 130, 60 }, "" },
                { "selectionDevicesMachine", { 0, 0, 65, 60 }, "w0102" },
                { "selectionDevicesUsb", { 65, 0, 65, 60 }, "w5627" },
                { "selectionSearch", { 633, 4, 83, 65 }, "w0119" },
                { "selectionSide", { 716, 0, 84, 480 }, "" },
                { "selectionSideFiles", { 4, 8, 75, 117 }, "w4971" },
                { "selectionSideEdit", { 1, 135, 81, 95 }, "w0134" },
                { "selectionSideLayers", { 0, 247, 83, 95 }, "w0402" },
                { "selectionSideLayerMode", { 24, 25, 37, 20 }, "" },
                { "selectionSideStitchOut", { 4, 370, 78, 95 }, "w0182" },
                { "selectionForward", { 612, 397, 85, 60 }, "" },
                { "selectionPosition", { 335, 410, 68, 32 }, "" },
                { "selectionFiles", { 5, 0, 76, 72 }, "w4971" },
                { "selectionFreeSpace", { 500, 15, 110, 40 }, "" },
                { "selectionFreeSpaceBar", { 6, 7, 98, 28 }, "w4950" },
                { "selectionMoreCrumb", { 187, 14, 60, 43 }, "" },
                { "selectionUp", { 134, 6, 112, 60 }, "" },
                { "selectionRootDeck", { 76, 4, 60, 60 }, "" },
            };
            for (const SRow& row : rows) {
                UIF::CUIFWidget* w = built(row.name);
                ASSERT_NE(w, nullptr) << row.name;
                EXPECT_EQ(placeOf(w), row.place) << row.name;
                EXPECT_EQ(helpOf(w), row.help) << row.name;
            }
            auto* grid = dynamic_cast<UIF::CUIFList*>(built("selectionGrid"));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->getItemCount(), 10);
            EXPECT_EQ(grid->getValueModel(), window->getStorageDeviceCatalog());
            const char* items[] = { "selectionItemA_0", "selectionItemA_1", "selectionItemC", "selectionItemD_0",
                "selectionItemD_1", "selectionItemF_0", "selectionItemF_1", "selectionItemF_2", "selectionItemF_3",
                "selectionItemF_4" };
            for (int i = 0; i < 10; ++i) {
                UIF::CUIFWidget* item = built(items[i]);
                ASSERT_NE(item, nullptr) << items[i];
                EXPECT_EQ(item->getTag(), 1.0F) << items[i];
                const PegRect r = item->outerRect();
                EXPECT_EQ(r.right - r.left + 1, 130) << items[i];
                EXPECT_EQ(r.bottom - r.top + 1, 130) << items[i];
            }
            for (const char* paging : { "selectionBack", "selectionForward" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(paging))->getRepeatMode(),
                    UIF::CUIFClickable::eRepeatAuto)
                    << paging;
        });
    }

    TEST_F(UIMRXEmbroideryBrowser, OnlyTheOpenDevicesButtonIsSelectedAndTheRootButtonReopensIt)
    {
        onUi([this] { startOnView0(); });
        settleDevice("EmbroideryUserDesigns");
        onUi([this] {
            EXPECT_EQ(device(), "EmbroideryUserDesigns");
            EXPECT_TRUE(built("selectionDevicesMachine")->isSelected());
            EXPECT_FALSE(built("selectionDevicesUsb")->isSelected());
            EXPECT_EQ(showing("selectionRootDeck"), "selectionRootDesigns");
        });
        settleDevice("EBY_PC_CARD");
        onUi([this] {
            drain();
            EXPECT_EQ(device(), "EBY_PC_CARD");
            EXPECT_FALSE(built("selectionDevicesMachine")->isSelected());
            EXPECT_TRUE(built("selectionDevicesUsb")->isSelected());
            EXPECT_EQ(showing("selectionRootDeck"), "selectionRootUsb");
            press("selectionRootUsbOpen");
        });
        settleDevice("EBY_PC_CARD");
        onUi([this] {
            EXPECT_EQ(device(), "EBY_PC_CARD") << "the root button reopens the open device";
            press("selectionDevicesMachine");
        });
        settleDevice("EmbroideryUserDesigns");
        onUi([this] {
            drain();
            EXPECT_EQ(device(), "EmbroideryUserDesigns");
            EXPECT_EQ(showing("selectionRootDeck"), "selectionRootDesigns");
        });
    }

    TEST_F(UIMRXEmbroideryBrowser, AtTheDeviceRootTheFolderCrumbAndTheEmptySearchAreHidden)
    {
        onUi([this] { startOnView0(); });
        settleDevice("EmbroideryUserDesigns");
        onUi([this] {
            drain();
            EXPECT_FALSE(built("selectionFolderCrumb")->isVisible()) << "no folder below the root";
            EXPECT_EQ(showing("selectionMoreCrumb"), "selectionMoreCrumbRoot");
            EXPECT_FALSE(built("selectionSearch")->isVisible()) << "an empty device";
        });
    }

    TEST_F(UIMRXEmbroideryBrowser, TheSearchKeypadTypesIntoTheDesignNumberAndClearsOnShowAndHide)
    {
        onUi([this] {
            start();
            window->getControl()->setValue(1);
            drain();
            UICUtil::CUIModelText* text = window->getDesignNumberText();
            ASSERT_NE(text, nullptr);
            struct SRow {
                const char* name;
                std::vector<int> place;
                const char* help;
            };
            const SRow rows[] = {
                { "searchKeypad", { 467, 82, 211, 302 }, "" },
                { "searchPadField", { 0, 0, 140, 60 }, "w4651" },
                { "searchPadBack", { 140, 0, 70, 60 }, "w4606" },
                { "searchPadKey0", { 70, 241, 70, 60 }, "" },
                { "searchPadKey9", { 140, 181, 70, 60 }, "" },
                { "searchGrid", { 40, 85, 396, 267 }, "w4724" },
                { "searchDevices", { 454, 5, 130, 60 }, "" },
                { "searchDevicesUsb", { 65, 0, 65, 60 }, "w4501" },
                { "searchFiles", { 6, 2, 76, 72 }, "w0266" },
                { "searchSideFiles", { 6, 7, 69, 118 }, "w4971" },
                { "searchUp", { 78, 6, 113, 60 }, "" },
            };
            for (const SRow& row : rows) {
                UIF::CUIFWidget* w = built(row.name);
                ASSERT_NE(w, nullptr) << row.name;
                EXPECT_EQ(placeOf(w), row.place) << row.name;
                EXPECT_EQ(helpOf(w), row.help) << row.name;
            }
            EXPECT_EQ(dynamic_cast<UIF::CUIFList*>(built("searchGrid"))->getItemCount(), 6);
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built("searchPadBack"))->getRepeatMode(),
                UIF::CUIFClickable::eRepeatAuto);
            for (const char* key : { "searchPadKey1", "searchPadKey2", "searchPadKey0", "searchPadKey9" })
                press(key);
            EXPECT_STREQ(text->getText(), "1209");
            press("searchPadBack");
            EXPECT_STREQ(text->getText(), "120");
            press("searchPadField");
            EXPECT_STREQ(text->getText(), "") << "a press on the field clears it";
            // A long number is passed on as typed.
            for (int i = 0; i < 30; ++i)
                press(i % 2 == 0 ? "searchPadKey7" : "searchPadKey3");
            EXPECT_EQ(std::string(text->getText()).size(), 30U);
            window->getControl()->setValue(0);
            drain();
            EXPECT_STREQ(text->getText(), "") << "hidden with the view";
            window->getControl()->setValue(1);
            drain();
            press("searchPadKey5");
            window->getControl()->setValue(0);
            drain();
            window->getControl()->setValue(1);
            drain();
            EXPECT_STREQ(text->getText(), "") << "shown again";
        });
    }

    TEST_F(UIMRXEmbroideryBrowser, TheSaveAndDeletionScreensHoldTheirTileGridsAndButtons)
    {
        onUi([this] {
            start();
            struct SRow {
                const char* name;
                std::vector<int> place;
                const char* help;
            };
            const SRow rows[] = {
                { "saveStatus", { 716, 0, 84, 480 }, "" },
                { "saveStatusLayerMode", { 24, 272, 37, 20 }, "" },
                { "saveDevicesUsb", { 65, 0, 65, 60 }, "w4501" },
                { "saveUp", { 77, 2, 169, 60 }, "" },
                { "saveFiles", { 4, 0, 76, 72 }, "w0266" },
                { "saveNew", { 0, 0, 130, 130 }, "w0408" },
                { "saveNewButton", { 0, 0, 130, 130 }, "w4745" },
                { "saveItemA_0", { 130, 0, 130, 130 }, "" },
                { "saveItemB_0", { 0, 130, 130, 130 }, "" },
                { "saveBack", { 35, 340, 85, 60 }, "w0117" },
                { "savePosition", { 336, 354, 68, 32 }, "" },
                { "saveOk", { 560, 395, 130, 60 }, "w0315" },
                { "saveCancel", { 430, 395, 130, 60 }, "w0266" },
                { "deleteGrid", { 40, 85, 664, 267 }, "w4724" },
                { "deleteItem0", { -10, 0, 150, 130 }, "" },
                { "deleteItem9", { 510, 130, 150, 130 }, "" },
                { "deleteItem9Mark", { 108, 10, 40, 40 }, "" },
                { "deleteSideFiles", { 0, 9, 75, 117 }, "w4971" },
                { "deleteFreeSpaceBar", { 6, 7, 98, 28 }, "" },
                { "deleteUp", { 78, 5, 169, 60 }, "" },
            };
            for (const SRow& row : rows) {
                UIF::CUIFWidget* w = built(row.name);
                ASSERT_NE(w, nullptr) << row.name;
                EXPECT_EQ(placeOf(w), row.place) << row.name;
                EXPECT_EQ(helpOf(w), row.help) << row.name;
            }
            auto* save = dynamic_cast<UIF::CUIFList*>(built("saveGrid"));
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->getItemCount(), 9) << "the tile is no item";
            EXPECT_EQ(built("saveNew")->parent(), save);
            EXPECT_EQ(built("saveNewButton")->getStyle(), 0x800);
            EXPECT_EQ(built("saveNewButton")->getTag(), 1.0F);
            EXPECT_EQ(built("saveOk")->getStyle(), 0);
            EXPECT_EQ(built("saveCancel")->getStyle(), 0);
            auto* remove = dynamic_cast<UIF::CUIFList*>(built("deleteGrid"));
            ASSERT_NE(remove, nullptr);
            EXPECT_EQ(remove->getItemCount(), 10);
            EXPECT_TRUE(remove->hasOption(4));
            EXPECT_TRUE(built("deleteItem3")->hasStatus(0x8000));
        });
    }

    // The crumb decks over plain models: the more crumb by folder depth, the
    // folder crumb by the top-level folder's index (-1: none of the four).
    class UIMRXEmbroideryBrowserCrumbs : public test::CScreenTableFixture {
    protected:
        void SetUp() override { setUpTree({}, buildEmbroidery); }
        std::string shown(const char* name) const
        {
            auto* d = dynamic_cast<UIF::CUIFCardDeck*>(binder[name]);
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "none";
            for (const auto& [key, widget] : binder.index)
                if (widget == d->getCurrentCard()->getWidget())
                    return key;
            return "unnamed";
        }
    };

    TEST_F(UIMRXEmbroideryBrowserCrumbs, TheCrumbsFollowTheDepthAndTheTopLevelFolder)
    {
        onUi([this] {
            show();
            struct SCase {
                float value;
                const char* folderCard;
                const char* moreCard;
            };
            const SCase cases[] = {
                { 0, "selectionFolderCrumbMotifs", "selectionMoreCrumbRoot" },
                { 1, "selectionFolderCrumbAlphabets", "selectionMoreCrumbOne" },
                { 2, "selectionFolderCrumbStitches", "selectionMoreCrumbMore" },
                { 3, "selectionFolderCrumbPersonal", "selectionMoreCrumbMore" },
                { -1, "selectionFolderCrumbPlain", "selectionMoreCrumbMore" },
                { 7, "selectionFolderCrumbPlain", "selectionMoreCrumbMore" },
            };
            UIF::CUIFDefaultValueModel* name = binder.model(embroidery::eBrowserFolderName);
            UIF::CUIFDefaultValueModel* depth = binder.model(embroidery::eBrowserDepth);
            name->setMin(-1.0F);
            depth->setMax(10.0F);
            for (const SCase& c : cases) {
                name->setValue(c.value);
                depth->setValue(c.value < 0 ? 5.0F : c.value);
                drain();
                EXPECT_EQ(shown("selectionFolderCrumbDeck"), c.folderCard) << c.value;
                EXPECT_EQ(shown("selectionMoreCrumb"), c.moreCard) << c.value;
            }
        });
    }

} // namespace
} // namespace UIMRX
