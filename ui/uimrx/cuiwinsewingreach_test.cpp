// Every clickable of the sewing tree, on every card of its decks, takes a
// touch inside it through the kit's hit test.

#include "ui/uimrx/cuiwinsewing.h"

#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/iuepmgr.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/sdd/cdevicemgr.h"
#include "persistence/sdd/sddevents.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "trace/tcsi/cobservablelong.h"
#include "ui/testing/catalogtesttree.h"
#include "ui/testing/csewingwindowfixture.h"
#include "ui/testing/stitchsnapshottestsupport.h"
#include "ui/testing/saycheck.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/wordcheck.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicutil/casyncthumbnailgenerator.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uimrx/cuiwinmsgbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // No clickable is covered on purpose: the home column's category
    // buttons lie under the full-height column button, which takes the
    // touches there, but each keeps a strip of its own beside it.
    const std::set<test::SCovered> kCovers;

    // The clickables the walk cannot show, by their table names (a name
    // ending in * stands for every name it begins), and why: nothing else
    // may stay unshown, and each row must still name one.
    struct SUnshown {
        std::vector<std::string> names;
        const char* reason;
    };
    const SUnshown kUnshown[] = {
        { { "tensionUserReadoutListItem" },
            "the user tension page's debug panel shows only in debug mode, when the tension debug deck shows the "
            "debug page in the user page's place: kept as laid out (the walk's own model shows the page, but the "
            "panel's readout list fills only once drawn)" },
        { { "edit0Guard" },
            "the edit screen's single-mode guard presses itself as it shows (combination mode off) and sends the "
            "screen deck home: no touch is meant for it" },
        { { "stAllWatchFall", "stCombiOrientWatchFall" },
            "the stitch settings' selection watchers press themselves as they show (not every pattern selected) and "
            "send the page deck to its first page: no touch is meant for them" },
    };

    bool names(const SUnshown& row, const std::string& name)
    {
        for (const std::string& n : row.names)
            if (n.ends_with('*') ? name.starts_with(n.substr(0, n.size() - 1)) : name == n)
                return true;
        return false;
    }
    // The unshown names no row excepts.
    std::vector<std::string> unexcepted(const std::set<std::string>& unshown)
    {
        std::vector<std::string> out;
        for (const std::string& name : unshown)
            if (std::none_of(
                    std::begin(kUnshown), std::end(kUnshown), [&](const SUnshown& r) { return names(r, name); }))
                out.push_back(name);
        return out;
    }
    // The rows that name no unshown clickable.
    std::vector<std::string> unusedRows(const std::set<std::string>& unshown)
    {
        std::vector<std::string> out;
        for (const SUnshown& row : kUnshown)
            if (std::none_of(unshown.begin(), unshown.end(), [&](const std::string& n) { return names(row, n); }))
                out.push_back(row.names.front());
        return out;
    }

    // A device with most of its room free: the free-space gauges show their
    // bar's picture under their value.
    class CMostlyFreeDevice : public UICI::test::CListingDevice {
    public:
        using CListingDevice::CListingDevice;
        float getFreeSpace() override { return 80.0F; }
        float getTotalSpace() override { return 100.0F; }
    };

    // Every storage device the sewing catalogues open, each holding more
    // entries than the longest list page and a few folders of entries, so
    // that every list item shows whichever device a card opens.
    class CStoredPatterns {
    public:
        CStoredPatterns()
        {
            SDDI::IDeviceMGR::setInstance(&mManager);
            for (const char* name : { "Practical", "Decorative", "SewAlphabets", "Buttonhole", "Quilt", "Personal",
                     "MyCombination", "VSR", "VSR 3", "SrcFeedDogBalanceStitches", "SrcDurationRunStitches",
                     "PTFeedDogBalanceStitches", "PTButtonhole", "PatternFamilies", "Utility", "SEW_PC_CARD" }) {
                auto* device = new CMostlyFreeDevice(name);
                mDevices.emplace_back(device);
                for (std::int32_t k = 1; k <= 40; ++k) {
                    PCC::CCatalogNodePtr entry = device->addEntry("P" + std::to_string(k));
                    fill(entry, k);
                    mEntries.push_back(entry);
                }
                for (std::int32_t f = 1; f <= 8; ++f) {
                    PCC::CCatalogNodePtr folder
                        = UICI::test::storeOf(device->root).createFolder("F" + std::to_string(f));
                    for (std::int32_t k = 1; k <= 40; ++k)
                        fill(UICI::test::storeOf(folder).createEntry("Q" + std::to_string(k)), k);
                }
                mManager.attachDevice(device);
            }
            oxf::test::settle();
        }
        ~CStoredPatterns()
        {
            for (const auto& device : mDevices)
                mManager.detachDevice(device.get());
            oxf::test::settle();
        }
        // The top entries of every device, each of its own identity.
        const std::vector<PCC::CCatalogNodePtr>& entries() const { return mEntries; }
        CStoredPatterns(const CStoredPatterns&) = delete;
        CStoredPatterns& operator=(const CStoredPatterns&) = delete;

    private:
        void fill(const PCC::CCatalogNodePtr& entry, std::int32_t k)
        {
            entry->setProperty(PARI::CParameterPtr(
                new PARI::CParameter(PARI::ZEL_PERSISTENT_OBJECT_ID, new PARI::CVariant(++mIdentity)))
                                   .get());
            entry->setProperty(
                PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_NUMBER, new PARI::CVariant(k))).get());
            // Upper-case letters, the alphabet lists' first filter.
            entry->setProperty(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_ALPHABET_CHARACTER_TYPE,
                                                       new PARI::CVariant(static_cast<std::int32_t>(1))))
                                   .get());
        }
        SDD::CDeviceMGR mManager;
        std::vector<MMU::CRcPtr<SDDI::ILogicDeviceProvider>> mDevices;
        std::vector<PCC::CCatalogNodePtr> mEntries;
        std::int32_t mIdentity = 0;
    };

    // With the embroidery module's manager that the USB stick's preview of
    // a design file makes its designs with, and the stored patterns.
    class UIMRXSewingReach : public test::CSewingWindowFixture {
    protected:
        void SetUp() override
        {
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
            // The application's combination preview and history.
            UICSew::CUICSewControl::setPartsFactory(&UICSew::CUICSewStitchSnapshotPartsFactory::getInstance());
            CSewingWindowFixture::SetUp();
            stored = std::make_unique<CStoredPatterns>();
        }
        void TearDown() override
        {
            // The frame goes before the devices its catalogues hold.
            atKitEnd([] {});
            onUi([this] {
                endSewing();
                clock.reset();
                // The catalogues' thumbnail workers answer on this test's
                // worker thread: they end with it, as with the application.
                UICUtil::destroyThumbnailWorkers();
            });
            stored.reset();
            CSewingWindowFixture::TearDown();
            UICSew::CUICSewControl::setPartsFactory(nullptr);
            UEPI::IUepMGR::deleteInstance();
        }
        test::SReach walkTheTree(const std::function<void(test::CTouchReach&)>& prepare = {},
            std::chrono::milliseconds guard = std::chrono::minutes(5));
        std::array<UICUtil::CUIStorageDeviceCatalog*, 6> catalogues() const
        {
            UICSew::CUICSewControl* c = window->getSewControl();
            return { c->getMainCatalog(), c->getPersonalCatalog(), c->getCombinationCatalog(), c->getUsbStickCatalog(),
                c->getFamilyCatalog(), c->getUtilityCatalog() };
        }
        // Each card change waits out its slides (1.2 s of the kit's clock:
        // a screen that slides in as another slides out takes more than
        // 500 ms), so the touches meet the tree at rest, and for the
        // folders the cards opened: the devices answer on their own thread,
        // the catalogues take the answers on this one, as its loop would.
        // UI thread.
        void settle()
        {
            auto step = [this] {
                ticks(1);
                while (OMEvent* ev = worker.thread->tryTakeEvent())
                    worker.thread->dispatch(ev);
            };
            for (int tick = 0; tick < 24; ++tick)
                step();
            oxf::test::pumpUntil(
                [&] {
                    if (!busy())
                        return true;
                    step();
                    return false;
                },
                std::chrono::milliseconds(500));
            // What the last answers posted to the kit.
            ticks(2);
        }
        // A catalogue that asked for a device and has no folder of it yet,
        // or an entry whose reader the devices have not opened yet.
        bool busy() const
        {
            if (SDD::evSDDOpenReader::getWaitingCount() > 0)
                return true;
            for (UICUtil::CUIStorageDeviceCatalog* catalogue : catalogues()) {
                const std::string state = catalogue->getStateName();
                if (!catalogue->getWantedDeviceName().empty()
                    && (!catalogue->getCurrentFolder()
                        || (state != "idleCatalog" && state != "passivated" && state != "uninitialized")))
                    return true;
            }
            return false;
        }
        // A link followed on every help page, so that its history buttons
        // show. UI thread.
        void followHelpLinks()
        {
            for (const auto& [name, widget] : window->getBuiltIndex())
                if (auto* page = dynamic_cast<UIF::CUIFHTMLPanel*>(widget);
                    page != nullptr && page->getHistoryBackButton() != nullptr)
                    page->loadPage(page->getCurrentPageName() == "t155.htm" ? "sewing" : "t155", true);
        }
        // A parent-folder button shows only inside a folder: on its screen
        // a folder of its catalogue is touched, as a user opens one (the
        // list paged on to it, or first another list of the catalogue shown
        // where this one lists none), and once the walk has touched the
        // button, a touch on it takes the catalogue back up. UI thread.
        std::function<void()> openAFolderFor(UIF::CUIFClickable* up)
        {
            std::vector<UIF::CUIFList*> lists;
            for (const auto& [name, widget] : window->getBuiltIndex())
                if (auto* list = dynamic_cast<UIF::CUIFList*>(widget); list != nullptr && catalogueOf(list, up))
                    lists.insert(onScreen(*list) ? lists.begin() : lists.end(), list);
            for (UIF::CUIFList* list : lists) {
                if (!onScreen(*list)) {
                    test::reveal(list, window->getRoot(), [this] { settle(); });
                    test::reveal(up, window->getRoot(), [this] { settle(); });
                    if (!onScreen(*list))
                        continue;
                }
                UICUtil::CUIStorageDeviceCatalog* catalogue = catalogueOf(list, up);
                UIF::CUIFWidget* folder = folderShownIn(list, catalogue);
                while (folder == nullptr && list->canScrollForward() && touchAndLetGo(list->getScrollForwardButton()))
                    folder = folderShownIn(list, catalogue);
                const PCC::CCatalogNodePtr top = catalogue->getCurrentFolder();
                const float selected = catalogue->getValue();
                if (folder == nullptr || !touchAndLetGo(folder)) {
                    pageBack(list);
                    continue;
                }
                // A list that closes its screen on a choice closes it on a
                // folder too: the screen shown again.
                if (!onScreen(*up))
                    test::reveal(up, window->getRoot(), [this] { settle(); });
                return [this, up, list, catalogue, top, selected] {
                    EXPECT_TRUE(touchAndLetGo(up)) << nameOf(up) << " inside a folder";
                    EXPECT_EQ(catalogue->getCurrentFolder().get(), top.get()) << nameOf(up) << " goes back up";
                    // Back at the top the folder left is selected: with none
                    // selected before, none again, so that the catalogue's
                    // other lists open on their first page as before.
                    if (selected < 0.0F)
                        catalogue->setValue(selected);
                    pageBack(list);
                };
            }
            return {};
        }
        // A button that clicks itself a moment after its card shows (a save
        // screen's saved entry, which then leaves the screen) is touched
        // within that moment: its deck first on another card, the screen
        // shown at rest, then the button's card chosen with two ticks run;
        // afterwards its click runs and the deck's state is put back.
        std::function<void()> showBriefly(UIF::CUIFClickable* button)
        {
            const auto cards = test::cardsAbove(button, window->getRoot());
            if (cards.empty())
                return {};
            const auto [deck, k] = cards.back();
            UIF::CUIFValueModel* model = deck->getValueModel();
            if (model == nullptr || deck->getCardCount() < 2)
                return {};
            const float before = model->getValue();
            model->setValue(test::valueShowing(deck, model, k == 0 ? 1 : 0));
            settle();
            test::reveal(deck, window->getRoot(), [this] { settle(); });
            if (!onScreen(*deck))
                return {};
            model->setValue(test::valueShowing(deck, model, k));
            ticks(2);
            return [this, model, before] {
                settle();
                model->setValue(before);
                settle();
            };
        }
        // The catalogue the list shows when the button is its parent-folder
        // button, else none.
        static UICUtil::CUIStorageDeviceCatalog* catalogueOf(UIF::CUIFList* list, UIF::CUIFClickable* up)
        {
            auto* catalogue = dynamic_cast<UICUtil::CUIStorageDeviceCatalog*>(list->getValueModel());
            return catalogue != nullptr
                    && up->getPresentationModel()
                        == static_cast<UIF::CUIFPresentationModel*>(catalogue->getGoToParentModel())
                ? catalogue
                : nullptr;
        }
        // The first item of the list that shows a folder, none without one.
        UIF::CUIFWidget* folderShownIn(UIF::CUIFList* list, UICUtil::CUIStorageDeviceCatalog* catalogue)
        {
            const auto first = list->getScrollPosition() + static_cast<std::int32_t>(list->getValueModel()->getMin());
            for (std::int32_t k = 0; k < list->getItemCount(); ++k) {
                const PCC::CCatalogNodePtr node = catalogue->getNodeAt(first + k);
                if (node && !node->isEntry() && onScreen(*list->getItemButton(k)))
                    return list->getItemButton(k);
            }
            return nullptr;
        }
        // The list paged back to its start, for its items' own visits.
        void pageBack(UIF::CUIFList* list)
        {
            while (list->canScrollBack() && touchAndLetGo(list->getScrollBackButton())) {}
        }
        // Pointer down and up through the kit's hit test at a point inside
        // the clickable that reaches it, then settled; false when no point
        // does.
        bool touchAndLetGo(UIF::CUIFWidget* widget)
        {
            auto* clickable = dynamic_cast<UIF::CUIFClickable*>(widget);
            const std::optional<PegPoint> at
                = clickable != nullptr && onScreen(*clickable) ? test::pointReaching(root, clickable) : std::nullopt;
            if (!at)
                return false;
            touchAt(*at, PegMessage::pointerDown);
            touchAt(*at, PegMessage::pointerUp);
            settle();
            return true;
        }
        void machine();

        std::unique_ptr<CStoredPatterns> stored;
        std::unique_ptr<UICUtil::CUIClock> clock;
        // The tension motor's position, which the tension pages' readouts list.
        TCSI::CTraceArea area { "TST_UiReach", 3 };
        TCSI::CObservableLong tensionPosition { "TTA-Pos", area, 0 };
    };

    // The machine as far as the sewing screens' widgets show by it.
    void UIMRXSewingReach::machine()
    {
        // Every parameter a widget of the sewing tables stands on has a
        // value, as on the machine, so that the widgets it hides show;
        // combination mode, so that the enlarged view's guard stays away.
        for (std::int32_t id :
            { 3, 4, 12, 13, 14, 15, 20, 22, 23, 25, 26, 33, 34, 37, 39, 55, 106, 107, 128, 167, 181, 213, 214, 215, 216,
                257, 300, 301, 302, 303, 304, 316, 319, 327, 334, 338, 342, 344, 382, 383, 385, 395, 408, 520, 521, 555,
                560, 562, 574, 577, 582, 583, 584, 585, 617, 618, 629, 630, 632, 695, 732, 776 }) {
            publish(PARI::CParameterPtr(new PARI::CParameter(
                PARI::PARAM_ID(id), new PARI::CVariant(0.0F), new PARI::CVariant(0.0F), new PARI::CVariant(1.0F))));
        }
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(81), 1, 0, 1));
        // Every length-control mode the length deck shows.
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(82), 0, 0, 7));
        // The clock in the 12-hour form, so that the alarm's AM and PM show.
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(343), 1, 0, 1));
        // The needles, plates, needle types and sizes and presser feet the
        // machine knows: more than a page of each.
        std::vector<std::string> names;
        for (int i = 1; i <= 20; ++i)
            names.push_back(std::to_string(i));
        for (std::int32_t id : { 533, 211, 212, 379, static_cast<std::int32_t>(PARI::ZEL_PRESSER_FOOT_POSSIBLE_NAMES) })
            publish(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(id), new PARI::CVariant(names))));
        // The debug mode's welcome text, which shows the debug panels.
        publish(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(259), new PARI::CVariant("DEBUG"))));
        // The needle fitted, which the side bars' needle buttons show: the
        // run folder's own, whose pictures it holds.
        publish(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_NEEDLE_NAME, new PARI::CVariant("STANDARD"))));
        onUi([this] {
            clock = std::make_unique<UICUtil::CUIClock>();
            initOnScreen();
            followHelpLinks();
            // The catalogues started on the devices, as the main
            // application's start-up does, and their folders acquired, as
            // the sewing control's start does.
            for (UICUtil::CUIStorageDeviceCatalog* catalogue : catalogues()) {
                catalogue->resolveRelations();
                catalogue->startBehavior(worker.thread.get());
                catalogue->initialize(UICI::CUIConfirmationTokenPtr());
            }
            UICSew::CUICSewControl* control = window->getSewControl();
            // The combination preview hears the machine's selection, as
            // the control's initialisation has it.
            control->getCombinationSnapshot()->initialize(UICI::CUIConfirmationTokenPtr());
            control->getMainCatalog()->acquireFolder("Practical", PARI::CParameterPtr(), true);
            control->getPersonalCatalog()->acquireFolder("Personal", PARI::CParameterPtr(), true);
            control->getCombinationCatalog()->acquireFolder("MyCombination", PARI::CParameterPtr(), true);
            control->getFamilyCatalog()->acquireFolder("PatternFamilies", PARI::CParameterPtr(), true);
            control->getUtilityCatalog()->acquireFolder("Utility", PARI::CParameterPtr(), true);
            sewing->onStartRunMode(0, 1);
            // Patterns sewn one after another, more than the longest
            // history list shows, kept by the history as the control adds
            // each.
            control->setHistoryCapacity(30);
            for (std::size_t k = 0; k < 30; ++k)
                control->getHistory()->addEntry(stored->entries()[k]);
            ticks(1);
        });
        // The devices answer the catalogues.
        oxf::test::settle();
        drainOnUi();
        oxf::test::settle();
        // A combination of more patterns than the longest combination list
        // shows, as the stitch manager sends it once loaded.
        runOn(peer, [] {
            // Each of more segments than the action column's list shows.
            const std::vector<std::vector<UICSew::test::Step>> segments(8, { { 0, 10 }, { 10, 10 } });
            std::vector<UICSew::test::PatternLayout> patterns;
            for (std::uint16_t k = 0; k < 9; ++k)
                patterns.push_back({ .index = k, .segments = segments });
            SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotSender snapshot;
            snapshot.send(UICSew::test::makeStitches(patterns), true);
        });
        // Its first pattern selected.
        {
            PARI::CParameterPtr selected
                = PARI::test::CParameterMessagesTest::intParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, 0, 0, 8);
            selected->setTempValue(new PARI::CVariant(static_cast<std::int32_t>(0)));
            publish(selected);
        }
        oxf::test::settle();
        drainOnUi();
        oxf::test::settle();
        drainOnUi();
    }

    // The walk over the whole tree, on every parameter the tables stand on
    // and lists longer than a page; prepare adds the walk's further checks.
    // guard: a hang's, not a time the walk should keep (it takes minutes
    // under the thread sanitizer on a busy machine).
    test::SReach UIMRXSewingReach::walkTheTree(
        const std::function<void(test::CTouchReach&)>& prepare, std::chrono::milliseconds guard)
    {
        machine();
        test::SReach found;
        worker.runner->post([&] {
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { settle(); });
            settle();
            reach.setUnhide([this](UIF::CUIFClickable* clickable) {
                std::function<void()> leave = openAFolderFor(clickable);
                return leave ? leave : showBriefly(clickable);
            });
            if (prepare)
                prepare(reach);
            found = reach.walk(window->getRoot());
            sewing->deinit();
        });
        oxf::test::settle(guard);
        return found;
    }

    TEST_F(UIMRXSewingReach, EveryClickableTakesATouchInsideIt)
    {
        const test::SReach found = walkTheTree();
        EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
        EXPECT_GT(found.touched, 1350);
        EXPECT_EQ(unexcepted(found.neverShown), std::vector<std::string> {})
            << "every clickable shows on some card but these";
        EXPECT_EQ(unusedRows(found.neverShown), std::vector<std::string> {}) << "rows that except nothing";
        EXPECT_EQ(found.viewsWithoutModel, std::set<std::string> {}) << "stitch views with nothing to draw";
    }

    // Faults the word check lets pass, and why.
    constexpr std::initializer_list<test::SWordException> kWordFaults = {
        { "*", "picture BUTTONPANELSWITCHSLIDER over",
            "a switch's thumb lies over the half of its track whose word is not the switch's state; the other half's "
            "word shows" },
        { "*", "SliderMarker: picture BUTTONIDIALOGSLIDERDEFAULTVALUE",
            "a slider's handle lies over its default marker while the value is the default, as the walk's "
            "parameters have it; elsewhere the marker shows beside it" },
        { "combiFoot", "picture presser_foot_big_1C cut under combiView",
            "the stitch view draws the pattern over the attached foot's picture, as the machine shows the "
            "stitches on the foot" },
        { "singleFoot", "picture presser_foot_big_1C cut under singleView",
            "the stitch view draws the pattern over the attached foot's picture, as the machine shows the "
            "stitches on the foot" },
        { "vSavedBadge", "over vSavedCard: picture",
            "the confirm badge lies on the saved entry's card to mark it saved; its tick is drawn where the badge "
            "shows" },
        { "vReady", "cut under vReadyPreview",
            "the preview of the pattern being saved fills the button but for two bands of 10 rows, too low for "
            "a word; the pattern's picture says what it saves" },
        { "vSavingCard", "cut under vSavingPreview",
            "the preview of the pattern being saved fills the card but for two bands of 10 rows, too low for a "
            "word; the pattern's picture says what it saves" },
        { "stStyleOwn", "cut under stStyleAngleIcon",
            "left: the own style editors' bubble writes its name across its middle, under the angle's icon; its "
            "minus and plus buttons leave it no band clear of them" },
        { "dUItem5", "cut under dUMinimise",
            "the minimise button is built after the stick's file grid and drawn over its first column's left "
            "edge, where the second row's name begins" },
        { "pirelDrawingFrame", "cut under pirelDrawing",
            "the drawing area fills its frame but for the frame's edges, which show the emboss at its sides" },
        { "*", "PressureButton: picture ICONSTATUSBARPRESSERFOOTPRESSURENORMAL cut",
            "the side grid lays the button out lower than its row; the face's room comes from the rows (3 pixels "
            "of its pictogram's frame)" },
        { "*", "picture usdf0023", "a picture named at run time, no row wears it: it keeps its run size" },
        { "pirelDraw", "over pirelTouchBar",
            "the rows lay the pressed draw tool's picture on the toggle bar's picture" },
        { "*", "\"0.00\"",
            "the repeat remainder's 20 x 21 panel is a pixel narrower than its value in the smallest font" },
        { "*", "picture ICON_06_0",
            "the stitch bar lays its icons out at run time; their faces' rooms come from the rows" },
        { "stCombiOrientEntry", "over stCombiOrientCrumbPage",
            "the rows lay the pattern-number entry over the orientation page's crumb picture" },
        { "stPage11CrumbDialog", "cut",
            "its crumb picture is worn at four heights; the part all show is 15 pixels high" },
        { "stStyleAngleIcon", "over stStyleOwn", "the rows lay the angle icon on the toggle bar's pointer picture" },
        { "vSrcMachine", "cut", "the source deck shows the button narrower than its row" },
        { "homeInner", "\"a picture 350x480\" cut",
            "the home menu slides in as a picture of itself: on its way its category strip lies past the screen's "
            "edge" },
    };

    // The same walk over the run folder's pictures and fonts: on each card,
    // and with each clickable pressed, every word drawn is whole and alone.
    using UIMRXSewingWords = test::CWordsFixture<UIMRXSewingReach>;

    TEST_F(UIMRXSewingWords, NoWordIsCutOrOverlapsOnAnyCardOrPressedButton)
    {
        std::unique_ptr<test::CWordCheck> check;
        std::unique_ptr<test::CSayCheck> says;
        walkTheTree(
            [&](test::CTouchReach& reach) {
                check = std::make_unique<test::CWordCheck>(*words, [&reach](PegThing* t) { return reach.nameOf(t); });
                says = std::make_unique<test::CSayCheck>(
                    *words, test::bakedSaid(), [&reach](PegThing* t) { return reach.nameOf(t); });
                says->follow(reach, check.get());
            },
            std::chrono::minutes(10));
        expectWhole(*check, kWordFaults);
        // The saved entry's OK: an empty face at rest, its words only on its
        // pressed face, on a card that clicks itself away; the centre
        // panel's needle-position buttons, empty at the default position;
        // the others as their rows say.
        test::expectSaid(*says,
            { { "vSavedOk", "the saved entry's OK, empty at rest" },
                { "singleNeedleButton",
                    "the needle-position button shows the needle's offset only while the needle is moved off its "
                    "default position; at the default its face is empty" },
                { "combiNeedleButton",
                    "the needle-position button shows the needle's offset only while the needle is moved off its "
                    "default position; at the default its face is empty" },
                { "cFolderProperty",
                    "the folder-property button has no face of its own: it lies over the folder crumb, which shows "
                    "only inside a folder" },
                { "lengthAutoSegmentOn",
                    "the manual-segment button of the automatic length: an empty face at rest on a card of no look; "
                    "its picture shows only while selected" },
                { "lengthRecWhiteSegmentOff", "the recorded length's button: a white field at rest over the recording" },
                { "combiRepeat",
                    "the combination repeat button: an empty face at rest, its picture and count only while repeats "
                    "are left" },
                { "edit1AllGuardButton",
                    "the deselect guard: an invisible button that clicks itself as it shows" } });
    }

    TEST_F(UIMRXSewingReach, EveryBoxAPressOpensEndsWithItsCloseAndItsCancel)
    {
        const test::SReach found = walkTheTree([](test::CTouchReach& reach) {
            UICUtil::IUIWinMsgBox::installFactory(new CUIWinMsgBox::CFactory());
            reach.setPress([](const std::string&) { return true; });
        });
        onUi([] { UICUtil::IUIWinMsgBox::uninstallFactory(); });
        EXPECT_FALSE(found.boxes.empty());
        EXPECT_EQ(test::describe(test::unended(found.boxes)), "") << "every box found:\n"
                                                                  << test::describe(found.boxes);
        EXPECT_EQ(test::silent(found.boxes), "") << "each box a press opens says what it is for";
    }

} // namespace
} // namespace UIMRX
