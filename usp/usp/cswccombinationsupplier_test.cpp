/*
 * Exercises the combination suppliers on real stored text: trees are built in memory, written to
 * text through a packer, read back and compared by child count, element identity, parameter layers
 * and processor position. The first tests go through the processor facade, the later ones drive a
 * combination mode or single mode supplier directly on the facade's root objects. The fixtures
 * build on one another, so set-up runs from the facade outwards to the suppliers and tear-down
 * runs the other way. Stored text passes through one in-memory file access shared by a global
 * pointer, which limits readers and writers to the time between set-up and tear-down.
 */
#include "frame/exmi/exceptions.h"
#include "frame/testing/exmitestsupport.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ireceivedatacb.h"
#include "persistence/testing/plaitestsupport.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/testing/cstoredtextreader.h"
#include "usp/testing/usptestsupport.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cpropertystream.h"
#include "usp/usp/cswccombinationsuppliercombimode.h"
#include "usp/usp/cswccombinationsuppliersinglemode.h"
#include "usp/usp/cuniversalsewingprocessor.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/iuspmanager.h"
#include "usp/usp/usptrace.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace USP::test {
namespace {

    // The one file access of a test.
    SERI::CTestFileAccess* gFiles = nullptr;

    // A stored entry read through the test's file access.
    class CStoredEntry : public CStoredTextReader {
    public:
        // Dereferences gFiles at once, so an entry can be built only after SetUp has set the
        // pointer. As a member of a fixture it would be constructed too early, which is why the
        // tests make their entries as locals.
        explicit CStoredEntry(std::string text)
            : CStoredTextReader(*gFiles, std::move(text))
        {
        }
    };

    // Keeps the text of what it is handed.
    class CEntryWriter : public CStoredTextWriter {
    public:
        // Bound to the same file access as CStoredEntry, so it has the same lifetime rule. The
        // tests feed its text into a new CStoredEntry to close the save and load circle.
        CEntryWriter()
            : CStoredTextWriter(*gFiles)
        {
        }
    };

    class CSupplierTest : public CUspTest {
    protected:
        void SetUp() override
        {
            CUspTest::SetUp();
            // Set before anything is stored or read, because stored(), CStoredEntry and
            // CEntryWriter all depend on this file access.
            gFiles = &mFiles;
            mFacade = std::make_unique<CUniversalSewingProcessor>();
            mFacade->setUserCallback(&mUser);
            mFacade->initializeMachineDefaults(0);
        }
        void TearDown() override
        {
            // The facade goes first, while the file access, the user callback and the base fixture
            // it was used with still exist. After this line root() must not be called, since it
            // reaches through mFacade.
            mFacade.reset();
            gFiles = nullptr;
            CUspTest::TearDown();
        }
        IUspManager& root() { return *mFacade->getRoot(); }
        // The stored form of the tree, as the root's packer writes it.
        std::string stored(const RcElementPtr& tree, std::uint16_t id)
        {
            // A packer of its own, not the one getElementTreePacker() returns, so that making test
            // data does not disturb the packer handed to the suppliers under test.
            std::unique_ptr<CElementTreePacker> packer(root().createElementTreePacker());
            packer->setCombination(tree);
            packer->setObjectId(id);
            {
                // The inner block matters: the output is destroyed at its end, before out.usd is
                // read from the file map. Each call writes the same name, so the returned string
                // is a copy that later calls do not change.
                SERI::CTextFileOutput output("out.usd", SERI::CTextFileOutput::eCompactXml);
                output.streamObject(*packer);
            }
            packer->clear();
            return mFiles.files["out.usd"];
        }
        std::string stored(const std::vector<std::vector<float>>& patterns, std::uint16_t id)
        {
            // One inner list makes one pattern: { { 0.0F, 0.5F }, { 0.0F, 1.0F } } gives a
            // combination with two children. The id goes to the packer through the other overload,
            // not to the tree here.
            RcElementPtr made = makeCombination(*root().getElementFactory(), patterns);
            made->setTitle("Two");
            return stored(made, id);
        }

        SERI::CTestFileAccess mFiles;
        CRecordingUserCB mUser;
        std::unique_ptr<CUniversalSewingProcessor> mFacade;
    };

    TEST_F(CSupplierTest, AStoredTwoPatternCombinationLoadsThroughTheProcessorAndSavesBackTheSameTree)
    {
        CStoredEntry entry(stored({ { 0.0F, 0.5F, -0.5F }, { 0.0F, 1.0F, -1.0F } }, 7));
        ASSERT_TRUE(mFacade->loadNewCombination(&entry));
        EXPECT_TRUE(mFacade->isProcessed());
        // Holding this pointer keeps the first tree alive across the second load, so both trees
        // can be compared at the end.
        const RcElementPtr active = root().getProcessor()->getCombination();
        ASSERT_TRUE(active);
        EXPECT_EQ(active->getChildCount(), 2);
        EXPECT_EQ(mFacade->getCombinationObjectId(), 7);

        // The cast doubles as a check that the facade is in single mode when no mode has been
        // chosen.
        auto* single = dynamic_cast<CSwcCombinationSupplierSingleMode*>(
            root().getUspStitchManager()->getCurrentSupplier());
        ASSERT_NE(single, nullptr);
        CEntryWriter writer;
        single->saveCombination(&writer);
        ASSERT_FALSE(writer.text.empty());
        CStoredEntry again(writer.text);
        ASSERT_TRUE(mFacade->loadNewCombination(&again));
        const RcElementPtr reloaded = root().getProcessor()->getCombination();
        ASSERT_EQ(reloaded->getChildCount(), 2);
        // Goes down from the pattern to its first child and compares the X of that child's
        // children one by one. The counts are asserted first, so the index i is valid in both
        // trees.
        for (std::int32_t p = 0; p < 2; ++p) {
            const RcElementPtr a = active->getChildByNumber(p)->getChildByNumber(0);
            const RcElementPtr b = reloaded->getChildByNumber(p)->getChildByNumber(0);
            ASSERT_EQ(a->getChildCount(), b->getChildCount());
            for (std::int32_t i = 0; i < a->getChildCount(); ++i)
                EXPECT_FLOAT_EQ(a->getChildByNumber(i)->getX(), b->getChildByNumber(i)->getX());
        }
    }

    TEST_F(CSupplierTest, ABrokenStoredCombinationFailsAndTheActiveOneStays)
    {
        CStoredEntry good(stored({ { 0.0F, 0.5F, -0.5F } }, 3));
        ASSERT_TRUE(mFacade->loadNewCombination(&good));
        const RcElementPtr active = root().getProcessor()->getCombination();
        // Stored under id 4 while the active combination has id 3. If a failed load took over even
        // the id, the check for 3 below would show it.
        const std::string whole = stored({ { 0.0F, 0.5F, -0.5F }, { 0.0F, 1.0F } }, 4);
        // Only what the broken entries bring counts.
        trace.assertions.clear();
        // Two ways to break the text: a real entry cut at half its length, and a tag that is never
        // finished. Both must fail, and the active tree must stay the very same object, not an
        // equal copy.
        for (const std::string& broken : { whole.substr(0, whole.size() / 2), std::string("<root><x") }) {
            CStoredEntry entry(broken);
            EXPECT_FALSE(mFacade->loadNewCombination(&entry));
            EXPECT_EQ(root().getProcessor()->getCombination().get(), active.get());
            EXPECT_EQ(mFacade->getCombinationObjectId(), 3);
        }
        for (const auto& assertion : trace.assertions)
            ADD_FAILURE() << assertion.file << ":" << assertion.line;
    }

    // An empty stored combination reads, but fails the checks after: the
    // combination that was active is still the one the supplier and the
    // compiler hold, in both modes.
    TEST_F(CSupplierTest, AStoredCombinationThatFailsItsChecksLeavesTheActiveOne)
    {
        CStoredEntry good(stored({ { 0.0F, 0.5F, -0.5F }, { 0.0F, 1.0F, -1.0F } }, 3));
        // An empty pattern list still gives well-formed stored text, so this load gets past
        // reading. That separates it from the broken entries above, which fail while being read.
        CStoredEntry empty(stored(makeCombination(*root().getElementFactory(), {}), 4));
        for (const bool combinationMode : { false, true }) {
            SCOPED_TRACE(combinationMode ? "combination mode" : "single mode");
            if (combinationMode) {
                // The mode parameter is set before the mode is entered. The second pass then runs
                // on the same facade, with what the single mode pass left active.
                mFacade->setControlLinkValue(
                    boolParameter(PARI::SEW_MODE_IS_COMBINATION, true), nullptr, true, true, false, PARI::LAYER_TEMP);
                mFacade->enterCombinationMode();
            }
            ASSERT_TRUE(mFacade->loadNewCombination(&good));
            const RcElementPtr active = root().getProcessor()->getCombination();
            // Fetched anew in each pass, after the mode switch, because the current supplier
            // depends on the mode. A pointer kept from the single mode pass would check the wrong
            // supplier.
            ISwcCombinationSupplier* supplier = root().getUspStitchManager()->getCurrentSupplier();
            ASSERT_TRUE(active);
            EXPECT_FALSE(mFacade->loadNewCombination(&empty));
            EXPECT_EQ(supplier->getCombination().get(), active.get());
            EXPECT_EQ(root().getProcessor()->getCombination().get(), active.get());
            EXPECT_TRUE(mFacade->isProcessed());
            EXPECT_EQ(mFacade->getCombinationObjectId(), 3);
            EXPECT_EQ(active->getChildCount(), 2);
        }
    }

    TEST_F(CSupplierTest, SavingTemporarySettingsCommitsTheActiveCombinationsTempValuesToUser)
    {
        RcElementPtr made = makeCombination(*root().getElementFactory(), { { 0.0F, 0.5F } });
        // Added with value 0 before storing, so that the loaded tree carries the parameter too.
        // The test reads it from the processor's combination, because loading builds a new tree
        // and changes to made would no longer reach it.
        made->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 0).get());
        CStoredEntry entry(stored(made, 4));
        ASSERT_TRUE(mFacade->loadNewCombination(&entry));
        const PARI::CParameterPtr setting
            = root().getProcessor()->getCombination()->getChildByNumber(0)->getProperty(PARI::SEW_SKIP_STITCHES_COUNT);
        ASSERT_TRUE(setting);
        setting->setTempInt(3);
        // Guards the meaning of the test: with no User value beforehand, the 3 found in the User
        // layer at the end can only come from the Temp value just set.
        ASSERT_FALSE(setting->hasLayerValue(PARI::LAYER_USER));
        EXPECT_TRUE(mFacade->saveTemporarySettings());
        ASSERT_TRUE(setting->hasLayerValue(PARI::LAYER_USER));
        EXPECT_EQ(setting->getValue(PARI::LAYER_USER, false)->getInt(), 3);
    }

    TEST_F(CSupplierTest, InsertedPatternsFollowTheIndexAndTakeTheDefaults)
    {
        IElementTreeEditor& editor = *root().getElementTreeEditor();
        // Works on the root's own editor, and constructing the supplier empties that editor's
        // combination, which is why the next check expects nothing in it.
        CSwcCombinationSupplierCombiMode combi(
            root().getUspStitchManager(), root().getProcessor(), &editor, root().getElementTreePacker());
        ASSERT_TRUE(combi.isCombinationEmpty());
        CStoredEntry two(stored({ { 0.0F, 0.5F }, { 0.0F, 1.0F } }, 5));
        // Index 2 lies beyond an empty combination, and the patterns are placed from 0, so the
        // result has exactly two children.
        combi.loadAndInsertPattern(&two, 2, &mUser, nullptr);
        const RcElementPtr edited = combi.getEditedCombination();
        ASSERT_EQ(edited->getChildCount(), 2);
        const RcElementPtr first = edited->getChildByNumber(0);
        EXPECT_EQ(valueOf(first->getProperty(PARI::SEW_MAX_SPEED)), 2147483647);
        EXPECT_EQ(first->getProperty(PARI::SEW_MAX_SPEED)->getMinValue()->getInt(), 100);
        EXPECT_TRUE(first->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y));
        EXPECT_TRUE(edited->hasProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE));
        // Inserted after 0: the new ones land at 1 and 2.
        RcElementPtr marker = first;
        // Two patterns inserted after 0 turn [A, B] into [A, new, new, B]. The same object at 0
        // and a different one at 1 show that existing patterns are moved, not rebuilt.
        combi.loadAndInsertPattern(&two, 0, &mUser, nullptr);
        ASSERT_EQ(edited->getChildCount(), 4);
        EXPECT_EQ(edited->getChildByNumber(0).get(), marker.get());
        EXPECT_NE(edited->getChildByNumber(1).get(), marker.get());
        // A pattern not allowed in a combination is skipped.
        RcElementPtr made = makeCombination(*root().getElementFactory(), { { 0.0F, 0.5F }, { 0.0F, 1.0F } });
        made->getChildByNumber(0)->addPropertyParameter(
            boolParameter(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, false).get());
        CStoredEntry mixed(stored(made, 0));
        // Of the two patterns in this entry the first is marked as not allowed, so the four
        // patterns grow to five and not to six.
        combi.loadAndInsertPattern(&mixed, 3, &mUser, nullptr);
        EXPECT_EQ(edited->getChildCount(), 5);
        // The editor belongs to the root and outlives this local supplier, so the test empties it
        // before leaving.
        editor.setCombination(RcElementPtr());
    }

} // namespace
} // namespace USP::test

namespace USP::test {
namespace {

    // Keeps the property streams stored, by object id.
    class CStreamStore : public PLAI::test::CFakePersistence {
    public:
        // An object that is not a property stream and an id without a stored image end in the same
        // way: found equals end() and the load reports false. Otherwise the stream gets the image
        // kept under its object id.
        bool loadObject(SERI::IComplexType& object) override
        {
            auto* stream = dynamic_cast<CPropertyStream*>(&object);
            const auto found = stream != nullptr ? images.find(stream->getObjectId()) : images.end();
            if (found == images.end())
                return false;
            stream->setImage(found->second);
            return true;
        }
        void storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback) override
        {
            // The class name is recorded even when the store is set to fail, so stores counts
            // attempts while images holds only what succeeded. The outcome reaches the caller
            // through the callback before this method returns, hence the callback must not be
            // null.
            stores.emplace_back(object.getClassName());
            auto* stream = dynamic_cast<CPropertyStream*>(&object);
            if (stream != nullptr && succeeds)
                images[stream->getObjectId()] = stream->getImage();
            callback->signalStatus(succeeds ? PLAI::kStatusSuccess : PLAI::kStatusFailure);
        }
        std::map<std::uint16_t, std::string> images;
        bool succeeds = true;
    };

    // Also keeps the flag and the value of each data-not-found raised.
    class CFlagRecordingExm : public EXMI::test::CRecordingExmMGR {
    public:
        std::vector<std::pair<std::int32_t, std::int32_t>> flags;

    protected:
        // Other exception types pass without an entry, so flags can be shorter than the list of
        // raised messages.
        void onRaised(EXMI::IException& exception) override
        {
            if (auto* missing = dynamic_cast<EXMI::CZEL_DataNotFound*>(&exception))
                flags.emplace_back(missing->getSeverity(), missing->getValue());
        }
    };

    class CCombiSupplierTest : public CSupplierTest {
    protected:
        void SetUp() override
        {
            CSupplierTest::SetUp();
            // Registered before the supplier is built, so whatever the supplier raises from its
            // construction on is recorded here.
            EXMI::IExmMGR::registerInstance(&exceptions);
            combi = std::make_unique<CSwcCombinationSupplierCombiMode>(root().getUspStitchManager(),
                root().getProcessor(), root().getElementTreeEditor(), root().getElementTreePacker());
        }
        void TearDown() override
        {
            // The supplier is released first, then the root's editor is emptied, then the recorder
            // is unregistered. The base tear-down has to come last because it destroys the facade
            // that root() needs.
            combi.reset();
            root().getElementTreeEditor()->setCombination(RcElementPtr());
            EXMI::IExmMGR::clearInstance(&exceptions);
            CSupplierTest::TearDown();
        }
        RcElementPtr edited() const { return combi->getEditedCombination(); }
        std::int32_t position()
        {
            // The three start at -1, so a position that is not filled in shows as -1 and cannot be
            // taken for pattern 0. Only the pattern index is of interest here.
            std::int32_t p = -1, s = -1, a = -1;
            root().getProcessor()->getIterator().getPosition(p, s, a);
            return p;
        }
        // Patterns with the offset X of their first segment as their X step.
        void insert(std::int32_t after, std::int32_t count)
        {
            std::vector<std::vector<float>> patterns(static_cast<std::size_t>(count), std::vector<float> { 0.0F, 0.5F });
            CStoredEntry entry(stored(patterns, 9));
            combi->loadAndInsertPattern(&entry, after, &mUser, nullptr);
        }

        CFlagRecordingExm exceptions;
        std::unique_ptr<CSwcCombinationSupplierCombiMode> combi;
    };

    TEST_F(CCombiSupplierTest, InsertingAfterAnIndexLandsBehindItAndSelectsTheLast)
    {
        // Into the empty combination the three patterns land at 0 to 2 and the last, 2, is
        // selected. Inserting two after 2 puts them at 3 and 4, leaves the old third pattern at 2
        // and selects 4.
        insert(5, 3);
        ASSERT_EQ(edited()->getChildCount(), 3);
        EXPECT_EQ(position(), 2);
        const RcElementPtr third = edited()->getChildByNumber(2);
        insert(2, 2);
        ASSERT_EQ(edited()->getChildCount(), 5);
        EXPECT_EQ(edited()->getChildByNumber(2).get(), third.get());
        EXPECT_EQ(position(), 4);
    }

    TEST_F(CCombiSupplierTest, AnInsertionIsTimedAroundTheWholeAndAroundTheLoadIntoSewing)
    {
        // The timing records are read from the trace, so the level is raised first and the earlier
        // records are dropped. The level is reset before the checks, so a failing check cannot
        // leave it raised.
        getTraceArea().setLevel(TCSI::eTraceInfo);
        trace.records.clear();
        insert(-1, 1);
        getTraceArea().resetLevel();
        const std::string whole = "******************* CSwcCombinationSupplier::loadAndInsertPattern()";
        const std::string load = "============================ CSwcCombinationSupplier::loadAndInsertPattern()  "
                                 "itsIStitchManager->loadNewCombination(pC, aTheSewingController, aPatternIdx)";
        std::vector<std::string> timed;
        for (const std::string& record : trace.records) {
            if (record.find("Time: ") == std::string::npos)
                continue;
            // A record with " delayed " closes a measurement and one without it opens one. The
            // expected order shows the load into sewing nested inside the whole insertion. The two
            // texts name the same method and are told apart by their leading signs.
            const bool ends = record.find(" delayed ") != std::string::npos;
            if (record.find(load) != std::string::npos)
                timed.push_back(ends ? "load ends" : "load");
            else if (record.find(whole) != std::string::npos)
                timed.push_back(ends ? "whole ends" : "whole");
        }
        EXPECT_EQ(timed, (std::vector<std::string> { "whole", "load", "load ends", "whole ends" }));
    }

    TEST_F(CCombiSupplierTest, AMirroredCombinationNegatesTheOffsetsOfWhatItTakes)
    {
        insert(-1, 1);
        // The combination is mirrored before the second pattern is inserted, since the test is
        // about what an already mirrored combination does to a newcomer. A segment offset of 0.5
        // must arrive as -0.5 in the Temp layer. For the pattern offset only the sign is checked.
        combi->addProperty(boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true), -1, -1, -1);
        RcElementPtr made = makeCombination(*root().getElementFactory(), { { 0.0F, 0.5F } });
        made->getChildByNumber(0)->addPropertyParameter(floatParameter(PARI::SEW_PATTERN_OFFSET_X, 1.5F).get());
        made->getChildByNumber(0)->getChildByNumber(0)->addPropertyParameter(
            floatParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.5F).get());
        CStoredEntry entry(stored(made, 0));
        combi->loadAndInsertPattern(&entry, 0, &mUser, nullptr);
        ASSERT_EQ(edited()->getChildCount(), 2);
        const RcElementPtr taken = edited()->getChildByNumber(1);
        const PARI::CParameterPtr segmentOffset = taken->getChildByNumber(0)->getProperty(PARI::SEW_SEGMENT_OFFSET_X);
        EXPECT_FLOAT_EQ(segmentOffset->getValue(PARI::LAYER_TEMP)->getFloat(), -0.5F);
        const PARI::CParameterPtr patternOffset = taken->getProperty(PARI::SEW_PATTERN_OFFSET_X);
        EXPECT_LT(patternOffset->getValue(PARI::LAYER_TEMP)->getFloat(), 0.0F);
    }

    TEST_F(CCombiSupplierTest, RemovingTheLastSelectsTheOneBeforeAndBeyondItWarns)
    {
        insert(-1, 3);
        // With three patterns, removing index 2 leaves 0 and 1 and moves the selection to 1. Index
        // 3 is then past the highest index 1: the call returns false, changes nothing and leaves
        // the warning searched for below.
        EXPECT_TRUE(combi->removePatternFromCombination(2, &mUser, false));
        EXPECT_EQ(edited()->getChildCount(), 2);
        EXPECT_EQ(position(), 1);
        EXPECT_FALSE(combi->removePatternFromCombination(3, &mUser, false));
        EXPECT_EQ(edited()->getChildCount(), 2);
        bool warned = false;
        for (const std::string& record : trace.records)
            warned = warned
                || record.find("CSwcCombinationSupplier::removePatternFromCombination( aPatternIdx = 3 )   "
                               "maxPatternIdx = 1 -->  SWC - Selection was out of range !!!")
                    != std::string::npos;
        EXPECT_TRUE(warned);
        for (PARI::PARAM_ID id : { PARI::SEW_COMBINATION_ORIENTATION_ANGLE, PARI::SEW_COMBINATION_DISTORTION_X,
                 PARI::SEW_COMBINATION_DISTORTION_Y })
            EXPECT_TRUE(edited()->hasProperty(id)) << id;
        // Index -1 removes every pattern and still counts as success. The combination's angle and
        // distortion properties go with the patterns, and the next insertion creates them again.
        EXPECT_TRUE(combi->removePatternFromCombination(-1, &mUser, false));
        EXPECT_EQ(edited()->getChildCount(), 0);
        for (PARI::PARAM_ID id : { PARI::SEW_COMBINATION_ORIENTATION_ANGLE, PARI::SEW_COMBINATION_DISTORTION_X,
                 PARI::SEW_COMBINATION_DISTORTION_Y })
            EXPECT_FALSE(edited()->hasProperty(id)) << id;
        // Added again, they come back with their defaults.
        insert(-1, 1);
        EXPECT_TRUE(edited()->hasProperty(PARI::SEW_COMBINATION_DISTORTION_Y));
    }

    TEST_F(CCombiSupplierTest, AReplacedPatternKeepsItsOffsets)
    {
        insert(-1, 2);
        const RcElementPtr second = edited()->getChildByNumber(1);
        for (PARI::PARAM_ID id : { PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y }) {
            // Fetched through the processor for pattern 1, the one about to be replaced. Two
            // offsets are set to 250 and the Y offset is left alone, so the test also sees that
            // the replacement does not gain a value nobody set.
            const PARI::CParameterPtr offset = root().getProcessor()->getControlInputParameterAt(id, 1, -1, -1);
            ASSERT_TRUE(offset) << id;
            offset->setTempInt(250);
        }
        CStoredEntry entry(stored({ { 0.0F, 1.0F } }, 9));
        combi->replacePattern(&entry, 1, &mUser);
        ASSERT_EQ(edited()->getChildCount(), 2);
        const RcElementPtr replaced = edited()->getChildByNumber(1);
        EXPECT_NE(replaced.get(), second.get());
        EXPECT_EQ(valueOf(replaced->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X)), 250);
        EXPECT_EQ(valueOf(replaced->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y)), 250);
        EXPECT_EQ(valueOf(replaced->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y)), 0);
    }

    TEST_F(CCombiSupplierTest, FailuresToReadOrWriteAreRaisedAndTheOperationReturns)
    {
        insert(-1, 1);
        // Empties the recorder after the preparing insertion, so the list compared below holds
        // only the two failures, in the order read and then save.
        exceptions.take();
        CStoredEntry broken("<root");
        combi->loadAndInsertPattern(&broken, 0, &mUser, nullptr);
        EXPECT_EQ(edited()->getChildCount(), 1);
        class CRefusingWriter : public SDDI::CDeviceCatalogWriter {
        public:
            bool write(SERI::ISerializable&) override { return false; }
        } refusing;
        combi->saveCombination(&refusing);
        EXPECT_EQ(exceptions.take(), (std::vector<std::string> { "23 Selected Stitch not found",
                                         "23 Combination save failed" }));
        for (const auto& [flag, value] : exceptions.flags)
            EXPECT_EQ(std::make_pair(flag, value), std::make_pair(1, 0));
    }

    // As the sewing controller's save-settings message reaches it.
    TEST_F(CCombiSupplierTest, SavingSettingsInCombinationModeIsRefusedWithAnErrorTraceAndNoAssertion)
    {
        // This is the facade's own combination mode supplier, not the fixture's combi, so the
        // calls below take the full way through the facade.
        mFacade->enterCombinationMode();
        ASSERT_NE(dynamic_cast<CSwcCombinationSupplierCombiMode*>(root().getUspStitchManager()->getCurrentSupplier()),
            nullptr);
        trace.assertions.clear();
        mFacade->saveTemporarySettings();
        mFacade->saveSettings(0);
        EXPECT_TRUE(traced("CSwcCombinationSupplierCombiMode::saveSettings()  base class does nothing"));
        for (const auto& assertion : trace.assertions)
            ADD_FAILURE() << assertion.file << ":" << assertion.line;
    }

    class CSingleSupplierTest : public CCombiSupplierTest {
    protected:
        void SetUp() override
        {
            CCombiSupplierTest::SetUp();
            // A second supplier on the same processor, editor and packer as combi. The two share
            // the editor's combination, so the tests in this fixture work through single alone.
            single = std::make_unique<CSwcCombinationSupplierSingleMode>(root().getUspStitchManager(),
                root().getProcessor(), root().getElementTreeEditor(), root().getElementTreePacker());
        }
        void TearDown() override
        {
            // Released before the base tear-down, which destroys the root objects this supplier
            // was given.
            single.reset();
            CCombiSupplierTest::TearDown();
        }
        RcElementPtr withSetting(std::uint16_t id)
        {
            RcElementPtr made = makeCombination(*root().getElementFactory(), { { 0.0F, 0.5F } });
            made->setObjectId(id);
            made->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 0).get());
            return made;
        }
        static PARI::CParameterPtr setting(const RcElementPtr& combination)
        {
            return combination->getChildByNumber(0)->getProperty(PARI::SEW_SKIP_STITCHES_COUNT);
        }

        CStreamStore store;
        std::unique_ptr<CSwcCombinationSupplierSingleMode> single;
    };

    TEST_F(CSingleSupplierTest, ReturningToACombinationRestoresItsTempSettingsUntilLayerTwoIsCleared)
    {
        RcElementPtr first = withSetting(11);
        // The text is taken before the Temp value is set, so it contains only the 0. The 3 found
        // after reloading must therefore come from what the supplier remembered, not from the
        // entry.
        const std::string storedFirst = stored(first, 11);
        single->setCombination(first);
        setting(first)->setTempInt(3);
        single->setCombination(withSetting(12));
        EXPECT_EQ(single->getRememberedCount(), 1U);

        CStoredEntry again(storedFirst);
        // Leaving id 11 made one remembered combination, and leaving id 12 for this load makes
        // two. Clearing the Temp layer of the current pattern brings the count back to one.
        const RcElementPtr back = single->loadCombination(&again, true);
        ASSERT_TRUE(back);
        EXPECT_EQ(valueOf(setting(back)), 3);
        EXPECT_EQ(single->getRememberedCount(), 2U);

        single->clearParameterLayer(PARI::LAYER_TEMP, true, false);
        EXPECT_EQ(single->getRememberedCount(), 1U);
    }

    TEST_F(CSingleSupplierTest, UserSettingsAreStoredAsPropertyStreamsAndAFailedStoreIsRaised)
    {
        RcElementPtr current = withSetting(21);
        single->setCombination(current);
        setting(current)->setUserValue(new PARI::CVariant(std::int32_t { 2 }));
        single->saveSettings();
        EXPECT_EQ(store.stores, (std::vector<std::string> { "PropertyStream" }));
        ASSERT_EQ(store.images.count(21), 1U);

        // A later load of the combination takes the stored User settings.
        CStoredEntry entry(stored(withSetting(21), 21));
        // The entry is built from a fresh tree with the same id 21 and no User value. The 2 can
        // only come from the property stream the store kept under that id.
        const RcElementPtr loaded = single->loadCombination(&entry, true);
        ASSERT_TRUE(loaded);
        const PARI::CVariant* user = setting(loaded)->getValue(PARI::LAYER_USER, false);
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->getInt(), 2);

        exceptions.take();
        // The store now answers with a failure status. The supplier has to turn that into a raised
        // message, as saveSettings() returns nothing that could be checked.
        store.succeeds = false;
        single->saveSettings();
        EXPECT_EQ(exceptions.take(), (std::vector<std::string> { "23 User Settings could not be saved" }));
    }

    TEST_F(CSingleSupplierTest, ASavedCombinationCarriesItsTempSettingsAsItsOwnValues)
    {
        RcElementPtr current = withSetting(31);
        single->setCombination(current);
        // The parameter's own value is 0, so reading back 4 proves that the Temp value was written
        // as the saved value. The live tree must still have its Temp layer afterwards, so saving
        // may not change the tree being edited.
        setting(current)->setTempInt(4);
        CEntryWriter writer;
        single->saveCombination(&writer);
        ASSERT_FALSE(writer.text.empty());
        // The live combination keeps its Temp value.
        EXPECT_TRUE(setting(current)->hasLayerValue(PARI::LAYER_TEMP));
        CStoredEntry entry(writer.text);
        const RcElementPtr loaded = single->loadCombination(&entry, false);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(valueOf(setting(loaded)), 4);
        EXPECT_EQ(store.stores, (std::vector<std::string> { "PropertyStream" }));
        EXPECT_TRUE(exceptions.take().empty());
    }

} // namespace
} // namespace USP::test
