// The design selection screen (view 0) over the real embroidery
// sub-application and its catalogue: its rows in their places, the device
// buttons and the device-root button following the open device, the crumbs
// at the device root; and the crumb decks over plain models, by folder depth
// and top-level folder.
#include "ui/uimrx/cuiwinembroidery.h"

#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // A widget's place within its parent, its size the built one (a hidden
    // widget lies collapsed).
    std::vector<int> placeOf(UIF::CUIFWidget* w)
    {
        const PegRect r = w->outerRect();
        const PegRect p = w->parent()->outerRect();
        return { r.left - p.left, r.top - p.top, w->getWidth(), w->getHeight() };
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
                EXPECT_EQ(placeOf(item), (std::vector<int>{ 130 * (i % 5), 130 * (i / 5), 130, 130 })) << items[i];
            }
            for (const char* paging : { "selectionBack", "selectionForward" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(paging))->getRepeatMode(),
                    UIF::CUIFClickable::eRepeatAuto)
                    << paging;
        });
    }

    TEST_F(UIMRXEmbroideryBrowser, EachScreensDeviceButtonsFollowTheirOwnDevices)
    {
        onUi([this] {
            start();
            struct SCase {
                const char* button;
                const char* device;
            };
            const SCase cases[] = {
                { "selectionDevicesMachine", "EmbroideryUserDesigns" },
                { "selectionDevicesUsb", "EBY_PC_CARD" },
                { "searchDevicesMachine", "EmbroideryUserDesigns" },
                { "searchDevicesUsb", "EBY_PC_CARD" },
                { "saveDevicesMachine", "MyDesign" },
                { "saveDevicesUsb", "EBY_PC_CARD" },
                { "deleteDevicesMachine", "MyDesign" },
                { "deleteDevicesUsb", "EBY_PC_CARD" },
            };
            for (const SCase& c : cases) {
                ASSERT_NE(built(c.button), nullptr) << c.button;
                auto* state = dynamic_cast<UICUtil::CModelDeviceState*>(built(c.button)->getPresentationModel());
                ASSERT_NE(state, nullptr) << c.button;
                EXPECT_STREQ(state->getDeviceName(), c.device) << c.button;
                // Neither device is open: nothing shows selected.
                EXPECT_FALSE(built(c.button)->isSelected()) << c.button;
            }
            EXPECT_EQ(showing("selectionRootDeck"), "selectionRootUsb") << "the machine memory is not open";
        });
    }

    TEST_F(UIMRXEmbroideryBrowser, AtTheDeviceRootTheFolderCrumbAndTheEmptySearchAreHidden)
    {
        onUi([this] {
            startOnView0();
            EXPECT_FALSE(built("selectionFolderCrumb")->isVisible()) << "no folder below the root";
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
            window->getControl()->setValue(2);
            drain();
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
            };
            for (const SRow& row : rows) {
                UIF::CUIFWidget* w = built(row.name);
                ASSERT_NE(w, nullptr) << row.name;
                EXPECT_EQ(placeOf(w), row.place) << row.name;
                EXPECT_EQ(helpOf(w), row.help) << row.name;
            }
            window->getControl()->setValue(5);
            drain();
            const SRow deletion[] = {
                { "deleteGrid", { 40, 85, 664, 267 }, "w4724" },
                { "deleteItem0", { -10, 0, 150, 130 }, "" },
                { "deleteItem9", { 510, 130, 150, 130 }, "" },
                { "deleteItem9Mark", { 108, 10, 40, 40 }, "" },
                { "deleteSideFiles", { 0, 9, 75, 117 }, "w4971" },
                { "deleteFreeSpaceBar", { 6, 7, 98, 28 }, "" },
                { "deleteUp", { 78, 5, 169, 60 }, "" },
            };
            for (const SRow& row : deletion) {
                UIF::CUIFWidget* w = built(row.name);
                ASSERT_NE(w, nullptr) << row.name;
                EXPECT_EQ(placeOf(w), row.place) << row.name;
                EXPECT_EQ(helpOf(w), row.help) << row.name;
            }
            auto* save = dynamic_cast<UIF::CUIFList*>(built("saveGrid"));
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->getItemCount(), 9) << "the tile is no item";
            EXPECT_EQ(built("saveNew")->parent(), save);
            EXPECT_EQ(built("saveNewButton")->getStyle(), 0x808) << "keeps its fire-on-press bit";
            EXPECT_EQ(built("saveNewButton")->getTag(), 1.0F);
            EXPECT_EQ(built("saveOk")->getStyle(), 0);
            EXPECT_EQ(built("saveCancel")->getStyle(), 0);
            auto* remove = dynamic_cast<UIF::CUIFList*>(built("deleteGrid"));
            ASSERT_NE(remove, nullptr);
            EXPECT_EQ(remove->getItemCount(), 10);
            EXPECT_TRUE(built("deleteItem3")->hasStatus(0x8000));
        });
    }

    TEST_F(UIMRXEmbroideryBrowser, TheStitchOutScreenShowsTheDesignReadoutsAndSwitches)
    {
        onUi([this] {
            start();
            window->getControl()->setValue(8);
            drain();
            struct SRow {
                const char* name;
                std::vector<int> place;
                const char* help;
            };
            const SRow rows[] = {
                { "stitchOutView", { 96, 71, 608, 308 }, "" },
                { "stitchOutEndurance", { 547, 71, 158, 64 }, "w4657" },
                { "stitchOutSide", { 716, 0, 84, 480 }, "" },
                { "stitchOutSideLayerMode", { 24, 272, 37, 20 }, "" },
                { "stitchOutDraft", { 570, 395, 70, 65 }, "w4780" },
                { "stitchOutCrumb", { 90, 14, 60, 43 }, "" },
                { "stitchOutTotal", { 228, 389, 338, 38 }, "" },
                { "stitchOutTotalBar", { 9, 9, 321, 24 }, "" },
                { "stitchOutLayer", { 228, 422, 338, 38 }, "" },
                { "stitchOutTotalTime", { 95, 395, 130, 30 }, "" },
                { "stitchOutLayerTime", { 95, 425, 130, 30 }, "" },
                { "stitchOutMono", { 640, 395, 70, 65 }, "w0142" },
            };
            for (const SRow& row : rows) {
                UIF::CUIFWidget* w = built(row.name);
                ASSERT_NE(w, nullptr) << row.name;
                EXPECT_EQ(placeOf(w), row.place) << row.name;
                EXPECT_EQ(helpOf(w), row.help) << row.name;
            }
            EXPECT_EQ(built("stitchOutView")->getStyle(), 0x1E00);
            EXPECT_EQ(built("stitchOutView")->getPresentationModel(), window->getDrawer());
            EXPECT_NE(built("view08Bar"), nullptr) << "the card's status bar";
            EXPECT_TRUE(dynamic_cast<UIF::CUIFClickable*>(built("stitchOutMono"))->getOptionFlags() & 1U);
            UICEby::CUICEbyControl* control = window->getControl();
            auto barModel = [this](const char* name) {
                auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(built(name));
                return bar != nullptr ? bar->getValueModel() : nullptr;
            };
            EXPECT_EQ(barModel("stitchOutTotalBar"), control->getTotalRemainingStitchesModel());
            EXPECT_EQ(barModel("stitchOutLayerBar"), control->getLayerRemainingStitchesModel());
            EXPECT_EQ(built("stitchOutTotalTime")->getPresentationModel(), control->getTotalRemainingTimeModel());
            EXPECT_EQ(built("stitchOutLayerTime")->getPresentationModel(), control->getLayerRemainingTimeModel());
        });
    }

    // The crumb decks over plain models: the more crumb by folder depth, the
    // folder crumb by the top-level folder's index (-1: none of the four).
    class UIMRXEmbroideryBrowserCrumbs : public test::CScreenTableFixture {
    protected:
        void SetUp() override { setUpTree({ { "SWGBACKGROUND", 800, 480, 0x3C, 0x8C, 0x3C } }, buildEmbroidery); }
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
                const char* moreCard; // none: an empty card, not checked here
            };
            const SCase cases[] = {
                { 0, "selectionFolderCrumbMotifs", nullptr },
                { 1, "selectionFolderCrumbAlphabets", nullptr },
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
                if (c.moreCard != nullptr) {
                    EXPECT_EQ(shown("selectionMoreCrumb"), c.moreCard) << c.value;
                }
            }
        });
    }

} // namespace
} // namespace UIMRX
