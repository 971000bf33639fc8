// The design selection screen (view 0) over the real embroidery
// sub-application and its catalogue: its rows in their places, the device
// buttons and the device-root button following the open device, the crumbs
// at the device root; and, over plain models, the crumb decks by folder
// depth and top-level folder, what each button runs and in which order, the
// grids' paging and the skip-stitches screen's touches.
#include "ui/uimrx/cuiwinembroidery.h"

#include "frame/mmu/crcptr.h"
#include "oxf/OXFTest.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/catalogtesttree.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/cknobservices.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uiceby/cuiactionebyskipstitches.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uicutil/casyncthumbnailgenerator.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifactionposcb.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    // A widget's place within its parent, its size the built one (a hidden
    // widget lies collapsed).
    std::vector<int> placeOf(UIF::CUIFWidget* w)
    {
        // Subtracting the parent's corner keeps the expected numbers independent of where the
        // parent lies: a child at 720 in a parent at 716 gives 4.
        const PegRect r = w->outerRect();
        const PegRect p = w->parent()->outerRect();
        return { r.left - p.left, r.top - p.top, w->getWidth(), w->getHeight() };
    }

    // Turns a null help id into an empty string, so that the tables can write "" for a widget
    // without help and the comparison never builds a string from null.
    std::string helpOf(UIF::CUIFWidget* w)
    {
        const char* help = w->getHelpId();
        return help != nullptr ? help : "";
    }

    // Runs the window over a real device manager and catalogue. Widgets and models are touched
    // inside onUi, while the waits for background work stand outside it; a test therefore
    // alternates between a UI step, a settle and a UI step that drains and checks.
    class UIMRXEmbroideryBrowser : public test::CEmbroideryWindowFixture {
    protected:
        // The frame's parts run their charts as in the process, the
        // catalogue on the device manager.
        void startParts()
        {
            onUi([this] {
                UICI::CUIThingContainer& parts = app->getContainer();
                // The behaviour is started only once the relations are resolved, since a failed
                // ASSERT leaves the lambda. It leaves no more than the lambda, though: the settle
                // below still runs.
                ASSERT_TRUE(parts.resolveRelations());
                ASSERT_TRUE(parts.startBehavior(worker.thread.get()));
                parts.initialize(UICI::CUIConfirmationTokenPtr());
            });
            oxf::test::settle();
        }
        // Has to be called from within onUi, as it sets the view number and drains the messages
        // this causes. After it the selection screen is the one shown.
        void startOnView0()
        {
            start();
            window->getControl()->setValue(0);
            drain();
        }
        // The browser started on its selection screen with the device of
        // stored designs attached.
        void openWith(UICI::test::CListingDevice* designs)
        {
            // The device is attached and settled before the parts start, so it is already there
            // when their charts first run. The tests that expect the machine memory to be open
            // without a press depend on this order.
            devices->attachDevice(designs);
            oxf::test::settle();
            startParts();
            onUi([this] { startOnView0(); });
            oxf::test::settle();
        }
        // One expected widget: its name, its left, top, width and height as placeOf gives them,
        // and its help id, with "" for none.
        struct SRow {
            const char* name;
            std::vector<int> place;
            const char* help;
        };
        void expectRows(const std::vector<SRow>& rows) const
        {
            for (const SRow& row : rows) {
                UIF::CUIFWidget* w = built(row.name);
                // A widget that was not built ends the whole table here, because the lines below
                // would use a null pointer. A wrong place or help is only noted and the next row
                // is still checked.
                ASSERT_NE(w, nullptr) << row.name;
                EXPECT_EQ(placeOf(w), row.place) << row.name;
                EXPECT_EQ(helpOf(w), row.help) << row.name;
            }
        }
    };

    // Checks positions against the parent, not the screen. The two device buttons show it: at 0
    // and 65, each 65 wide, they fill the strip of 130 that lies at 365.
    TEST_F(UIMRXEmbroideryBrowser, TheSelectionScreenLaysItsRowsOutWithTheirHelp)
    {
        onUi([this] {
            startOnView0();
            const std::vector<SRow> rows = {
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
            expectRows(rows);
            auto* grid = dynamic_cast<UIF::CUIFList*>(built("selectionGrid"));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->getItemCount(), 10);
            // The grid scrolls over the catalogue object itself, so the test compares pointers and
            // not values.
            EXPECT_EQ(grid->getValueModel(), window->getStorageDeviceCatalog());
            // The names are in the order of the grid's cells, left to right and then down, because
            // the loop below works out each expected place from the index.
            const char* items[] = { "selectionItemA_0", "selectionItemA_1", "selectionItemC", "selectionItemD_0",
                "selectionItemD_1", "selectionItemF_0", "selectionItemF_1", "selectionItemF_2", "selectionItemF_3",
                "selectionItemF_4" };
            for (int i = 0; i < 10; ++i) {
                UIF::CUIFWidget* item = built(items[i]);
                ASSERT_NE(item, nullptr) << items[i];
                EXPECT_EQ(item->getTag(), 1.0F) << items[i];
                // Five cells to a row at a step of 130. For i = 7 this gives 7 % 5 = 2, so left
                // 260, and 7 / 5 = 1, so top 130.
                EXPECT_EQ(placeOf(item), (std::vector<int> { 130 * (i % 5), 130 * (i / 5), 130, 130 })) << items[i];
            }
            // Both paging buttons have to repeat while held. The timing of that repeat is checked
            // over the plain models, further down.
            for (const char* paging : { "selectionBack", "selectionForward" })
                EXPECT_EQ(
                    dynamic_cast<UIF::CUIFClickable*>(built(paging))->getRepeatMode(), UIF::CUIFClickable::eRepeatAuto)
                    << paging;
        });
    }

    // No device is attached here, so the test reads which device each button is tied to and sees
    // all of them unselected.
    TEST_F(UIMRXEmbroideryBrowser, EachScreensDeviceButtonsFollowTheirOwnDevices)
    {
        onUi([this] {
            // No view is chosen: the buttons of the four screens are looked up by name straight
            // after the start, whichever screen shows.
            start();
            struct SCase {
                const char* button;
                const char* device;
            };
            // The machine button does not mean the same device throughout: selection and search
            // read the stored designs, while save and delete work on MyDesign. The USB buttons
            // share one device.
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
                // The cast shows that the button is driven by a device state model and gives
                // access to the device name, which the plain presentation model does not offer.
                auto* state = dynamic_cast<UICUtil::CModelDeviceState*>(built(c.button)->getPresentationModel());
                ASSERT_NE(state, nullptr) << c.button;
                EXPECT_STREQ(state->getDeviceName(), c.device) << c.button;
                // Neither device is open: nothing shows selected.
                EXPECT_FALSE(built(c.button)->isSelected()) << c.button;
            }
            // The root deck has a card for the designs and one for USB. With the designs device
            // closed it falls to the USB card, even though no stick is open.
            EXPECT_EQ(showing("selectionRootDeck"), "selectionRootUsb") << "the machine memory is not open";
        });
    }

    // With no device attached the catalogue has neither a folder below the root nor an entry, the
    // two conditions these widgets are shown by.
    TEST_F(UIMRXEmbroideryBrowser, AtTheDeviceRootTheFolderCrumbAndTheEmptySearchAreHidden)
    {
        onUi([this] {
            startOnView0();
            EXPECT_FALSE(built("selectionFolderCrumb")->isVisible()) << "no folder below the root";
            EXPECT_FALSE(built("selectionSearch")->isVisible()) << "an empty device";
        });
    }

    // Types through real key presses and reads the window's design number text. Besides typing, it
    // covers the three ways the text is emptied: a press on the field, hiding the screen and
    // showing it again.
    TEST_F(UIMRXEmbroideryBrowser, TheSearchKeypadTypesIntoTheDesignNumberAndClearsOnShowAndHide)
    {
        onUi([this] {
            start();
            window->getControl()->setValue(1);
            drain();
            // The places below are those at rest, so the slide has to end before the rows are
            // compared.
            ticks(10); // the keys slide in
            UICUtil::CUIModelText* text = window->getDesignNumberText();
            ASSERT_NE(text, nullptr);
            // The keys stand on a raster 70 wide and 60 high: key 9 at 140,181 is in the third
            // column, key 0 at 70,241 in the second column and one row lower.
            const std::vector<SRow> rows = {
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
            expectRows(rows);
            EXPECT_EQ(dynamic_cast<UIF::CUIFList*>(built("searchGrid"))->getItemCount(), 6);
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built("searchPadBack"))->getRepeatMode(),
                UIF::CUIFClickable::eRepeatAuto);
            for (const char* key : { "searchPadKey1", "searchPadKey2", "searchPadKey0", "searchPadKey9" })
                press(key);
            // The digits are appended in the order pressed, with the 0 kept in the middle as text;
            // the back key then takes off the last one and leaves 120.
            EXPECT_STREQ(text->getText(), "1209");
            press("searchPadBack");
            EXPECT_STREQ(text->getText(), "120");
            press("searchPadField");
            EXPECT_STREQ(text->getText(), "") << "a press on the field clears it";
            // A long number is passed on as typed.
            for (int i = 0; i < 30; ++i)
                press(i % 2 == 0 ? "searchPadKey7" : "searchPadKey3");
            // Thirty presses alternate between 7 and 3. Only the length is compared, which is
            // enough to show that the keypad cuts nothing off.
            EXPECT_EQ(std::string(text->getText()).size(), 30U);
            window->getControl()->setValue(0);
            drain();
            EXPECT_STREQ(text->getText(), "") << "hidden with the view";
            window->getControl()->setValue(1);
            drain();
            ticks(10);
            // Puts a digit in before the view is left again. Without it the last check would look
            // at a text that was empty already and prove nothing.
            press("searchPadKey5");
            window->getControl()->setValue(0);
            drain();
            window->getControl()->setValue(1);
            drain();
            EXPECT_STREQ(text->getText(), "") << "shown again";
        });
    }

    // Goes through two screens in one run, view 2 for saving and view 5 for deletion, since both
    // use a tile grid with a cell raster of their own.
    TEST_F(UIMRXEmbroideryBrowser, TheSaveAndDeletionScreensHoldTheirTileGridsAndButtons)
    {
        onUi([this] {
            start();
            window->getControl()->setValue(2);
            drain();
            // The tile for a new design fills the cell at 0,0, so the first stored item starts one
            // cell to the right, at 130,0, and the second row starts at 0,130.
            const std::vector<SRow> rows = {
                { "saveStatus", { 716, 0, 84, 480 }, "" },
                { "saveStatusLayerMode", { 24, 272, 37, 20 }, "" },
                { "saveDevicesUsb", { 65, 0, 65, 60 }, "w4501" },
                { "saveUp", { 77, 2, 169, 60 }, "" },
                { "saveFiles", { 4, 0, 76, 72 }, "w0266" },
                { "saveFreeSpaceBar", { 6, 7, 98, 28 }, "w4950" },
                { "saveNew", { 0, 0, 130, 130 }, "w0408" },
                { "saveNewButton", { 0, 0, 130, 130 }, "w4745" },
                { "saveItemA_0", { 130, 0, 130, 130 }, "" },
                { "saveItemB_0", { 0, 130, 130, 130 }, "" },
                { "saveBack", { 35, 340, 85, 60 }, "w0117" },
                { "savePosition", { 336, 354, 68, 32 }, "" },
                { "saveOk", { 560, 395, 130, 60 }, "w0315" },
                { "saveCancel", { 430, 395, 130, 60 }, "w0266" },
            };
            expectRows(rows);
            window->getControl()->setValue(5);
            drain();
            // The deletion items are 150 wide at a step of 130 and start at -10, so neighbours
            // overlap by 20. The last one, in the fifth column, lies at 4 * 130 - 10 = 510.
            const std::vector<SRow> deletion = {
                { "deleteGrid", { 40, 85, 664, 267 }, "w4724" },
                { "deleteItem0", { -10, 0, 150, 130 }, "" },
                { "deleteItem9", { 510, 130, 150, 130 }, "" },
                { "deleteItem9Mark", { 108, 10, 40, 40 }, "" },
                { "deleteSideFiles", { 0, 9, 75, 117 }, "w4971" },
                { "deleteFreeSpaceBar", { 6, 7, 98, 28 }, "" },
                { "deleteUp", { 78, 5, 169, 60 }, "" },
            };
            expectRows(deletion);
            auto* save = dynamic_cast<UIF::CUIFList*>(built("saveGrid"));
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->getItemCount(), 9) << "the tile is no item";
            // The tile is a child of the list but is left out of its item count: nine items and
            // the tile make up the ten cells. A page therefore moves by nine entries, not ten.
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

    // Looks at places first and then at the wiring: the design view, the bars and the times must
    // hold the very objects that the window's drawer and control own.
    TEST_F(UIMRXEmbroideryBrowser, TheStitchOutScreenShowsTheDesignReadoutsAndSwitches)
    {
        onUi([this] {
            start();
            window->getControl()->setValue(8);
            drain();
            const std::vector<SRow> rows = {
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
            expectRows(rows);
            EXPECT_EQ(built("stitchOutView")->getStyle(), 0x1E00);
            // The view draws whatever the drawer presents; comparing the pointers makes sure that
            // it is the window's own drawer.
            EXPECT_EQ(built("stitchOutView")->getPresentationModel(), window->getDrawer());
            EXPECT_NE(built("view08Bar"), nullptr) << "the card's status bar";
            EXPECT_TRUE(dynamic_cast<UIF::CUIFClickable*>(built("stitchOutMono"))->getOptionFlags() & 1U);
            UICEby::CUICEbyControl* control = window->getControl();
            // Finds a bar by name and gives its model. The cast yields null for an absent widget
            // or one of another type, and the lambda passes that null on instead of using it.
            auto barModel = [this](const char* name) {
                auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(built(name));
                return bar != nullptr ? bar->getValueModel() : nullptr;
            };
            EXPECT_EQ(barModel("stitchOutTotalBar"), control->getTotalRemainingStitchesModel());
            EXPECT_EQ(barModel("stitchOutLayerBar"), control->getLayerRemainingStitchesModel());
            // The times come from the control as presentation models, so they are read with
            // getPresentationModel, whereas the bars above hold value models.
            EXPECT_EQ(built("stitchOutTotalTime")->getPresentationModel(), control->getTotalRemainingTimeModel());
            EXPECT_EQ(built("stitchOutLayerTime")->getPresentationModel(), control->getLayerRemainingTimeModel());
        });
    }

    // Two devices as the device manager hands them to the catalogue: what
    // one screen opens, device or folder, is what all four show; only the
    // open device's buttons show selected; a folder's icon is its top-level
    // folder's whatever its own name; the more-levels icon only from two
    // levels down; the up button opens the parent; long and control-laden
    // names only draw; a stick taken away leaves its screens empty.
    TEST_F(UIMRXEmbroideryBrowser, ADeviceOrFolderOpenedOnOneScreenIsTheOneAllFourShow)
    {
        // The device names have to match the ones the bindings use, as the buttons and the root
        // deck find their device by name.
        auto* designs = new UICI::test::CListingDevice("EmbroideryUserDesigns");
        auto* usb = new UICI::test::CListingDevice("EBY_PC_CARD");
        // The test takes references of its own before anything is attached. The raw pointers are
        // used again for detaching at the end, and these references keep the devices alive until
        // then.
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> heldDesigns(designs);
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> heldUsb(usb);
        for (int i = 0; i < 3; ++i)
            designs->addEntry("design" + std::to_string(i));
        PCC::CCatalogNodePtr motifs = UICI::test::storeOf(usb->root).createFolder("Motifs");
        // The inner folder is named MyDesign on purpose: that name is itself in the list of
        // top-level folders, at index 3. A lookup by the folder's own name would show the personal
        // icon, while Motifs, index 0, is expected.
        PCC::CCatalogNodePtr inner = UICI::test::storeOf(motifs).createFolder("MyDesign");
        // One name far too long for a tile and one with a tab and a control character. Nothing
        // compares how they look; the paint calls further down only have to get through them.
        UICI::test::storeOf(inner).createEntry(std::string(200, 'n'));
        UICI::test::storeOf(inner).createEntry("tab\there\x01");
        devices->attachDevice(designs);
        devices->attachDevice(usb);
        oxf::test::settle();
        // One row per button with the selection expected in each of the two states, so the same
        // table serves after each device is opened.
        struct SButton {
            const char* name;
            bool designsOpen; // selected while the machine memory is open
            bool usbOpen; // selected while the stick is open
        };
        // The machine buttons of the save and delete screens are false in both columns. They
        // follow MyDesign, and no such device is attached here.
        const SButton buttons[] = {
            { "selectionDevicesMachine", true, false },
            { "selectionDevicesUsb", false, true },
            { "searchDevicesMachine", true, false },
            { "searchDevicesUsb", false, true },
            { "saveDevicesMachine", false, false },
            { "saveDevicesUsb", false, true },
            { "deleteDevicesMachine", false, false },
            { "deleteDevicesUsb", false, true },
        };
        // Changes the screen through the control's value and drains. It touches the window, so it
        // is used within onUi only.
        auto view = [this](float number) {
            window->getControl()->setValue(number);
            drain();
        };
        startParts();
        onUi([&] {
            startOnView0();
            // Only the press happens in this step. The catalogue opens the device in the
            // background, so the results are read after the settle, in a step that drains first.
            press("selectionDevicesMachine");
        });
        oxf::test::settle();
        onUi([&] {
            drain();
            // All eight buttons are checked although view 0 alone is showing: the hidden screens
            // must follow the shared catalogue too.
            for (const SButton& b : buttons)
                EXPECT_EQ(built(b.name)->isSelected(), b.designsOpen) << b.name;
            EXPECT_EQ(showing("selectionRootDeck"), "selectionRootDesigns");
            EXPECT_TRUE(built("selectionSearch")->isVisible()) << "the folder holds entries";
            EXPECT_FALSE(built("selectionFolderCrumb")->isVisible()) << "at the device root";
            EXPECT_FALSE(built("selectionMoreCrumb")->isVisible()) << "its empty card draws nothing";
            view(1);
            // The stick is opened from the search screen this time, so the selection screen has to
            // pick up a change that was not made on it.
            press("searchDevicesUsb");
        });
        oxf::test::settle();
        onUi([&] {
            drain();
            for (const SButton& b : buttons)
                EXPECT_EQ(built(b.name)->isSelected(), b.usbOpen) << b.name;
            view(0);
            EXPECT_EQ(showing("selectionRootDeck"), "selectionRootUsb");
            // Folders are opened on the catalogue directly, not by a touch on a tile. What counts
            // here is how the screens follow the open folder.
            window->getStorageDeviceCatalog()->openFolder(motifs);
        });
        oxf::test::settle();
        onUi([&] {
            drain();
            EXPECT_TRUE(built("selectionFolderCrumb")->isVisible()) << "one level down";
            EXPECT_EQ(showing("selectionFolderCrumbDeck"), "selectionFolderCrumbMotifs");
            EXPECT_FALSE(built("selectionMoreCrumb")->isVisible()) << "one level down";
            // Goes from Motifs to the folder inside it, two levels below the device root, where
            // the more-levels icon has to appear.
            window->getStorageDeviceCatalog()->openFolder(inner);
        });
        oxf::test::settle();
        onUi([&] {
            drain();
            EXPECT_EQ(showing("selectionFolderCrumbDeck"), "selectionFolderCrumbMotifs")
                << "the top-level folder decides";
            EXPECT_EQ(showing("selectionMoreCrumb"), "selectionMoreCrumbMore");
            // Draws the screen while the folder with the awkward names is open. There is no
            // comparison; the drawing has to complete.
            paint();
            view(5);
            EXPECT_EQ(showing("deleteFolderCrumbDeck"), "deleteFolderCrumbMotifs") << "the same folder";
            EXPECT_EQ(showing("deleteMoreCrumb"), "deleteMoreCrumbMore");
            paint();
            // The up button of another screen than the one shown when the folder was opened. From
            // the inner folder it leads to Motifs, so the crumb stays and the more-levels icon
            // goes.
            press("deleteUp");
        });
        oxf::test::settle();
        onUi([&] {
            drain();
            EXPECT_FALSE(built("deleteMoreCrumb")->isVisible()) << "the parent folder, one level down";
            EXPECT_EQ(showing("deleteFolderCrumbDeck"), "deleteFolderCrumbMotifs");
            view(2);
            EXPECT_FALSE(built("saveMoreCrumb")->isVisible());
            EXPECT_EQ(showing("saveFolderCrumbDeck"), "saveFolderCrumbMotifs");
        });
        // Takes the stick away while one of its folders is open, which is the case that leaves the
        // catalogue with nothing to list.
        devices->detachDevice(usb);
        oxf::test::settle();
        onUi([&] {
            drain();
            view(0);
            EXPECT_FALSE(built("selectionSearch")->isVisible()) << "nothing left to search";
            EXPECT_FALSE(built("selectionFolderCrumb")->isVisible()) << "no folder left";
            // The selection is expected just as it was before the stick went: USB buttons on,
            // machine buttons off. Only the search button and the crumb disappear.
            for (const SButton& b : buttons)
                EXPECT_EQ(built(b.name)->isSelected(), b.usbOpen) << "nothing else reacts: " << b.name;
            paint();
        });
        devices->detachDevice(designs);
        oxf::test::settle();
    }

    // Every design list opens with the catalogue's blank entry, stored
    // nowhere: it shows the placeholder picture and no name of its own, the
    // stored designs follow it, and a touch on it loads nothing.
    TEST_F(UIMRXEmbroideryBrowser, EachListOpensWithTheBlankEntryThatLoadsNothing)
    {
        // Two stored designs are enough to tell the blank entry from the stored ones and to see
        // that it comes first.
        auto* designs = new UICI::test::CListingDevice("EmbroideryUserDesigns");
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> held(designs);
        designs->addEntry("design0");
        designs->addEntry("design1");
        openWith(designs);
        onUi([&] {
            drain();
            const std::vector<PCC::CCatalogNodePtr>& nodes = window->getStorageDeviceCatalog()->getListedNodes();
            // One blank entry and two stored designs make three. The ASSERT protects the indexing
            // of the nodes below.
            ASSERT_EQ(nodes.size(), 3U);
            EXPECT_EQ(nodes[0]->getName(), "");
            // The flag is what tells the blank entry apart; its empty name alone would not.
            EXPECT_TRUE(nodes[0]->hasFlag(UICUtil::CUIStorageDeviceCatalog::kPlaceholderFlag));
            EXPECT_EQ(nodes[1]->getName() + "," + nodes[2]->getName(), "design0,design1");
            UIF::CUIFPresentationModel* blank = built("selectionItemA_0")->getPresentationModel();
            ASSERT_NE(blank, nullptr);
            ASSERT_NE(UICUtil::getThumbnailGenerator(), nullptr);
            // Both sides have to be pointers to the same interface for the comparison, so the
            // placeholder is cast to the bitmap provider it serves as.
            EXPECT_EQ(blank->getBitmapProvider(),
                static_cast<UIF::IUIFBitmapProvider*>(UICUtil::getThumbnailGenerator()->getPlaceholder()));
            UIF::IUIFTextProvider* label = blank->getTextProvider();
            // No text provider, a provider with null text and an empty text all count as "no
            // name".
            EXPECT_STREQ(label != nullptr && label->getText() != nullptr ? label->getText() : "", "");
            press("selectionItemA_0");
        });
        oxf::test::settle();
        onUi([&] {
            drain();
            // The settle before this step gives a load the time to take place. Only then do an
            // unchanged view and an empty document show that the touch started none.
            EXPECT_FLOAT_EQ(window->getControl()->getValue(), 0.0F) << "the selection screen stays";
            EXPECT_TRUE(window->getDocument()->isEmpty()) << "no design was loaded";
        });
        devices->detachDevice(designs);
        oxf::test::settle();
    }

    // The run-mode start opens the machine memory through the control, not
    // through a button: the machine buttons show it selected all the same.
    TEST_F(UIMRXEmbroideryBrowser, TheRunModeStartShowsTheMachineMemorySelected)
    {
        // The device is attached before the start and nothing is pressed in this test, so the open
        // device can only come from the start itself.
        auto* designs = new UICI::test::CListingDevice("EmbroideryUserDesigns");
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> held(designs);
        designs->addEntry("design");
        openWith(designs);
        onUi([&] {
            drain();
            EXPECT_STREQ(window->getStorageDeviceCatalog()->getDeviceNameText(), "EmbroideryUserDesigns");
            EXPECT_TRUE(built("selectionDevicesMachine")->isSelected());
            // The search screen is not showing, yet its button has to agree, as it reads the same
            // device state.
            EXPECT_TRUE(built("searchDevicesMachine")->isSelected());
            EXPECT_FALSE(built("selectionDevicesUsb")->isSelected());
            EXPECT_EQ(showing("selectionRootDeck"), "selectionRootDesigns");
        });
        devices->detachDevice(designs);
        oxf::test::settle();
    }

    // Leaving setup reads the shown folder again: what setup changed shows,
    // in a sub-folder as at the root, and the folder shown stays.
    TEST_F(UIMRXEmbroideryBrowser, LeavingSetupShowsWhatChangedInTheShownFolder)
    {
        // Two places are tested in turn, the device root and a sub-folder, each with an entry
        // added behind the catalogue's back and then a visit to setup.
        auto* designs = new UICI::test::CListingDevice("EmbroideryUserDesigns");
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> held(designs);
        designs->addEntry("design");
        const PCC::CCatalogNodePtr sub = UICI::test::storeOf(designs->root).createFolder("Sub");
        UICI::test::storeOf(sub).createEntry("inner");
        openWith(designs);
        // Filled in a UI step further down, before the first call of listed, which uses it through
        // the capture.
        UICUtil::CUIStorageDeviceCatalog* catalog = nullptr;
        // The stored names listed, in byte order.
        const auto listed = [&] {
            // Collected inside onUi, because the catalogue's list belongs to the UI side; the
            // sorting and joining below work on the copied names.
            std::vector<std::string> names;
            onUi([&] {
                drain();
                for (const PCC::CCatalogNodePtr& node : catalog->getListedNodes())
                    if (!node->hasFlag(UICUtil::CUIStorageDeviceCatalog::kPlaceholderFlag))
                        names.push_back(node->getName());
            });
            // Sorting takes the catalogue's own order out of the comparison. Capitals come before
            // small letters in byte order, hence "Sub,design" in the expected texts.
            std::sort(names.begin(), names.end());
            std::string text;
            // The comma goes in front of each name but the first, so an empty list gives an empty
            // text.
            for (const std::string& name : names)
                text += (text.empty() ? "" : ",") + name;
            return text;
        };
        // Enters and leaves setup within one UI step and then waits outside it, so that the folder
        // has been read again by the time the names are listed.
        const auto leaveSetup = [&] {
            onUi([&] {
                app->onEnterSetup();
                app->onExitSetup();
            });
            oxf::test::settle();
        };
        onUi([&] { catalog = window->getStorageDeviceCatalog(); });
        // Fixes the starting state. An ASSERT is used because the later comparisons say nothing if
        // the first listing is already wrong.
        ASSERT_EQ(listed(), "Sub,design");
        // Written straight into the device's store and not through the catalogue, so the entry
        // should show up by the reading that leaving setup sets off.
        UICI::test::storeOf(designs->root).createEntry("added");
        leaveSetup();
        EXPECT_EQ(listed(), "Sub,added,design") << "at the root";
        onUi([&] { catalog->openFolder(sub); });
        oxf::test::settle();
        ASSERT_EQ(listed(), "inner");
        UICI::test::storeOf(sub).createEntry("also");
        leaveSetup();
        EXPECT_EQ(listed(), "also,inner") << "inside the sub-folder, which stays shown";
        // Compares the node itself and not its name, which proves that the very same folder is
        // still open after setup.
        onUi([&] { EXPECT_EQ(catalog->getCurrentFolder().get(), sub.get()); });
        devices->detachDevice(designs);
        oxf::test::settle();
    }

    // The skip-stitches screen: its rows, its models, and both knobs on the
    // skip while the skip button shows, 96 and 5000 a turn, each given back
    // by the pop of its own push, visit after visit.
    TEST_F(UIMRXEmbroideryBrowser, TheSkipScreenMapsBothKnobsOntoTheSkipWhileItShows)
    {
        // Made on the UI thread before the window starts, so it is already in place to record the
        // pushes of the skip screen, and given back on the UI thread at the end.
        std::unique_ptr<test::CKnobApp> knobs;
        onUi([&] {
            knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
            start();
        });
        onUi([&] {
            window->getControl()->setValue(23);
            drain();
            EXPECT_EQ(showing("viewDeck"), "view23Card");
            // Has to be read before any tick: the crumb starts 64 to the left of its place. The
            // ticks after it let the slide end, and the rows then expect the same widget at 0.
            EXPECT_EQ(placeOf(built("skipSequenceCrumb")), (std::vector<int> { -64, 0, 60, 43 })) << "slides in";
            ticks(10);
            const std::vector<SRow> rows = {
                { "view23Card", { 0, 0, 800, 480 }, "w0133" },
                { "skipCrumb", { 90, 14, 60, 43 }, "" },
                { "skipSequence", { 147, 14, 60, 43 }, "" },
                { "skipSequenceCrumb", { 0, 0, 60, 43 }, "" },
                { "skipGoTo", { 500, 390, 70, 70 }, "w4615" },
                { "skipBack", { 88, 0, 63, 63 }, "w4861" },
                { "skipSide", { 716, 0, 84, 480 }, "" },
                { "skipSideFiles", { 2, 18, 82, 95 }, "w4971" },
                { "skipSideEdit", { 4, 133, 78, 95 }, "w0134" },
                { "skipSideLayers", { 0, 247, 83, 95 }, "w0402" },
                { "skipSideLayerMode", { 24, 25, 37, 20 }, "" },
                { "skipSideBack", { 2, 354, 79, 121 }, "w4861" },
                { "skipButton", { 570, 390, 140, 70 }, "w0429" },
                { "skipButtonCount", { 60, 10, 59, 51 }, "w0429" },
                { "skipTotal", { 90, 389, 410, 38 }, "" },
                { "skipLayer", { 90, 422, 410, 38 }, "" },
                { "skipTotalBar", { 10, 9, 391, 24 }, "" },
                { "skipLayerBar", { 10, 9, 391, 24 }, "" },
            };
            expectRows(rows);
            EXPECT_NE(built("view23Bar"), nullptr) << "the card's status bar";
            UICEby::CUICEbyControl* control = window->getControl();
            // The button and the count on it share one model, so a turn of either knob shows in
            // both.
            EXPECT_EQ(built("skipButton")->getPresentationModel(), control->getSkipStitchesModel());
            EXPECT_EQ(built("skipButtonCount")->getPresentationModel(), control->getSkipStitchesModel());
            // Each bar inside its framed panel, as on the stitch-out screen.
            const std::pair<const char*, UIF::CUIFValueModel*> bars[] = {
                { "skipTotalBar", control->getTotalRemainingStitchesModel() },
                { "skipLayerBar", control->getLayerRemainingStitchesModel() },
            };
            for (const auto& [bar, model] : bars) {
                auto* graph = dynamic_cast<UIF::CUIFBarGraph*>(built(bar));
                ASSERT_NE(graph, nullptr) << bar;
                EXPECT_EQ(graph->getValueModel(), model) << bar;
            }
            for (const char* view : { "skipViewLeft", "skipViewRight" })
                EXPECT_EQ(built(view)->getPresentationModel(), window->getDrawer()) << view;

            // Keeps only the pushes whose action is the window's skip action, as code and amount
            // per turn, so pushes made for other actions do not disturb the comparison.
            std::vector<std::pair<std::int16_t, float>> skips;
            for (const test::CKnobApp::SPush& push : knobs->pushes)
                if (push.action == window->getActionSkipStitches())
                    skips.emplace_back(push.code, push.perRotation);
            // Knob 1 moves the skip by 96 a turn and knob 2 by 5000. The comparison covers the
            // order and the number of pushes too, so a second push of either would fail it.
            EXPECT_EQ(skips, (std::vector<std::pair<std::int16_t, float>> { { 1, 96.0F }, { 2, 5000.0F } }));
            // Repeating the visit brings out a push without its pop: a single visit could look
            // right while the stacks grow a little each time.
            for (int visit = 0; visit < 10; ++visit) {
                control->setValue(0);
                drain();
                // Cleared after view 0 has settled, so that the log holds just the two pushes of
                // this visit; the second clear does the same for the pops.
                knobs->log.clear();
                control->setValue(23);
                drain();
                EXPECT_EQ(knobs->log, (std::vector<std::string> { "push", "push" })) << visit;
                knobs->log.clear();
                control->setValue(0);
                drain();
                // The numbers name the push each pop belongs to. Two pops of the same push would
                // leave the other mapping on its stack.
                EXPECT_EQ(knobs->log, (std::vector<std::string> { "pop 1 of push", "pop 2 of push" })) << visit;
            }
        });
        // The tree goes before the knob map its pushes record into.
        onUi([&] { app->deinit(); });
        onUi([&] { endApp(); });
        // Released explicitly within onUi, on the thread it was made on, instead of at the end of
        // the test body.
        onUi([&] { knobs.reset(); });
    }

    // What a knob turn hands on to the mapping another owner pushed below.
    class CBelow : public UIF::IUIFActionCB, public UICUtil::CUIManualIncrementEncoder::IIncrementCB {
    public:
        // Notes the amount of the latest onIncrement, so it relies on being told the increment
        // before it is executed. Each execute adds one entry, and the test counts entries, not
        // amounts.
        void execute(UIF::CUIFWidget*) override { turns.push_back(mIncrement); }
        void onIncrement(float increment) override { mIncrement = increment; }
        std::vector<float> turns;

    private:
        float mIncrement = 0.0F;
    };

    // On the real knob map: ten visits of the skip screen, the stitch-type
    // dialog (its length dial off: knob 2 only) and the endless set-up leave
    // both knob stacks as they were, turns while hidden included, and while
    // one shows the mapping below gets no turn of a knob it took.
    TEST_F(UIMRXEmbroideryBrowser, TheKnobScreensVisitsLeaveTheKnobStacksAsTheyWere)
    {
        // Declared ahead of the app that takes it by reference, so that it is destroyed after that
        // app even if the body is left early.
        test::CKnobServices knobs;
        std::unique_ptr<test::CKnobMainApp> main;
        auto* below = new CBelow();
        UIF::IUIFActionCB* held = nullptr;
        // This reference keeps the object alive for the whole test, whatever the knob map drops.
        // It is given back as the last step of the teardown.
        UIF::assignReference(held, static_cast<UIF::IUIFActionCB*>(below));
        std::vector<std::size_t> before;
        onUi([&] {
            knobs.make(worker.thread.get());
            main = std::make_unique<test::CKnobMainApp>(worker.thread.get(), knobs);
            knobs.start(worker.thread.get());
            start();
            // Puts the owner below on both knobs before any screen is visited, so each knob has a
            // mapping that a screen can cover and must uncover again.
            for (std::int16_t code : { 1, 2 }) {
                UICI::IUIAction* push = knobs.map->pushAction(code, below, 96.0F);
                // The push is an action that has to be held while it runs; releasing it straight
                // after leaves the mapping to the knob map.
                push->addRef();
                push->execute(nullptr);
                push->release();
            }
            window->getControl()->setValue(0);
            drain();
            // The baseline is taken on view 0 with the two pushes above already counted in. The
            // checks compare against it and so do not depend on how many bindings there are.
            before = knobs.bindings();
        });
        // The expected number of extra bindings per knob while the view shows. Knob 1 may be 0 or
        // 1 only, since it is also subtracted from 1 below.
        struct SCase {
            float view;
            std::size_t knob1; // pushes of knob 1 while the view shows
            std::size_t knob2;
        };
        // The skip screen and the endless set-up take both knobs, the stitch-type dialog just knob
        // 2. That dialog is the case where a turn of knob 1 must still reach the owner below.
        for (const SCase c : { SCase { 23, 1, 1 }, SCase { 24, 0, 1 }, SCase { 27, 1, 1 } })
            for (int visit = 0; visit < 10; ++visit) {
                onUi([&] {
                    window->getControl()->setValue(c.view);
                    drain();
                    EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + c.knob1, before[1] + c.knob2 }))
                        << c.view << ", visit " << visit;
                });
                // Turned while the view is showing and outside onUi, between the step that shows
                // it and the step that reads the result.
                knobs.turn(1, 96);
                onUi([&] {
                    // With knob 1 taken by the view this is 1 - 1 = 0 turns for the owner below;
                    // with it left free, 1 - 0 = 1.
                    EXPECT_EQ(below->turns.size(), 1U - c.knob1) << "knob 1 on view " << c.view << ", visit " << visit;
                    // Emptied after each count, so that the turn of knob 2 further down is counted
                    // on its own.
                    below->turns.clear();
                    window->getControl()->setValue(0);
                    drain();
                    EXPECT_EQ(knobs.bindings(), before) << c.view << ", visit " << visit;
                });
                // This turn comes after the view was left, so the mapping of the screen must be
                // gone and the owner below gets it in all three cases.
                knobs.turn(2, 96);
                onUi([&] {
                    EXPECT_EQ(below->turns.size(), 1U) << "the owner below has it again: " << c.view << ", " << visit;
                    below->turns.clear();
                });
            }
        // The window is taken down while the knob services are still in place, since its screens
        // give their mappings back to them; only then do the services stop.
        onUi([&] {
            app->deinit();
            knobs.stop();
        });
        onUi([&] { endApp(); });
        onUi([&] {
            // The app goes before the services it was built on, and the reference to the owner
            // below goes last, after the map that may still point at it.
            main.reset();
            knobs.drop();
            UIF::dropReference(held);
        });
    }

    // The crumb decks over plain models: the more crumb by folder depth, the
    // folder crumb by the top-level folder's index (-1: none of the four).
    class UIMRXEmbroideryBrowserCrumbs : public test::CScreenTableFixture {
    protected:
        // Builds the embroidery screens over the fixture's plain models, so depth and folder index
        // can be set directly without a catalogue.
        void SetUp() override { setUpTree({ { "SWGBACKGROUND", 800, 480, 0x3C, 0x8C, 0x3C } }, buildEmbroidery); }
        // Finds the name of the card a deck is showing by searching the binder's index for the
        // same widget. "none" means no such deck or no card up, "unnamed" a card the index does
        // not list, so the two failures read differently.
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
                const char* moreCard; // none: an empty card, which the deck never puts up
            };
            // The value serves as folder index and as depth at once. At 2 the crumb shows the
            // third folder and the more-levels icon is up; -1 and 7 both fall to the plain card.
            // The last row goes back to 1 to prove that the icon also disappears again.
            const SCase cases[] = {
                { 0, "selectionFolderCrumbMotifs", "none" },
                { 1, "selectionFolderCrumbAlphabets", "none" },
                { 2, "selectionFolderCrumbStitches", "selectionMoreCrumbMore" },
                { 3, "selectionFolderCrumbPersonal", "selectionMoreCrumbMore" },
                { -1, "selectionFolderCrumbPlain", "selectionMoreCrumbMore" },
                { 7, "selectionFolderCrumbPlain", "selectionMoreCrumbMore" },
                { 1, "selectionFolderCrumbAlphabets", "none" },
            };
            UIF::CUIFDefaultValueModel* name = binder.model(embroidery::eBrowserFolderName);
            UIF::CUIFDefaultValueModel* depth = binder.model(embroidery::eBrowserDepth);
            // The lower bound is opened to -1, the value for "none of the four", before the loop
            // sets it.
            name->setMin(-1.0F);
            depth->setMax(10.0F);
            for (const SCase& c : cases) {
                name->setValue(c.value);
                // A depth cannot be negative, so the row with -1 uses 5 instead, which still calls
                // for the more-levels icon.
                depth->setValue(c.value < 0 ? 5.0F : c.value);
                drain();
                EXPECT_EQ(shown("selectionFolderCrumbDeck"), c.folderCard) << c.value;
                EXPECT_EQ(shown("selectionMoreCrumb"), c.moreCard) << c.value;
            }
            // A card shown slides in from 64 px to the left in 500 ms.
            name->setValue(2);
            drain();
            UIF::CUIFWidget* stitches = binder["selectionFolderCrumbStitches"];
            // Read before the first tick, while the card is still at its starting place 64 to the
            // left.
            EXPECT_EQ(placeOf(stitches), (std::vector<int> { -64, 0, 60, 43 }));
            // Each tick is drained before the next, so every step of the slide is carried out;
            // after ten the card is at rest at 0.
            for (int tick = 0; tick < 10; ++tick) {
                queue->timerTick();
                drain();
            }
            EXPECT_EQ(placeOf(stitches), (std::vector<int> { 0, 0, 60, 43 }));
        });
    }

    using TLog = std::vector<std::string>;

    // Hands every action of these screens out as one that writes its name
    // into the log, a view number that writes what is set into it, and a
    // stitch pick that writes the touch it gets.
    class CLoggingBinder : public test::CRecordingScreenBinder {
    public:
        // Writes into a log it does not own: the reference must stay good as long as a widget can
        // still run the action.
        class CNamed : public UIF::IUIFActionCB {
        public:
            CNamed(TLog& log, std::string name)
                : mLog(log)
                , mName(std::move(name))
            {
            }
            void execute(UIF::CUIFWidget*) override { mLog.push_back(mName); }

        private:
            TLog& mLog;
            std::string mName;
        };
        class CTouch : public UIF::IUIFActionPosCB {
        public:
            explicit CTouch(TLog& log)
                : mLog(log)
            {
            }
            void execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& at) override
            {
                // Gives, for example, "pick in self at 245,225 pressed". A touch that is not
                // pressed gets no ending, which lets the tests tell the two apart.
                mLog.push_back(std::string("pick in ") + (widget != nullptr ? widget->getName() : "-") + " at "
                    + std::to_string(at.x) + "," + std::to_string(at.y) + (at.pressed ? " pressed" : ""));
            }

        private:
            TLog& mLog;
        };
        class CViewNumber : public UIF::CUIFDefaultValueModel {
        public:
            explicit CViewNumber(TLog& log)
                : mLog(log)
            {
            }
            void setValue(float value) override
            {
                // Logged before the value is passed on, so that the entry stands ahead of whatever
                // the change sets off. Setting the same number again is logged as well.
                mLog.push_back("view " + std::to_string(static_cast<int>(value)));
                UIF::CUIFDefaultValueModel::setValue(value);
            }

        private:
            TLog& mLog;
        };

        // The binder takes a reference to each of the two objects at once and gives it back in the
        // destructor; widgets take theirs on top of that.
        CLoggingBinder()
        {
            UIF::assignReference(mView, new CViewNumber(log));
            UIF::assignReference(mTouch, static_cast<UIF::IUIFActionPosCB*>(new CTouch(log)));
        }
        ~CLoggingBinder() override
        {
            // Gives back the references getBoundAction took when it made each action. A binding
            // nobody asked for has no entry here.
            for (auto& [binding, action] : mActions)
                UIF::dropReference(action);
            UIF::dropReference(mTouch);
            UIF::dropReference(mView);
        }
        UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override
        {
            // Only the view number is replaced by a logging model; other bindings get the
            // recording binder's plain ones, which the tests set through model().
            return binding == embroidery::eViewNumber ? mView : CRecordingScreenBinder::getBoundValueModel(binding);
        }
        UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override
        {
            // Several bindings share a name, such as the three that log "escape". The log
            // therefore shows what a button does, not through which binding it does it.
            static const std::map<std::int32_t, const char*> names = {
                { embroidery::eEbyEscape, "escape" },
                { embroidery::eEbyEditDesign, "edit design" },
                { embroidery::eEbyStitchOut, "stitch out" },
                { embroidery::eEbySaveDesign, "save design" },
                { embroidery::eEbySearchByNumber, "search by number" },
                { embroidery::eEbyMode30, "mode 30" },
                { embroidery::eEbyMode31, "mode 31" },
                { embroidery::eEbyUndoSkipStitches, "undo skip stitches" },
                { embroidery::eEbyGoToStitch, "go to stitch" },
                { embroidery::eBrowserOpenDesigns, "open EmbroideryUserDesigns" },
                { embroidery::eBrowserOpenMyDesign, "open MyDesign" },
                { embroidery::eBrowserOpenUsb, "open EBY_PC_CARD" },
                { embroidery::eDialogOk, "OK" },
                { embroidery::eDeletionEscape, "escape" },
                { embroidery::eStitchTypeApply, "keep stitch type" },
                { embroidery::eStitchTypeDrop, "drop stitch type" },
                { embroidery::eEndlessInit, "init fill hoop" },
                { embroidery::eEndlessApply, "apply fill hoop" },
                { embroidery::eStopEndless, "stop endless" },
                { embroidery::eEditEscape, "escape" },
                { embroidery::eEditStitchOut, "stitch out" },
                { embroidery::eEditUndo, "undo" },
                { embroidery::eEditRedo, "redo" },
            };
            auto name = names.find(binding);
            if (name == names.end())
                return nullptr;
            // The map creates the entry as null on the first request. The action is then made once
            // and handed out again on later requests, so the buttons of one binding share it.
            UIF::IUIFActionCB*& action = mActions[binding];
            if (action == nullptr)
                UIF::assignReference(action, static_cast<UIF::IUIFActionCB*>(new CNamed(log, name->second)));
            return action;
        }
        UIF::IUIFActionPosCB* getBoundPositionAction(std::int32_t binding) override
        {
            return binding == embroidery::eEbySelectStitch ? mTouch : nullptr;
        }

        TLog log;

    private:
        CViewNumber* mView = nullptr;
        UIF::IUIFActionPosCB* mTouch = nullptr;
        std::map<std::int32_t, UIF::IUIFActionCB*> mActions;
    };

    // The browser screens and the skip-stitches screen over the logging
    // binder, the catalogue a plain model of 100 entries.
    class UIMRXEmbroideryBrowserPlain : public test::CScreenTableFixture {
    protected:
        // The highest index, not the count: entries run from 0 to 99, which makes the 100 the page
        // numbers are worked out from.
        static constexpr float kLastEntry = 99.0F;
        void SetUp() override
        {
            // The binder passed in is left unused; the screens are built over the logging one
            // instead. The catalogue gets its size before the build, so the grids find it when
            // they are made.
            setUpTree({ { "SWGBACKGROUND", 800, 480, 0x3C, 0x8C, 0x3C } }, [this](IScreenBinder&) {
                cards.model(embroidery::eBrowserCatalog)->setMax(kLastEntry);
                return buildEmbroidery(cards);
            });
        }
        UIF::CUIFWidget* w(const std::string& name) const { return cards[name]; }
        UIF::CUIFClickable* clickable(const std::string& name) const
        {
            return dynamic_cast<UIF::CUIFClickable*>(w(name));
        }
        // Clears the log once the change is drained, so a test starts with neither the view number
        // nor actions run on showing in it.
        void view(float number)
        {
            cards.getBoundValueModel(embroidery::eViewNumber)->setValue(number);
            drain();
            cards.log.clear();
        }
        // Sends one pointer message to the root at the widget's centre, leaving it to the tree to
        // find the target. A press and its release are two calls, which lets a test hold a button.
        void pointer(std::uint16_t type, UIF::CUIFWidget* widget)
        {
            const PegRect r = widget->outerRect();
            PegMessage m(type, nullptr, 0);
            m.point = PegPoint { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
            root->dispatch(m);
            drain();
        }
        // Drains after each tick, so that what one tick causes is done before the next; the counts
        // of the repeat test depend on it.
        void ticks(int count)
        {
            for (int i = 0; i < count; ++i) {
                queue->timerTick();
                drain();
            }
        }
        // A null model, a model without a text provider and a null text all read as an empty
        // string.
        static std::string text(UIF::CUIFPresentationModel* model)
        {
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return t != nullptr ? t : "";
        }

        CLoggingBinder cards;
    };

    // Each button's actions run in the order the screen gives them, on a touch.
    TEST_F(UIMRXEmbroideryBrowserPlain, EachButtonRunsItsActionsInOrder)
    {
        onUi([this] {
            show();
            struct SCase {
                float view;
                const char* button;
                TLog runs;
            };
            // The expected list gives the order as well: the layers button of the selection screen
            // sets view 30 before it escapes, while the one of the search screen leaves by "edit
            // design" first and then asks for mode 30.
            const SCase cases[] = {
                { 0, "selectionSideEdit", { "escape" } },
                { 0, "selectionSideLayers", { "view 30", "escape" } },
                { 0, "selectionSideStitchOut", { "escape", "stitch out" } },
                { 0, "selectionSideFiles", { "escape", "mode 31" } },
                { 0, "selectionFiles", { "escape", "mode 31" } },
                { 0, "selectionSearch", { "search by number" } },
                { 0, "selectionDevicesMachine", { "open EmbroideryUserDesigns" } },
                { 0, "selectionDevicesUsb", { "open EBY_PC_CARD" } },
                { 0, "selectionRootUsbOpen", { "open EBY_PC_CARD" } },
                { 0, "selectionRootDesignsOpen", { "open EmbroideryUserDesigns" } },
                { 1, "searchSideEdit", { "edit design" } },
                { 1, "searchSideLayers", { "edit design", "mode 30" } },
                { 1, "searchSideStitchOut", { "edit design", "stitch out" } },
                { 1, "searchSideFiles", { "edit design", "mode 31" } },
                { 1, "searchFiles", { "edit design", "mode 31" } },
                { 1, "searchSearch", { "escape" } },
                { 1, "searchDevicesMachine", { "open EmbroideryUserDesigns" } },
                { 2, "saveNewButton", { "save design" } },
                { 2, "saveOk", { "save design" } },
                { 2, "saveCancel", { "escape" } },
                { 2, "saveFiles", { "escape", "mode 31" } },
                { 2, "saveDevicesMachine", { "open MyDesign" } },
                { 2, "saveDevicesUsb", { "open EBY_PC_CARD" } },
                { 5, "deleteSideEdit", { "edit design" } },
                { 5, "deleteSideStitchOut", { "edit design", "stitch out" } },
                { 5, "deleteSideLayers", { "view 30", "edit design" } },
                { 5, "deleteSideFiles", { "edit design", "mode 31" } },
                { 5, "deleteFiles", { "edit design", "mode 31" } },
                { 5, "deleteDevicesMachine", { "open MyDesign" } },
                { 23, "skipButton", { "undo skip stitches" } },
                { 23, "skipGoTo", { "go to stitch" } },
                { 23, "skipBack", { "escape" } },
                { 23, "skipSideBack", { "escape" } },
                { 23, "skipSideEdit", { "edit design" } },
                { 23, "skipSideFiles", { "view 31" } },
                { 23, "skipSideLayers", { "view 30" } },
                { 4, "deletionLeave", { "escape" } },
                { 14, "securedClose", { "escape" } },
                { 14, "securedOk", { "escape" } },
                { 20, "outsideOk", { "OK" } },
                { 20, "outsideCancel", { "edit design" } },
                { 20, "outsideClose", { "edit design" } },
                { 16, "nextOutsideClose", { "OK" } },
                { 16, "nextOutsideOk", { "OK" } },
                { 15, "finishedOk", { "escape" } },
                { 15, "finishedEndless", { "stop endless" } },
                { 24, "stitchTypeOk", { "keep stitch type", "OK" } },
                { 24, "stitchTypeCancel", { "drop stitch type", "escape" } },
                { 24, "stitchTypeClose", { "drop stitch type", "escape" } },
                { 24, "stitchTypeDialogCrumb", { "drop stitch type", "escape" } },
                { 27, "endlessOk", { "apply fill hoop", "OK" } },
                { 27, "endlessCancel", { "escape" } },
                { 27, "endlessDialogCrumb", { "escape" } },
                { 27, "endlessClose", { "escape" } },
                { 6, "editColoursButton", { "view 30", "escape" } },
                { 6, "editStitchOutButton", { "escape", "stitch out" } },
                { 6, "editFilesButton", { "view 31" } },
                { 6, "editSmallUndo", { "undo" } },
                { 6, "editSmallRedo", { "redo" } },
                { 30, "colourStitchOutButton", { "stitch out", "escape" } },
                { 30, "colourEditButton", { "edit design" } },
                { 30, "colourFilesButton", { "view 31" } },
            };
            for (const SCase& c : cases) {
                // Set again for each row, because a button may have moved the view number on; the
                // layers button, for one, leaves it at 30.
                view(c.view);
                UIF::CUIFClickable* button = clickable(c.button);
                ASSERT_NE(button, nullptr) << c.button;
                // The root deck shows the machine's open button only while its device is open.
                cards.model(embroidery::eBrowserDesignsOpen)
                    ->setValue(std::string(c.button) == "selectionRootDesignsOpen" ? 1.0F : 0.0F);
                // The deck may change its card here. Draining and clearing before the touch leaves
                // just the button's own actions in the log.
                drain();
                cards.log.clear();
                // A touch at its centre, through the kit's hit test.
                ASSERT_EQ(test::clickableAt(root, centreOf(*button)), button) << c.button;
                // The hit test before it has made sure that nothing covers the button, so a wrong
                // log points to its actions and not to a touch that went elsewhere.
                tap(*button);
                EXPECT_EQ(cards.log, c.runs) << c.button;
            }
        });
    }

    // Only the endless set-up runs an action on being shown: the fill-hoop
    // initialisation, once a showing, after the view is set.
    TEST_F(UIMRXEmbroideryBrowserPlain, OnlyTheEndlessSetUpRunsAnActionWhenShown)
    {
        onUi([this] {
            show();
            // The endless set-up comes twice with another view between, to show that the
            // initialisation runs anew at each showing and not just at the first.
            for (const float number : { 4.0F, 14.0F, 20.0F, 16.0F, 15.0F, 24.0F, 27.0F, 0.0F, 27.0F }) {
                // Starts each round from view 0 with an empty log, so that each number is a new
                // showing. For 0 itself nothing changes, but the setting is still logged.
                view(0);
                cards.getBoundValueModel(embroidery::eViewNumber)->setValue(number);
                drain();
                TLog expected { "view " + std::to_string(static_cast<int>(number)) };
                // The entry is added behind the view number: the initialisation has to run after
                // the view is set, and the comparison would fail the other way round.
                if (number == 27.0F)
                    expected.emplace_back("init fill hoop");
                EXPECT_EQ(cards.log, expected) << "view " << number;
            }
        });
    }

    // A page is as many entries as the grid has items; a held paging button
    // turns a page after 9 ticks, then every 7.
    TEST_F(UIMRXEmbroideryBrowserPlain, TheGridsPageByTheirItemCountAndRepeatWhileHeld)
    {
        onUi([this] {
            show();
            struct SCase {
                float view;
                const char* grid;
                const char* back;
                const char* forward;
                std::int32_t items;
                const char* firstPage;
                const char* secondPage;
            };
            // The pages are the 100 entries divided by the items and rounded up: 10 items give 10
            // pages, 6 give 17, as 16 pages hold only 96, and 9 give 12, as 11 hold 99.
            const SCase cases[] = {
                { 0, "selectionGrid", "selectionBack", "selectionForward", 10, "1 / 10", "2 / 10" },
                { 1, "searchGrid", "searchBack", "searchForward", 6, "1 / 17", "2 / 17" },
                { 2, "saveGrid", "saveBack", "saveForward", 9, "1 / 12", "2 / 12" },
                { 5, "deleteGrid", "deleteBack", "deleteForward", 10, "1 / 10", "2 / 10" },
            };
            for (const SCase& c : cases) {
                view(c.view);
                auto* grid = dynamic_cast<UIF::CUIFList*>(w(c.grid));
                ASSERT_NE(grid, nullptr) << c.grid;
                EXPECT_EQ(grid->getItemCount(), c.items) << c.grid;
                EXPECT_EQ(grid->getScrollPosition(), 0) << c.grid;
                EXPECT_EQ(text(grid->getPositionTextModel()), c.firstPage) << c.grid;
                for (const char* paging : { c.forward, c.back })
                    ASSERT_EQ(test::clickableAt(root, centreOf(*clickable(paging))), clickable(paging)) << paging;
                tap(*clickable(c.forward));
                // The scroll position counts entries, not pages, so one page forward equals the
                // item count.
                EXPECT_EQ(grid->getScrollPosition(), c.items) << c.grid;
                EXPECT_EQ(text(grid->getPositionTextModel()), c.secondPage) << c.grid;
                tap(*clickable(c.back));
                EXPECT_EQ(grid->getScrollPosition(), 0) << c.grid;

                pointer(PegMessage::pointerDown, w(c.forward));
                // Read after the press, so the test does not care whether the page turned on
                // pressing or will turn on release.
                const std::int32_t pressed = grid->getScrollPosition();
                // Eight ticks change nothing and the ninth turns the page; seven more, the
                // sixteenth in all, turn the next one.
                ticks(8);
                EXPECT_EQ(grid->getScrollPosition(), pressed) << c.grid;
                ticks(1);
                EXPECT_EQ(grid->getScrollPosition(), pressed + c.items) << c.grid;
                ticks(7);
                EXPECT_EQ(grid->getScrollPosition(), pressed + 2 * c.items) << c.grid;
                pointer(PegMessage::pointerUp, w(c.forward));
                // Read after the release for the same reason as before; from here on twenty ticks
                // must not move it.
                const std::int32_t released = grid->getScrollPosition();
                ticks(20);
                EXPECT_EQ(grid->getScrollPosition(), released) << "stops on release: " << c.grid;
                pointer(PegMessage::pointerDown, w(c.back));
                // A hold of thirty ticks repeats at 9, 16, 23 and 30, more often than the way back
                // needs. The check for 0 thus also shows that paging stops at the first entry.
                ticks(30);
                pointer(PegMessage::pointerUp, w(c.back));
                EXPECT_EQ(grid->getScrollPosition(), 0) << "back to the first page: " << c.grid;
            }
        });
    }

    // A touch on either design view reaches the stitch pick with its place
    // and the pressed flag; the views draw the drawer in their own modes.
    TEST_F(UIMRXEmbroideryBrowserPlain, TheSkipScreensDesignViewsHandTheirTouchesToTheStitchPick)
    {
        onUi([this] {
            show();
            view(23);
            struct SCase {
                const char* name;
                std::vector<int> place;
                std::uint32_t style;
                float tag;
            };
            // The two views share the drawer and the size but differ in style and tag, which make
            // them draw it in different ways.
            const SCase cases[] = {
                { "skipViewLeft", { 94, 67, 302, 317 }, 0x1E08, 2 },
                { "skipViewRight", { 405, 69, 302, 317 }, 0x0E08, 3 },
            };
            for (const SCase& c : cases) {
                UIF::CUIFWidget* v = w(c.name);
                ASSERT_NE(v, nullptr) << c.name;
                EXPECT_EQ(placeOf(v), c.place) << c.name;
                EXPECT_EQ(static_cast<std::uint32_t>(v->getStyle()), c.style) << c.name;
                EXPECT_EQ(v->getTag(), c.tag) << c.name;
                EXPECT_EQ(v->getPresentationModel(), cards.presentation(embroidery::eEbyDrawer)) << c.name;
                // Taken in screen coordinates, unlike placeOf, because the place handed to the
                // pick is compared in those.
                const PegRect r = v->outerRect();
                pointer(PegMessage::pointerDown, v);
                // The release must add nothing: the log is expected to hold one entry, the pressed
                // touch.
                pointer(PegMessage::pointerUp, v);
                const std::string at
                    = std::to_string((r.left + r.right) / 2) + "," + std::to_string((r.top + r.bottom) / 2);
                EXPECT_EQ(cards.log, TLog { "pick in self at " + at + " pressed" }) << c.name;
                cards.log.clear();
            }
        });
    }

    // The frames of the selection screen one folder down and of the save
    // screen with its new-design tile, on placeholder faces.
    TEST_F(UIMRXEmbroideryBrowserPlain, TheSelectionAndSaveFrames)
    {
        onUi([this] {
            show();
            // One folder down, in Motifs: depth 1 brings up the folder crumb without the
            // more-levels icon, and index 0 chooses its picture.
            cards.model(embroidery::eBrowserDepth)->setValue(1);
            cards.model(embroidery::eBrowserFolderName)->setValue(0);
            view(0);
            // The crumb slides in, so the picture is painted only once it is at rest; otherwise
            // the comparison would catch it half way.
            ticks(10);
            paint();
            EXPECT_TRUE(w("selectionFolderCrumb")->isVisible());
            EXPECT_FALSE(w("selectionMoreCrumb")->isVisible());
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view00_folder", ZEL_UIMRX_REFERENCE_DIR));
            // The depth and the folder stay as set above, so the save screen is drawn one folder
            // down as well.
            view(2);
            ticks(10);
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_view02", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

} // namespace
} // namespace UIMRX
