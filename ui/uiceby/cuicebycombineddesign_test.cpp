/*
 * Drives the document through its public calls and checks the designs, the boxes, the undo
 * history, the snapshot files and what its listener is told. A design manager with an adjustable
 * stitch capacity stands behind every document, so a shortage of stitches can be produced at will.
 * The plain fixture skips create() and runs on the test's own thread with a virtual clock. The
 * snapshot fixture adds a folder and a file factory to it. The redraw timer and positioning
 * fixtures do call create(), and therefore make, use and end the document on a worker thread.
 */
#include "ui/uiceby/cuicebycombineddesign.h"

#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"
#include "frame/bti/itypedreader.h"
#include "frame/mmu/cuntypedmempool.h"
#include "frame/osswin32/cosservicemgr.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/os/Clock.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/ctextfileinput.h"
#include "embroidery/testing/publishparameter.h"
#include "parameters/pari/paramids.h"
#include "messaging/testing/msbitestsupport.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/uiceby/cdesignpositioningdrawer.h"
#include "ui/uiceby/cdesignpositioningmodels.h"
#include "ui/uiceby/iuicebydrawer.h"
#include "trace/testing/ctesttracecontroller.h"
#include "trace/testing/seritestsupport.h"
#include "ui/uiceby/ccmddesign.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cmodeldesignpositioningscalelocked.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/cundoredocontrol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UICEby {
namespace {

    // The design manager with a free stitch capacity the test sets, or with
    // a pool of `capacity` stitches that the live designs use.
    class CTestUepMGR : public UEPExp::CUepExpMGR {
    public:
        // A capacity of 0 or more selects the pool form and free is then ignored: capacity 12 with
        // 8 stitches in use leaves 4. In this form releasing a design or an undo copy gives room
        // back, which a fixed free count cannot show.
        std::int32_t getFreeStitchCount() override { return capacity >= 0 ? capacity - getUsedStitchCount() : free; }
        // Practically unlimited, so a test that does not care about capacity does not run into the
        // low-memory paths.
        std::int32_t free = std::numeric_limits<std::int32_t>::max();
        // -1 switches the pool form off; 0 would already mean a full pool.
        std::int32_t capacity = -1;
    };

    // Keeps the notifications in the order they arrive, one list per kind. Tests clear a list just
    // before the step they look at, because adding and selecting designs may notify as well.
    class CRecordingListener : public IUIEbyDesignCB {
    public:
        void onDesignChanged(bool restart, int reason) override { changes.emplace_back(restart, reason); }
        void onStopLayerSelected(int, int selected) override { layers.push_back(selected); }
        // The entry order matters to the tests: index 0 is the stitch before, 1 the new one and 2
        // the signed count between them.
        void onStitchSelected(int previous, int selected, int delta) override
        {
            stitches.push_back({ previous, selected, delta });
        }
        std::vector<std::vector<int>> stitches;
        std::vector<std::pair<bool, int>> changes;
        // Holds just the newly selected layer of each call; the previous one is dropped.
        std::vector<int> layers;
    };

    // Corner coordinates, not sizes: { 0, 0, 99, 99 } is 99 wide and its centre lies at 49.5.
    struct Box {
        std::int32_t minX, minY, maxX, maxY;
    };

    class CombinedDesignTest : public testing::Test {
    protected:
        void SetUp() override
        {
            // The service manager is shared by the whole process and TearDown leaves it in place,
            // so only the first test that finds none creates it.
            if (!OSSI::hasInstance())
                OSSI::setInstance(new OSSWin32::COSServiceMGR());
            // Time stands still until a test advances it. Without this, whether two quick moves
            // merge into one undo step would depend on the speed of the machine.
            platform::os::Clock::useVirtual(true);
            trace.connected = true;
            CUICEbySettings::reset();
            // The manager has to be registered before resolveRelations(), which fails without one.
            // The plain pointer is kept so that tests can change the capacity later.
            mManager = new CTestUepMGR();
            UEPI::IUepMGR::setInstance(mManager);
            mDocument = new CUICEbyCombinedDesign();
            // This reference is the fixture's own and is given back by release() in TearDown.
            mDocument->addRef();
            // Without the set-up step: the redraw timer needs a UI thread (its
            // own test below).
            ASSERT_TRUE(mDocument->resolveRelations());
            mDocument->addDocumentListener(&listener);
        }
        // Takes things down in reverse: the listener goes first, so terminate() has nobody left to
        // notify, and the design manager goes after the document whose designs came from it.
        void TearDown() override
        {
            mDocument->removeDocumentListener(&listener);
            mDocument->terminate();
            mDocument->release();
            UEPI::IUepMGR::deleteInstance();
            // The scale lock is a single instance that outlives the test. Left at 1 it would
            // change how the next test's records turn.
            CModelDesignPositioningScaleLocked::getInstance()->setValue(0);
            CUICEbySettings::reset();
            platform::os::Clock::useVirtual(false);
        }

        // A design of one stop layer: a square of stitches over the box.
        UEPI::IDesign* add(const Box& b, std::int32_t insertAfterId = 0, bool withUndo = false)
        {
            // The access object is built around the iterator before the stitches are added, and
            // the raw pointer is used just to fill it. The four corners are visited in turn and
            // the square is not closed, which is enough to span the box.
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            stitches->addStitch(static_cast<float>(b.minX), static_cast<float>(b.minY), 0);
            stitches->addStitch(static_cast<float>(b.maxX), static_cast<float>(b.minY), 0);
            stitches->addStitch(static_cast<float>(b.maxX), static_cast<float>(b.maxY), 0);
            stitches->addStitch(static_cast<float>(b.minX), static_cast<float>(b.maxY), 0);
            return mDocument->addDesignFromStitches(access, insertAfterId, withUndo);
        }
        // The record is not counted for the caller, so the pointer holds only as long as the
        // document keeps the record. Fetch it again after clearing the document or removing the
        // design.
        CDesignTransformationShare* shareOf(std::int32_t index) const
        {
            return mDocument->findShareOf(mDocument->getDesignOrCombined(index));
        }
        // An index of -1 stands for the whole combination, which the snapshot tests use to compare
        // entire documents.
        Box boxOf(std::int32_t index) const
        {
            UEPI::CBoundingBox box;
            mDocument->getDesignBoundingBox(mDocument->getDesignOrCombined(index), box);
            return { box.minX, box.minY, box.maxX, box.maxY };
        }
        CUndoRedoControl& history() const { return *mDocument->getUndoControl(); }

        TCSI::CTestTraceController trace;
        CTestUepMGR* mManager = nullptr;
        CUICEbyCombinedDesign* mDocument = nullptr;
        CRecordingListener listener;
    };

    TEST_F(CombinedDesignTest, TheConnectStepNeedsTheDesignManager)
    {
        auto* other = new CUICEbyCombinedDesign();
        other->addRef();
        // Takes the manager away for the second document alone; the fixture's own document has
        // already been connected in SetUp.
        UEPI::IUepMGR::deleteInstance();
        EXPECT_FALSE(other->resolveRelations());
        EXPECT_TRUE(SERI::test::traced(trace, "CUICEbyCombinedDesign: no UEPI::IUepMGR available!"));
        EXPECT_EQ(other->getCombinedDesign(), nullptr);
        other->release();
        // TearDown still terminates the fixture's document and deletes the manager instance, so a
        // new one must be in place. mManager has to follow, as the old pointer is dead.
        mManager = new CTestUepMGR();
        UEPI::IUepMGR::setInstance(mManager);
    }

    TEST_F(CombinedDesignTest, SelectionIsBoundedByTheDesignsAndLayers)
    {
        mDocument->clearDocument();
        add({ 0, 0, 99, 99 });
        mDocument->selectDesign(-1);
        EXPECT_EQ(mDocument->getSelectedDesignIndex(), 0) << "-1 with one design selects it";
        add({ 200, 0, 299, 99 });
        add({ 400, 0, 499, 99 });
        // Past the end, the index is cut to the last design: 5 with three designs gives 2.
        mDocument->selectDesign(5);
        EXPECT_EQ(mDocument->getSelectedDesignIndex(), 2);
        // Each design made by add() has exactly one stop layer, so here layer and design indices
        // are equal.
        EXPECT_EQ(mDocument->getFirstStopLayerIndex(2), 2);
        add({ 600, 0, 699, 99 });
        // Layer 10 of four is cut to 3. Choosing a layer also moves the design selection, so the
        // two indices cannot drift apart.
        mDocument->setCurrentStopLayer(10);
        EXPECT_EQ(mDocument->getCurrentStopLayerIndex(), 3);
        EXPECT_EQ(mDocument->getSelectedDesignIndex(), 3) << "the layer's design becomes selected";
        EXPECT_EQ(listener.layers.back(), 3);
    }

    TEST_F(CombinedDesignTest, DeletingNeedsASelectionAndTwoDesignsUnlessLayersAreListed)
    {
        // One row of conditions and the expected answer. Without the detailed layer display a
        // selection and a second design are needed; with it one design is enough even when nothing
        // is selected, but an empty document still refuses.
        struct Case {
            bool detailed;
            int designs;
            int selected;
            bool can;
        };
        const Case cases[] = {
            { false, 1, 0, false },
            { false, 2, -1, false },
            { false, 2, 0, true },
            { true, 1, -1, true },
            { true, 0, -1, false },
        };
        for (const Case& c : cases) {
            mDocument->clearDocument();
            CUICEbySettings::get().detailedStopLayerDisplay = c.detailed;
            for (int i = 0; i < c.designs; ++i)
                add({ i * 200, 0, i * 200 + 99, 99 });
            // A row with -1 makes no selection call at all. Calling selectDesign(-1) would not do,
            // as with a single design it selects that design.
            if (c.selected >= 0)
                mDocument->selectDesign(c.selected);
            EXPECT_EQ(mDocument->canDeleteSelectedDesign(), c.can)
                << "detailed " << c.detailed << ", designs " << c.designs << ", selected " << c.selected;
        }
    }

    TEST_F(CombinedDesignTest, RemovingTheFirstSelectedDesignSelectsTheNewFirstAndRecordsTheFront)
    {
        UEPI::IDesign* first = add({ 0, 0, 99, 99 });
        add({ 200, 0, 299, 99 });
        add({ 400, 0, 499, 99 });
        mDocument->selectDesign(0);
        // The combination has a record of its own beside those of its designs, so the number of
        // records is the number of designs plus one.
        ASSERT_EQ(mDocument->getTransformationShares().size(), 4U) << "three designs and the whole";
        // The removed design was the selected one at index 0, so the selection stays at 0 and now
        // means the former second design.
        mDocument->removeDesign(first, true);
        EXPECT_EQ(mDocument->getDesignCount(), 2);
        EXPECT_EQ(mDocument->getSelectedDesignIndex(), 0);
        EXPECT_EQ(mDocument->getTransformationShares().size(), 3U);
        // Undo puts it back at the front.
        mDocument->undo();
        ASSERT_EQ(mDocument->getDesignCount(), 3);
        EXPECT_EQ(boxOf(0).minX, 0);
        // Passing the combination itself instead of one of its designs removes everything.
        mDocument->removeDesign(mDocument->getCombinedDesign(), false);
        EXPECT_TRUE(mDocument->isEmpty());
        // An emptied document reports -2, which differs from the -1 a new document starts with.
        EXPECT_EQ(mDocument->getSelectedDesignIndex(), -2);
    }

    TEST_F(CombinedDesignTest, RemovingByNameAlsoMatchesTheOnlyLayersBrand)
    {
        UEPI::IDesign* named = add({ 0, 0, 99, 99 });
        named->setName(CUICEbyCombinedDesign::kBastingName);
        UEPI::IDesign* branded = add({ 200, 0, 299, 99 });
        // Layer indices run over the whole document. With one layer per design, layer 1 belongs to
        // the second design, which is matched by its brand and not by its name.
        mDocument->getCombinedDesign()->getStopLayerAt(1)->getThreadData()->setBrand("$basting_stitches");
        add({ 400, 0, 499, 99 });
        mDocument->getCombinedDesign()->getStopLayerAt(2)->getThreadData()->setBrand("$basting_stitches ");
        (void)branded;
        mDocument->removeDesignsByName("$basting_stitches", false);
        ASSERT_EQ(mDocument->getDesignCount(), 1);
        EXPECT_EQ(boxOf(0).minX, 400) << "byte for byte: a trailing blank is another brand";
    }

    TEST_F(CombinedDesignTest, GroupingEverythingMakesOneGroupAndSelectsIt)
    {
        add({ 0, 0, 99, 99 });
        add({ 200, 0, 299, 99 });
        add({ 400, 0, 499, 99 });
        // The combination with a count of 0 means group everything. The inner getDesignCount()
        // then tells a group from a plain design: 3 for the group of three, 1 for a design on its
        // own.
        mDocument->groupDesigns(mDocument->getCombinedDesign(), 0, true);
        EXPECT_EQ(mDocument->getCombinedDesign()->getDesignAt(0)->getDesignCount(), 3);
        EXPECT_EQ(mDocument->getSelectedDesignIndex(), 0);
        EXPECT_EQ(history().getUndoCount(), 1);
        // The whole grouping is one history entry, so a single undo brings back all three designs.
        mDocument->undo();
        EXPECT_EQ(mDocument->getCombinedDesign()->getDesignAt(0)->getDesignCount(), 1);
        EXPECT_EQ(mDocument->getDesignCount(), 3);
    }

    TEST_F(CombinedDesignTest, ACloneIsRecordedAndSelected)
    {
        add({ 0, 0, 99, 99 });
        add({ 200, 0, 299, 99 });
        mDocument->selectDesign(0);
        // The copy is put at the end, at index 2 behind the two existing designs, and the
        // selection moves to it from index 0.
        mDocument->cloneSelectedDesign();
        EXPECT_EQ(mDocument->getDesignCount(), 3);
        EXPECT_EQ(mDocument->getSelectedDesignIndex(), 2);
        EXPECT_EQ(history().getUndoCount(), 1);
        // A copy of the square needs room for its stitches. With none free the document has to
        // stay as it was instead of gaining a partial design.
        mManager->free = 0;
        mDocument->cloneSelectedDesign();
        EXPECT_EQ(mDocument->getDesignCount(), 3) << "no room: nothing, the low memory is reported";
    }

    TEST_F(CombinedDesignTest, TheLaterOfTwoEquallyNearStitchesIsPicked)
    {
        add({ 0, 0, 100, 100 });
        add({ 300, 0, 400, 100 });
        // Gives the signed count a known starting point; the list is cleared afterwards so that
        // this selection is not taken for a pick.
        mDocument->setCurrentStitch(0);
        listener.stitches.clear();
        // (50, 0) lies 50 from (0, 0) and from (100, 0): the later wins.
        mDocument->selectStitchNear(50, 0, 1000.0);
        ASSERT_EQ(listener.stitches.size(), 1U);
        std::int32_t x = -1;
        std::int32_t y = -1;
        mDocument->getHoopMovePosition(x, y);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(listener.stitches[0][0], 0);
        EXPECT_EQ(listener.stitches[0][2], 1) << "one real stitch after the first up to it";

        // Into the second design and back: the count is signed.
        mDocument->selectStitchNear(390, 90, 1000.0);
        EXPECT_EQ(mDocument->getCurrentStopLayerIndex(), 1);
        // The exact number is left open, since what matters is that the way back gives the same
        // count with the opposite sign.
        const int forward = listener.stitches.back()[2];
        EXPECT_GT(forward, 0);
        // (100, 0) is exactly the stitch picked first, so the way back covers the same stretch and
        // the two counts must cancel.
        mDocument->selectStitchNear(100, 0, 1000.0);
        EXPECT_EQ(listener.stitches.back()[2], -forward);
        EXPECT_EQ(mDocument->getCurrentStopLayerIndex(), 0);
    }

    TEST_F(CombinedDesignTest, FitsIntoHoopNeedsAHoop)
    {
        add({ 0, 0, 99, 99 });
        // No hoop model is set in this fixture, so even a small design gets false instead of a fit
        // against nothing.
        EXPECT_FALSE(mDocument->fitsIntoHoop());
    }

    TEST_F(CombinedDesignTest, TransformationsAreForbiddenByTheLayerKinds)
    {
        add({ 0, 0, 99, 99 });
        EXPECT_FALSE(mDocument->isTransformationAllowed(29)) << "one plain layer";
        // The second design brings a second stop layer, and that alone turns the answer for
        // operation 29 from no to yes.
        add({ 200, 0, 299, 99 });
        EXPECT_TRUE(mDocument->isTransformationAllowed(29));
        EXPECT_TRUE(mDocument->isTransformationAllowed(6));
        EXPECT_TRUE(mDocument->isTransformationAllowed(4));
    }

    TEST_F(CombinedDesignTest, RecalculationOperationsPushNoCommand)
    {
        add({ 0, 0, 99, 99 });
        mDocument->selectDesign(0);
        // These three are asked for with undo, yet leave the history empty. The move by kind 1
        // afterwards shows that the same call does record other kinds.
        for (int kind : { 21, 22, 23 })
            mDocument->transformSelectedDesign(kind, 1.0F, 0.0F, true);
        EXPECT_EQ(history().getUndoCount(), 0);
        mDocument->transformSelectedDesign(1, 10.0F, 0.0F, true);
        EXPECT_EQ(history().getUndoCount(), 1);
    }

    TEST_F(CombinedDesignTest, AChangeSwitchesTheArtisticViewOff)
    {
        add({ 0, 0, 99, 99 });
        // Set after add(), because adding a design is itself a change and could switch the view
        // off before the call under test.
        CUICEbySettings::get().artisticView = true;
        listener.changes.clear();
        mDocument->updateInfoModels(true, 0);
        EXPECT_FALSE(CUICEbySettings::get().artisticView);
        ASSERT_GE(listener.changes.size(), 2U);
        // The switch to the plain view is announced first, as (false, 3), and the change itself
        // follows. That is why at least two entries are required above.
        EXPECT_EQ(listener.changes[0], std::make_pair(false, 3));
    }

    TEST_F(CombinedDesignTest, EndStitchOutUndoesNoTransformation)
    {
        add({ 0, 0, 99, 99 });
        mDocument->selectDesign(0);
        mDocument->transformSelectedDesign(1, 10.0F, 0.0F, true);
        // Ending the stitch-out must leave the operator's own move alone: the entry stays in the
        // history and the design stays at 10.
        mDocument->endStitchOut();
        EXPECT_EQ(history().getUndoCount(), 1);
        EXPECT_EQ(boxOf(0).minX, 10);
    }

    // Transformation records, one table of kinds.
    struct ShareCase {
        const char* name;
        // Pairs of kind and x value, applied in order to a fresh record; y is 0 for all of them.
        std::vector<std::pair<int, float>> steps;
        // A pointer to the getter lets one table check angles and percentages alike.
        float (CDesignTransformationShare::*value)() const;
        float expected;
    };

    TEST_F(CombinedDesignTest, TransformationKindsGiveTheShownValues)
    {
        // Kind 7 turns on to the next multiple of 90, so 45 gives 90 and -30 gives 0. Kind 6 adds
        // to the angle and wraps it: 170 + 200 = 370 becomes 10. Kind 9 adds percentage points and
        // refuses to go too low: 100 - 99 = 1 is rejected and 100 stays, while 100 - 98 = 2 is
        // taken. Kind 10 sets the percentage itself, so 150 followed by 100 is back at the start.
        const ShareCase cases[] = {
            { "7 at 0", { { 7, 0.0F } }, &CDesignTransformationShare::getAngle, 90.0F },
            { "7 at 45", { { 5, 45.0F }, { 7, 0.0F } }, &CDesignTransformationShare::getAngle, 90.0F },
            { "7 at -30", { { 5, -30.0F }, { 7, 0.0F } }, &CDesignTransformationShare::getAngle, 0.0F },
            { "6 by 200 from 170", { { 5, 170.0F }, { 6, 200.0F } }, &CDesignTransformationShare::getAngle, 10.0F },
            { "6 by -200 from -170", { { 5, -170.0F }, { 6, -200.0F } }, &CDesignTransformationShare::getAngle,
                -10.0F },
            { "9 by -99 refused", { { 9, -99.0F } }, &CDesignTransformationShare::getUniformPercent, 100.0F },
            { "9 by -98", { { 9, -98.0F } }, &CDesignTransformationShare::getUniformPercent, 2.0F },
            { "width back", { { 10, 150.0F }, { 10, 100.0F } }, &CDesignTransformationShare::getUniformPercent,
                100.0F },
        };
        for (const ShareCase& c : cases) {
            mDocument->clearDocument();
            add({ 0, 0, 99, 99 });
            // Must be fetched inside the loop, since clearing the document ends the previous
            // design's record.
            CDesignTransformationShare* share = shareOf(0);
            ASSERT_NE(share, nullptr);
            for (auto [kind, x] : c.steps)
                share->applyTransformation(kind, x, 0.0F);
            EXPECT_NEAR((share->*c.value)(), c.expected, 0.001) << c.name;
        }
    }

    TEST_F(CombinedDesignTest, MirrorsResizesAndNoLetteringData)
    {
        add({ 0, 0, 99, 99 });
        CDesignTransformationShare* share = shareOf(0);
        share->applyTransformation(16, 1.0F, 0.0F);
        const Box mirrored = boxOf(0);
        // Kind 16 sets the mirror state from x instead of toggling it, so repeating it with 1 must
        // leave the box where it is.
        share->applyTransformation(16, 1.0F, 0.0F);
        EXPECT_TRUE(share->isMirroredHorizontally());
        EXPECT_EQ(boxOf(0).minX, mirrored.minX) << "a second mirror with x = 1 changes nothing";
        // 200 percent of a width of 99 is 198. The centre of 49.5 is reported as 49 and the edges
        // are rounded too, hence the small tolerances.
        share->applyTransformation(8, 200.0F, 0.0F);
        EXPECT_EQ(share->getCentreX(), 49);
        EXPECT_EQ(share->getCentreY(), 49);
        const Box big = boxOf(0);
        EXPECT_NEAR(big.maxX - big.minX, 198, 2);
        EXPECT_NEAR((big.maxX + big.minX) / 2.0, 49, 1) << "a resize keeps the centre";
        // Without lettering data bends and spacings change nothing.
        share->applyTransformation(25, 130.0F, 0.0F);
        share->applyTransformation(27, 600.0F, 0.0F);
        EXPECT_EQ(share->getLetteringBend(), 0.0);
        EXPECT_EQ(share->getLetteringSpacing(), 0);
    }

    TEST_F(CombinedDesignTest, MovesRefreshWithReasonOneTheOthersWithZero)
    {
        add({ 0, 0, 99, 99 });
        CDesignTransformationShare* share = shareOf(0);
        // The kinds run one after another on the same record, so every kind meets the state the
        // earlier ones left.
        for (int kind = 0; kind < 28; ++kind) {
            listener.changes.clear();
            share->applyTransformation(kind, kind == 9 ? 5.0F : 1.0F, 1.0F);
            // A kind that changes nothing in this state, such as a lettering one on a design
            // without lettering data, may stay silent; there is no reason to check then.
            if (listener.changes.empty())
                continue;
            // Looks at the last notification, as one change can send several. Kinds 0 to 4 must
            // end with reason 1 and the rest with 0.
            EXPECT_EQ(listener.changes.back().second, kind <= 4 ? 1 : 0) << "kind " << kind;
        }
    }

    TEST_F(CombinedDesignTest, AnUnknownKindIsAnAssertionAndChangesNothing)
    {
        add({ 0, 0, 99, 99 });
        CDesignTransformationShare* share = shareOf(0);
        const std::size_t before = trace.assertions.size();
        // 28 is the first number behind the range 0 to 27 that the previous test runs through. It
        // has to be caught before it touches the design, so the box is checked as well.
        share->applyTransformation(28, 10.0F, 0.0F);
        EXPECT_GT(trace.assertions.size(), before);
        EXPECT_EQ(boxOf(0).minX, 0);
    }

    TEST_F(CombinedDesignTest, ALockedScaleTurnsAboutTheFirstPoint)
    {
        add({ 0, 0, 99, 99 });
        CDesignTransformationShare* share = shareOf(0);
        share->applyTransformation(15, 5.0F, 0.0F);
        EXPECT_EQ(share->getAngle(), 0.0F) << "no second point: refresh only";
        // From here on, kinds that would otherwise resize or move by the positioning points turn
        // the design instead. Both points are needed, as the first is the pivot and the second
        // gives the direction.
        CModelDesignPositioningScaleLocked::getInstance()->setValue(1);
        share->setFirstPoint(0, 0);
        share->setSecondPoint(99, 0);
        share->applyTransformation(15, 5.0F, 0.0F);
        EXPECT_NEAR(share->getAngle(), 5.0F, 0.001);
        // Kind 12 adds to the turn that kind 15 made, 5 + 5 = 10, so with the scale locked both
        // act on the same angle.
        share->applyTransformation(12, 5.0F, 0.0F);
        EXPECT_NEAR(share->getAngle(), 10.0F, 0.001);
        EXPECT_TRUE(share->isPositioned());
    }

    TEST_F(CombinedDesignTest, TheTransformActionAppliesTheKnobsIncrementOnce)
    {
        add({ 0, 0, 99, 99 });
        mDocument->selectDesign(0);
        auto* action = new CUIActionEbyTransformDesign(mDocument, 1);
        ASSERT_TRUE(action->create());
        // The knob's increment is used up by the first action: doAction() moves the design by 30.
        // execute() then finds 0 left, moves nothing and adds no entry to the history.
        action->onIncrement(30.0F);
        action->doAction({});
        EXPECT_EQ(boxOf(0).minX, 30);
        action->execute(nullptr);
        EXPECT_EQ(boxOf(0).minX, 30) << "a press moves by 0";
        EXPECT_EQ(history().getUndoCount(), 1);
        action->terminate();
    }

    // Undo and redo.
    TEST_F(CombinedDesignTest, TheHistoryKeepsAHundredAndOne)
    {
        CUndoRedoControl& h = history();
        // Hoop commands are not merged with each other, so each one takes an entry and the loop
        // fills the history exactly to its limit.
        for (int i = 0; i < 101; ++i)
            EXPECT_TRUE(h.addCommand(new CCmdHoopDesign(mDocument, i, i + 1)));
        EXPECT_EQ(h.getEntryCount(), 101);
        EXPECT_TRUE(h.undo());
        // After the undo the history still holds 101 entries, 100 done and 1 undone. The new
        // command costs the undone one its place, so the sum is 101 - 1 + 1 and nothing is left to
        // redo.
        EXPECT_TRUE(h.addCommand(new CCmdHoopDesign(mDocument, 0, 1)));
        EXPECT_EQ(h.getEntryCount(), 101) << "the redo front went first, then the undone one was cleared";
        EXPECT_EQ(h.getRedoCount(), 0);
        EXPECT_FALSE(CUndoRedoControl().undo());
        // A negative demand is refused at once and must not cost any entries, unlike a demand that
        // is merely too large.
        EXPECT_FALSE(h.ensureStitchCapacity(-1));
        EXPECT_EQ(h.getEntryCount(), 101);
    }

    class CFailingCommand : public CCmdBaseDesign {
    public:
        using CCmdBaseDesign::CCmdBaseDesign;
        // Both directions fail, so the command fails whichever of them addCommand() runs.
        bool redo() override { return false; }
        bool undo() override { return false; }
    };

    TEST_F(CombinedDesignTest, AFailedExecuteIsNotRecorded)
    {
        // A command that did not take effect must not enter the history, or a later undo would
        // reverse something that was never done.
        EXPECT_FALSE(history().addCommand(new CFailingCommand(mDocument)));
        EXPECT_EQ(history().getEntryCount(), 0);
    }

    TEST_F(CombinedDesignTest, QuickMovesMergeIntoOneStep)
    {
        add({ 0, 0, 99, 99 });
        mDocument->selectDesign(0);
        mDocument->transformSelectedDesign(1, 10.0F, 0.0F, true);
        // This pause is still short enough for the two moves to merge, while the 1500000 used
        // further down is too long. The limit lies between the two.
        platform::os::Clock::advance(500000);
        mDocument->transformSelectedDesign(1, 10.0F, 0.0F, true);
        EXPECT_EQ(history().getUndoCount(), 1);
        EXPECT_EQ(boxOf(0).minX, 20);
        // The merged entry holds both moves, so one undo goes from 20 straight to 0.
        history().undo();
        EXPECT_EQ(boxOf(0).minX, 0) << "one step undoes 2 mm";
        // Puts the merged move back as the newest done command. The third move would otherwise
        // suit it for merging, so the longer pause is the only thing that keeps them apart.
        history().redo();
        platform::os::Clock::advance(1500000);
        mDocument->transformSelectedDesign(1, 10.0F, 0.0F, true);
        EXPECT_EQ(history().getUndoCount(), 2);
    }

    TEST_F(CombinedDesignTest, MergesKeepTheFirstUndoValueAndNeverJoinMirrors)
    {
        add({ 0, 0, 99, 99 });
        mDocument->selectDesign(0);
        // Both calls set the width, to 150 and then to 120. The merged entry goes from the 100
        // before the first call to the 120 of the last, and the 150 in between is forgotten.
        mDocument->transformSelectedDesign(10, 150.0F, 0.0F, true);
        mDocument->transformSelectedDesign(10, 120.0F, 0.0F, true);
        ASSERT_EQ(history().getUndoCount(), 1);
        auto* width = dynamic_cast<CCmdTransformDesign*>(history().getLastCommand());
        ASSERT_NE(width, nullptr);
        EXPECT_EQ(width->getUndoX(), 100.0F);
        EXPECT_EQ(width->getRedoX(), 120.0F);
        // The clock has not moved, so time is not what keeps these apart. Mirrors are recorded one
        // by one, which makes 1 + 2 = 3 entries.
        mDocument->transformSelectedDesign(16, 1.0F, 0.0F, true);
        mDocument->transformSelectedDesign(16, 0.0F, 0.0F, true);
        EXPECT_EQ(history().getUndoCount(), 3);
        // The result of kind 7 depends on the angle it starts from, so it cannot be reversed by
        // itself. It is recorded as the relative turn it amounted to, kind 6 by 90 with -90 as its
        // undo value.
        mDocument->transformSelectedDesign(7, 0.0F, 0.0F, true);
        auto* quarter = dynamic_cast<CCmdTransformDesign*>(history().getLastCommand());
        ASSERT_NE(quarter, nullptr);
        EXPECT_EQ(quarter->getKind(), 6);
        EXPECT_EQ(quarter->getRedoX(), 90.0F);
        EXPECT_EQ(quarter->getUndoX(), -90.0F);
    }

    TEST_F(CombinedDesignTest, AfterTwoUndosANewChangeClearsThemAMergingOneKeepsThem)
    {
        add({ 0, 0, 99, 99 });
        mDocument->selectDesign(0);
        // Alternating kinds keep neighbours from merging, so the four moves give four entries.
        for (int kind : { 1, 3, 1, 3 })
            mDocument->transformSelectedDesign(kind, 10.0F, 0.0F, true);
        ASSERT_EQ(history().getUndoCount(), 4);
        history().undo();
        history().undo();
        EXPECT_EQ(history().getRedoCount(), 2);
        // After two undos the newest done command is again of kind 3. The move is added to it, no
        // entry is made, and the two undone commands can still be redone.
        mDocument->transformSelectedDesign(3, 10.0F, 0.0F, true);
        EXPECT_EQ(history().getRedoCount(), 2) << "merged into the newest done command";
        // Kind 1 does not match the newest done command, which is of kind 3. A new entry is made,
        // and that clears everything undone.
        mDocument->transformSelectedDesign(1, 10.0F, 0.0F, true);
        EXPECT_EQ(history().getRedoCount(), 0);
    }

    TEST_F(CombinedDesignTest, FiftyTransformationsExhaustThePool)
    {
        add({ 0, 0, 99, 99 });
        mDocument->selectDesign(0);
        // Not a transformation, so it takes no block from the transformation pool. It is the
        // oldest entry and therefore the first to be dropped later on.
        history().addCommand(new CCmdHoopDesign(mDocument, 0, 1));
        const std::int32_t freeBefore = CCmdTransformDesign::getPool().getFreeCount();
        ASSERT_GE(freeBefore, 50);
        for (int i = 0; i < 50; ++i) {
            // Mirrors do not merge, so each of the 50 calls takes a block of its own.
            mDocument->transformSelectedDesign(16, static_cast<float>(i % 2 == 0), 0.0F, true);
        }
        EXPECT_EQ(history().getUndoCount(), 51);
        EXPECT_EQ(CCmdTransformDesign::getPool().getFreeCount(), 0);
        // With no block free, entries are dropped from the oldest on. The hoop command goes first
        // but frees no block, and then the oldest mirror does: 51 - 2 + 1 = 50.
        mDocument->transformSelectedDesign(16, 1.0F, 0.0F, true);
        // The hoop command and the oldest mirror were dropped for a block.
        EXPECT_EQ(history().getUndoCount(), 50);
        EXPECT_EQ(dynamic_cast<CCmdHoopDesign*>(history().getLastCommand()), nullptr);
        // Dropped and cleared commands have to give their blocks back to the pool, or it would run
        // dry over time.
        history().clear();
        EXPECT_EQ(CCmdTransformDesign::getPool().getFreeCount(), freeBefore);
    }

    TEST_F(CombinedDesignTest, StitchCapacityDropsHistoryUntilThereIsRoom)
    {
        for (int i = 0; i < 3; ++i)
            history().addCommand(new CCmdHoopDesign(mDocument, 0, 1));
        mManager->free = 10;
        // A demand equal to what is free fits and costs no history.
        EXPECT_TRUE(history().ensureStitchCapacity(10));
        EXPECT_EQ(history().getEntryCount(), 3);
        // One stitch more than is free. Hoop commands hold no stitches, so dropping them gains
        // nothing, and the history is emptied before the answer can be no.
        EXPECT_FALSE(history().ensureStitchCapacity(11));
        EXPECT_EQ(history().getEntryCount(), 0);
    }

    TEST_F(CombinedDesignTest, AWholeChangeWithoutRoomForACopyClearsTheHistory)
    {
        add({ 0, 0, 99, 99 });
        history().addCommand(new CCmdHoopDesign(mDocument, 0, 1));
        mManager->free = 0;
        // Detaching needs a copy for the document to go on with. With no room for one it returns
        // null and the document keeps its own combination.
        UEPI::ICombinedDesign* previous = mDocument->detachCombinedDesignForUndo();
        EXPECT_EQ(previous, nullptr);
        // Null says that the change cannot be undone. The older entries describe steps from before
        // that change and no longer fit the document, so they all go.
        EXPECT_FALSE(mDocument->recordCombinedDesignReplacement(previous));
        EXPECT_EQ(history().getEntryCount(), 0);
    }

    TEST_F(CombinedDesignTest, GroupingWithoutRoomForACopyClearsTheHistory)
    {
        add({ 0, 0, 99, 99 });
        add({ 200, 0, 299, 99 });
        const auto firstHolds = [this] { return mDocument->getCombinedDesign()->getDesignAt(0)->getDesignCount(); };
        // Makes the starting group without an entry, so that the history holds just what each
        // round puts into it.
        mDocument->groupDesigns(mDocument->getCombinedDesign(), 0, false);
        ASSERT_EQ(firstHolds(), 2);
        mDocument->selectDesign(0);
        // Ungrouping, then grouping again, each with an older entry behind it.
        for (const bool ungroup : { true, false }) {
            history().addCommand(new CCmdHoopDesign(mDocument, 0, 1));
            mManager->free = 0;
            // Sets the pool to what is in use now, which leaves nothing free. The hoop command in
            // the history holds no stitches, so dropping it makes no room either.
            mManager->capacity = mManager->getUsedStitchCount();
            if (ungroup)
                mDocument->ungroupSelectedDesign(true);
            else
                mDocument->groupDesigns(mDocument->getCombinedDesign(), 0, true);
            // The operation itself still takes place: ungrouping leaves 1 design in the first
            // element and grouping leaves 2. What is lost is the way back.
            EXPECT_EQ(firstHolds(), ungroup ? 1 : 2) << ungroup;
            EXPECT_EQ(history().getEntryCount(), 0) << ungroup;
            // Back to unlimited, so that the next round starts as this one did.
            mManager->capacity = -1;
            mManager->free = std::numeric_limits<std::int32_t>::max();
        }
    }

    TEST_F(CombinedDesignTest, ACopyForUndoDropsOldEntriesWhenTheHistoryFillsThePool)
    {
        add({ 0, 0, 99, 99 });
        add({ 200, 0, 299, 99 });
        add({ 400, 0, 499, 99 });
        // Each round leaves one whole combination of three designs in the history. These hold the
        // stitches that can be given up later.
        for (int i = 0; i < 2; ++i) {
            UEPI::ICombinedDesign* previous = mDocument->detachCombinedDesignForUndo();
            ASSERT_NE(previous, nullptr);
            ASSERT_TRUE(mDocument->recordCombinedDesignReplacement(previous));
        }
        ASSERT_EQ(history().getUndoCount(), 2);
        // The pool is full: only the copies the history holds make room.
        mManager->capacity = mManager->getUsedStitchCount();
        // 1 for a plain design, 3 once all the designs are grouped in the first element.
        const auto firstHolds = [this] { return mDocument->getCombinedDesign()->getDesignAt(0)->getDesignCount(); };
        UEPI::ICombinedDesign* original = mDocument->getCombinedDesign();
        // Grouping needs a copy of the document while the pool is full. Giving up the oldest entry
        // frees the stitches of one such copy, so the count is 2 - 1 + 1 = 2.
        mDocument->groupDesigns(original, 0, true);
        ASSERT_EQ(firstHolds(), 3);
        // The oldest copy made room; the group is one more undo step.
        EXPECT_EQ(history().getUndoCount(), 2);
        mDocument->undo();
        // Undo puts back the very object that was replaced and not a copy of it, which is why the
        // pointers can be compared.
        EXPECT_EQ(mDocument->getCombinedDesign(), original);
        EXPECT_EQ(firstHolds(), 1);
        mDocument->redo();
        EXPECT_EQ(firstHolds(), 3);
    }

    TEST_F(CombinedDesignTest, AWholeChangeWithACopyIsUndone)
    {
        add({ 0, 0, 99, 99 });
        UEPI::ICombinedDesign* original = mDocument->getCombinedDesign();
        UEPI::ICombinedDesign* previous = mDocument->detachCombinedDesignForUndo();
        // The caller gets the old combination while the document goes on with a copy. From here on
        // the old one has to be handed to recordCombinedDesignReplacement().
        ASSERT_EQ(previous, original);
        EXPECT_NE(mDocument->getCombinedDesign(), original);
        EXPECT_EQ(mDocument->getDesignCount(), 1);
        // Made on the copy and without an entry of its own; the replacement recorded next covers
        // it.
        add({ 200, 0, 299, 99 });
        EXPECT_TRUE(mDocument->recordCombinedDesignReplacement(previous));
        mDocument->undo();
        EXPECT_EQ(mDocument->getCombinedDesign(), original);
        EXPECT_EQ(mDocument->getDesignCount(), 1);
        // The records have to follow the exchange of combinations: one design and the whole make
        // 2.
        EXPECT_EQ(mDocument->getTransformationShares().size(), 2U);
        mDocument->redo();
        EXPECT_EQ(mDocument->getDesignCount(), 2);
    }

    TEST_F(CombinedDesignTest, ColourChangesAreUndone)
    {
        add({ 0, 0, 99, 99 });
        UEPI::IStopLayer* layer = mDocument->getStopLayer(0);
        ASSERT_NE(layer, nullptr);
        // A known value that differs from the new thread's 200, so that the undo can be told from
        // no change at all.
        layer->getThreadData()->setRed(1);
        CThreadData thread;
        thread.setRed(200);
        thread.setBrand("Acme");
        thread.setCode("42");
        mDocument->changeStopLayerColor(layer, &thread, true);
        EXPECT_EQ(layer->getThreadData()->getRed(), 200);
        EXPECT_STREQ(layer->getThreadData()->getBrand(), "Acme");
        mDocument->undo();
        EXPECT_EQ(layer->getThreadData()->getRed(), 1);
    }

} // namespace
} // namespace UICEby

namespace UICEby {
namespace {

    // The data folder's files; while refusing, nothing can be written.
    class CFiles : public FSAWin32::CFileAccessFactory {
    public:
        using CFileAccessFactory::CFileAccessFactory;
        // A null writer is how a failed open is reported. Reading is not touched, so a test can
        // still look at the files written before.
        std::unique_ptr<FSAI::IWriter> createWriter(void* reserved, const std::string& path, bool truncate) override
        {
            return refuseWrites ? nullptr : CFileAccessFactory::createWriter(reserved, path, truncate);
        }
        bool refuseWrites = false;
    };

    // Every test gets a folder named after its suite and itself, so tests do not see each other's
    // files. Leftovers of an interrupted run are deleted before the folder is made again.
    std::filesystem::path freshFolder()
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "uiceby_snapshot"
            / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    class SnapshotTest : public CombinedDesignTest {
    protected:
        void SetUp() override
        {
            CombinedDesignTest::SetUp();
            // The document reaches its files through the registered factory, so this must come
            // before any snapshot call.
            FSAI::IAbstractFactory::registerInstance(&files);
        }
        void TearDown() override
        {
            // The factory is a member of the fixture, so it must be unregistered while it still
            // exists. The document is ended afterwards and the folder is deleted last.
            FSAI::IAbstractFactory::unregisterInstance(&files);
            CombinedDesignTest::TearDown();
            std::filesystem::remove_all(folder);
        }
        // A missing file reads as an empty string.
        std::string readFile(const char* name) const
        {
            std::ifstream in(folder / name, std::ios::binary);
            return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        }
        void writeFile(const char* name, const std::string& bytes) const
        {
            std::ofstream(folder / name, std::ios::binary) << bytes;
        }
        // The five integers of the position file.
        std::vector<std::int32_t> position() const
        {
            // The reader works on this string's memory, so the string has to live until the last
            // value has been read.
            const std::string bytes = readFile(CUICEbyCombinedDesign::kSnapshotPositionFile);
            SERI::CTextFileInput::TReaderPtr buffer(
                new SERI::CBinaryBufferReader(bytes.data(), static_cast<std::int32_t>(bytes.size())));
            SERI::CTextFileInput stream(buffer, 2);
            std::vector<std::int32_t> values(5, 0);
            for (std::int32_t& v : values)
                stream.readLong(&v);
            return values;
        }
        // Two coordinates of kind 1 come before one of kind 0. They separate the first coordinate,
        // the one just before the first real stitch, and that stitch itself, so a test can tell
        // which of them is used as the start.
        UEPI::IDesign* addWithJump(const Box& b)
        {
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            stitches->addStitch(static_cast<float>(b.minX - 5), static_cast<float>(b.minY - 5), 1);
            stitches->addStitch(static_cast<float>(b.minX), static_cast<float>(b.minY), 1);
            stitches->addStitch(static_cast<float>(b.maxX), static_cast<float>(b.maxY), 0);
            return mDocument->addDesignFromStitches(access, 0, false);
        }

        // Has to stay declared before files, which is constructed from it. Members are built in
        // the order of their declaration.
        std::filesystem::path folder = freshFolder();
        CFiles files { folder };
    };

    TEST_F(SnapshotTest, TheFilesHoldVersionsColoursDesignsAndTheStart)
    {
        // Larger than the other design and first in the order. If it were not skipped, the stored
        // start would come from its corner at -50.
        UEPI::IDesign* basting = add({ -50, -50, 500, 500 });
        basting->setName(CUICEbyCombinedDesign::kBastingName);
        addWithJump({ 100, 200, 150, 260 });
        mDocument->writeSnapshot();
        const std::string dat = readFile(CUICEbyCombinedDesign::kSnapshotDesignFile);
        ASSERT_GE(dat.size(), 4U);
        // The start is (100, 200), the second jump. It is neither the first jump at (95, 195) nor
        // the stitch at (150, 260).
        EXPECT_EQ(position(), (std::vector<std::int32_t> { 3, -1, 100, 200, 0 }))
            << "no hoop model, the coordinate before the first real stitch";

        mDocument->clearDocument();
        add({ 0, 0, 9, 9 })->setName(CUICEbyCombinedDesign::kBastingName);
        // Writes the position file alone. With just the basting design left there is no stitch to
        // start from, so the position falls back to (0, 0).
        mDocument->writeSnapshotPosition();
        EXPECT_EQ(position(), (std::vector<std::int32_t> { 3, -1, 0, 0, 0 })) << "basting only";
    }

    TEST_F(SnapshotTest, RestoringTwiceGivesTheSameDesignsAtTheSamePlace)
    {
        add({ 100, 100, 199, 199 });
        add({ 300, 100, 399, 199 });
        mDocument->writeSnapshot();
        const std::int32_t stitches = mDocument->getCombinedDesign()->getStitchCount();
        mDocument->clearDocument();
        // -1 is both the answer for a failure and the hoop index stored here, so the designs
        // themselves have to show that the restore worked.
        EXPECT_EQ(mDocument->restoreSnapshot(), -1) << "the hoop written without a hoop model";
        ASSERT_FALSE(mDocument->isEmpty());
        EXPECT_EQ(mDocument->getCombinedDesign()->getStitchCount(), stitches);
        const Box once = boxOf(-1);
        EXPECT_EQ(once.maxX, 399);
        EXPECT_EQ(once.maxY, 199);
        // The second restore must replace the designs and must not shift them again. Adding them
        // would give 4 stop layers, and a repeated offset would move the box.
        EXPECT_EQ(mDocument->restoreSnapshot(), -1);
        const Box twice = boxOf(-1);
        EXPECT_EQ(twice.minX, once.minX);
        EXPECT_EQ(twice.minY, once.minY);
        EXPECT_EQ(twice.maxX, once.maxX);
        EXPECT_EQ(twice.maxY, once.maxY);
        EXPECT_EQ(mDocument->getStopLayerCount(), 2);
    }

    TEST_F(SnapshotTest, AForeignOrMissingFileAnswersMinusOneAndKeepsTheDocument)
    {
        add({ 100, 100, 199, 199 });
        mDocument->writeSnapshot();
        std::string dat = readFile(CUICEbyCombinedDesign::kSnapshotDesignFile);
        const std::string xml = readFile(CUICEbyCombinedDesign::kSnapshotPositionFile);
        // Added after the snapshot, so the document holds 2 designs and the file 1. The count
        // shows whether a restore replaced the document.
        add({ 300, 100, 399, 199 });

        std::string version1 = dat;
        // Changes the first byte, which belongs to the version. The file has to be refused on that
        // alone, before the document is cleared for the new contents.
        version1[0] = 1;
        writeFile(CUICEbyCombinedDesign::kSnapshotDesignFile, version1);
        EXPECT_EQ(mDocument->restoreSnapshot(), -1);
        EXPECT_EQ(mDocument->getDesignCount(), 2) << "nothing more is read";

        // Without the design file the position is restored, the designs stay.
        std::filesystem::remove(folder / CUICEbyCombinedDesign::kSnapshotDesignFile);
        EXPECT_EQ(mDocument->restoreSnapshot(), -1);
        EXPECT_EQ(mDocument->getDesignCount(), 2);
        std::filesystem::remove(folder / CUICEbyCombinedDesign::kSnapshotPositionFile);
        EXPECT_EQ(mDocument->restoreSnapshot(), -1);

        // Cut at every byte, or garbage: no assertion, no crash.
        const std::size_t before = trace.assertions.size();
        // Each round restores from a shortened pair of files. The answers are not looked at; the
        // point is that no cut leads to a crash or an assertion.
        for (std::size_t cut = 0; cut < dat.size(); ++cut) {
            writeFile(CUICEbyCombinedDesign::kSnapshotDesignFile, dat.substr(0, cut));
            // The modulus makes the position file's cuts run from empty to whole and start again,
            // so the two files are cut at differing places. With a length of 100, cut 100 gives
            // the whole text and cut 101 none of it.
            writeFile(CUICEbyCombinedDesign::kSnapshotPositionFile, xml.substr(0, cut % (xml.size() + 1)));
            mDocument->restoreSnapshot();
        }
        // Any four of these bytes read as one integer give 2139062143, so a count or length taken
        // from the file is far larger than the 64 bytes it holds.
        writeFile(CUICEbyCombinedDesign::kSnapshotDesignFile, std::string(64, '\x7f'));
        writeFile(CUICEbyCombinedDesign::kSnapshotPositionFile, "<root>garbage");
        EXPECT_EQ(mDocument->restoreSnapshot(), -1);
        EXPECT_EQ(trace.assertions.size(), before);
    }

    TEST_F(SnapshotTest, AFailedWriteKeepsTheOldPairAndTraces)
    {
        add({ 100, 100, 199, 199 });
        mDocument->writeSnapshot();
        const std::string dat = readFile(CUICEbyCombinedDesign::kSnapshotDesignFile);
        const std::string xml = readFile(CUICEbyCombinedDesign::kSnapshotPositionFile);
        add({ 300, 100, 399, 199 });
        files.refuseWrites = true;
        mDocument->writeSnapshot();
        // Both files have to stay as they were. A new position beside old designs, or the reverse,
        // would not describe one document.
        EXPECT_EQ(readFile(CUICEbyCombinedDesign::kSnapshotDesignFile), dat);
        EXPECT_EQ(readFile(CUICEbyCombinedDesign::kSnapshotPositionFile), xml);
        EXPECT_TRUE(SERI::test::traced(trace, "CUICEbyCombinedDesign: ebysnapshot.dat could not be written"));
        // Names the place of each assertion, which a bare count would not; a refused write is
        // traced and must not assert.
        for (const auto& a : trace.assertions)
            ADD_FAILURE() << a.file << ":" << a.line;
    }

} // namespace
} // namespace UICEby

namespace UICEby {
namespace {

    class RedrawTimerTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            CUICEbySettings::reset();
            UEPI::IUepMGR::setInstance(new CTestUepMGR());
            // The document is created, used and ended on the worker, the thread its timer needs. A
            // failing ASSERT leaves just this lambda, not SetUp.
            runOn(worker, [this] {
                document = new CUICEbyCombinedDesign();
                document->addRef();
                ASSERT_TRUE(document->create());
                ASSERT_TRUE(document->resolveRelations());
                document->addDocumentListener(&listener);
            });
        }
        void TearDown() override
        {
            // Ended on the worker again, and before the manager and the worker itself are taken
            // away.
            runOn(worker, [this] {
                document->removeDocumentListener(&listener);
                document->terminate();
                document->release();
            });
            UEPI::IUepMGR::deleteInstance();
            CUICEbySettings::reset();
            WorkerFixture::TearDown();
        }
        bool artistic() const { return CUICEbySettings::get().artisticView; }

        CUICEbyCombinedDesign* document = nullptr;
        CRecordingListener listener;
    };

    TEST_F(RedrawTimerTest, TheArtisticViewReturns700msAfterTheLastChange)
    {
        // Longer than the 700 ms delay, so a timer started by the set-up has run out and the view
        // is on before the test begins.
        oxf::test::advance(std::chrono::milliseconds(1000));
        ASSERT_TRUE(artistic());
        runOn(worker, [this] {
            listener.changes.clear();
            document->updateInfoModels(true, 0);
        });
        EXPECT_FALSE(artistic());
        EXPECT_EQ(listener.changes.front(), std::make_pair(false, 3));
        oxf::test::advance(std::chrono::milliseconds(500));
        // Starts the delay again 500 ms after the first change. The check at 1100 comes 600 after
        // this second change and still finds the view off; the one at 1250 comes 750 after it and
        // finds it on.
        runOn(worker, [this] { document->updateInfoModels(true, 0); });
        oxf::test::advance(std::chrono::milliseconds(600));
        EXPECT_FALSE(artistic()) << "700 ms after the first change, 200 after the second";
        oxf::test::advance(std::chrono::milliseconds(150));
        EXPECT_TRUE(artistic());
        // The return of the view is announced too, with reason 2 where switching it off used 3.
        runOn(worker, [this] { EXPECT_EQ(listener.changes.back(), std::make_pair(false, 2)); });
    }

} // namespace
} // namespace UICEby

namespace UICEby {
namespace {

    // A view drawer at scale 1:1 without a hoop.
    class CViewDrawer : public IUICEbyDrawer {
    public:
        // Does not look at the widget, which lets the tests draw with a null one. The reset
        // mapping keeps one design unit to one screen unit.
        bool setupMapping(UIF::CUIFWidget*, CDesignViewMapping& mapping) override
        {
            mapping.reset();
            return true;
        }
        CUICEbyModelHoop* getHoopModel() override { return nullptr; }
        void redraw() override { ++redraws; }
        int redraws = 0;
    };

    class PositioningTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            // Published parameters keep their latest value. Without the reset, an overlay switched
            // on by an earlier test would be on here as well.
            PARI::resetLatestValues();
            CUICEbySettings::reset();
            UEPI::IUepMGR::setInstance(new CTestUepMGR());
            runOn(worker, [this] {
                // Made before the document and reset after its release, so it is there for
                // whatever knob actions the document pushes or pops in its lifetime.
                knobs = std::make_unique<UIMRX::test::CKnobApp>(worker.thread.get());
                document = new CUICEbyCombinedDesign();
                document->addRef();
                ASSERT_TRUE(document->create());
                ASSERT_TRUE(document->resolveRelations());
                auto* stitches = new UEPI::CSimpleStitchIterator();
                UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
                for (auto [x, y] : { std::pair { 0, 0 }, { 300, 0 }, { 300, 200 }, { 0, 200 } })
                    stitches->addStitch(static_cast<float>(x), static_cast<float>(y), 0);
                document->addDesignFromStitches(access, 0, false);
                // The helpers for the drawer and the record go by the selection and are
                // dereferenced unchecked, so a design has to be selected from the start.
                document->selectDesign(0);
            });
        }
        void TearDown() override
        {
            runOn(worker, [this] {
                document->terminate();
                document->release();
                knobs.reset();
            });
            UEPI::IUepMGR::deleteInstance();
            PARI::resetLatestValues();
            WorkerFixture::TearDown();
        }
        // The tests pass lambdas that capture by reference, so the work has to be finished when
        // this returns.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        CDesignPositioningDrawer& drawer() const { return *selectedPositioningDrawer(document); }
        CDesignTransformationShare& share() const { return *selectedShare(document); }
        // Empties the log while reading it, so each expectation sees just the actions since the
        // one before.
        std::vector<std::string> takeLog() { return std::exchange(knobs->log, {}); }

        std::unique_ptr<UIMRX::test::CKnobApp> knobs;
        CUICEbyCombinedDesign* document = nullptr;
        CViewDrawer view;
    };

    TEST_F(PositioningTest, AChosenHandleMovesTheSecondTurnsAndEachPopTakesItsOwnPush)
    {
        // The box overlay has to be on before the first draw, which then lays out its nine handles
        // from 0 at the top left to 8 at the bottom right.
        EmbroideryTest::publish(PARI::EBY_DESIGN_BOUNDING_BOX, new PARI::CVariant(true));
        ui([&] {
            drawer().draw(nullptr, &view);
            ASSERT_EQ(drawer().getHandles().size(), 9U);
            std::int16_t x = 0;
            std::int16_t y = 0;
            drawer().getHandles()[0]->getCentre(x, y);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, -200) << "handle 0 on the top-left box point, screen y downwards";

            // State 1 is a chosen handle and 2 a set one. Choosing decides which pair of knob
            // actions is pushed.
            drawer().getHandles()[0]->state = 1;
            drawer().pushKnobActions();
            EXPECT_EQ(takeLog(), (std::vector<std::string> { "push", "push" })) << "knobs 1 and 2 move (18, 19)";
            // Takes back exactly the two actions pushed for this handle, marks it as set and
            // stores its box point as the first point. That point is in design coordinates, so the
            // screen's y of -200 becomes 200.
            drawer().confirmSelection();
            EXPECT_EQ(takeLog(), (std::vector<std::string> { "pop 1 of push", "pop 2 of push" }));
            EXPECT_EQ(drawer().getHandles()[0]->state, 2);
            EXPECT_EQ(share().getFirstPointX(), 0);
            EXPECT_EQ(share().getFirstPointY(), 200);

            // A set handle is not hit: touching it selects nothing.
            drawer().selectHandleAt(0, -200);
            EXPECT_EQ(drawer().getHandles()[0]->state, 2);
            EXPECT_EQ(drawer().getTouchedHandle(), -1);

            // The bottom-right handle: turning about the first point.
            drawer().selectHandleAt(300, 0);
            EXPECT_EQ(drawer().getTouchedHandle(), 8);
            drawer().pushKnobActions();
            EXPECT_EQ(takeLog(), (std::vector<std::string> { "push", "push" })) << "knobs 1 and 2 turn (12, 15)";
            EXPECT_EQ(share().getSecondPointX(), 300);
            EXPECT_EQ(share().getSecondPointY(), 0);

            // Confirming while a handle is set clears every handle.
            drawer().confirmSelection();
            for (const auto& handle : drawer().getHandles())
                EXPECT_EQ(handle->state, 0);
            EXPECT_GE(view.redraws, 1);
        });
    }

    TEST_F(PositioningTest, TheNeedlePointMarksCrossLinesUntilBothAreSet)
    {
        EmbroideryTest::publish(PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE, new PARI::CVariant(true));
        ui([&] {
            drawer().createCrossLines();
            auto& lines = drawer().getCrossLines();
            ASSERT_EQ(lines.size(), 2U);
            // Both lines count as set, so there is no free one for the needle point and no knob
            // action may be pushed.
            lines[0]->state = 2;
            lines[1]->state = 2;
            share().markNeedlePoint();
            EXPECT_EQ(lines[0]->state, 2);
            EXPECT_EQ(lines[1]->state, 2);
            EXPECT_TRUE(takeLog().empty()) << "both set: nothing";
            lines[0]->state = 0;
            lines[1]->state = 0;
            // The third corner, (300, 200), becomes the needle point to mark. Just the first free
            // line is chosen, and with it one pair of knob actions is pushed.
            document->setCurrentStitch(2);
            share().markNeedlePoint();
            EXPECT_EQ(lines[0]->state, 1);
            EXPECT_EQ(takeLog(), (std::vector<std::string> { "push", "push" }));
        });
    }

    TEST_F(PositioningTest, TheOverlayFollowsItsTwoParameters)
    {
        ui([&] { EXPECT_TRUE(drawer().getCrossLines().empty()); });
        EmbroideryTest::publish(PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE, new PARI::CVariant(true));
        ui([&] { EXPECT_EQ(drawer().getCrossLines().size(), 2U) << "803 switched on: the cross lines"; });
        // Turned, the box points leave the box's corners; switching 779 on
        // takes them from the box again.
        const auto topLeftOnBox = [&] {
            // Compares box point 0 with the box computed afresh. The design's y runs upwards, so
            // the top left corner is minX with maxY.
            UEPI::IDesign* design = document->getSelectedDesign();
            UEPI::CBoundingBox box;
            document->getDesignBoundingBox(design, box);
            float x = 0.0F;
            float y = 0.0F;
            CUICEbyCombinedDesign::positionOf(*design->getBoxPoint(0), x, y);
            return static_cast<std::int32_t>(x) == box.minX && static_cast<std::int32_t>(y) == box.maxY;
        };
        ui([&] {
            // The box points turn with the design, while the computed box stays parallel to the
            // axes and grows. After 45 degrees point 0 is therefore no longer on its corner.
            share().applyTransformation(6, 45.0F, 0.0F);
            EXPECT_FALSE(topLeftOnBox());
        });
        // The turned record is neither positioned nor has a first point, which is the condition
        // for taking the box points from the box again.
        EmbroideryTest::publish(PARI::EBY_DESIGN_BOUNDING_BOX, new PARI::CVariant(true));
        ui([&] { EXPECT_TRUE(topLeftOnBox()); });
    }

    TEST_F(PositioningTest, ThePositionedModelFollowsTheRecord)
    {
        ui([&] {
            CModelDesignPositioningSelectedDesignChanged* model = document->getPositioningSelectedDesignChangedModel();
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->getValue(), 0.0F);
            // Kind 18 moves the design by 50 along x and marks the record as positioned, which the
            // model shows as 1.
            share().applyTransformation(18, 50.0F, 0.0F);
            EXPECT_EQ(model->getValue(), 1.0F);
            UEPI::CBoundingBox box;
            document->getDesignBoundingBox(document->getSelectedDesign(), box);
            EXPECT_EQ(box.minX, 50);
            // Writing 0 to the model is a command and not just a value: it takes the positioning
            // back, so the design returns to 0.
            model->setValue(0.0F);
            EXPECT_EQ(model->getValue(), 0.0F);
            document->getDesignBoundingBox(document->getSelectedDesign(), box);
            EXPECT_EQ(box.minX, 0) << "0 undoes the positioning";
            // Undoing the positioning must not disable the transformation model, or the design
            // could not be positioned again.
            EXPECT_TRUE(document->getPositioningTransformationModel()->isEnabled());
        });
    }

} // namespace
} // namespace UICEby
