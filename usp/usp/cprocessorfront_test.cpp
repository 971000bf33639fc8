/*
 * Tests the sewing processor's facade together with the real parts beneath it: the stitch manager,
 * the command suppliers and generators, the compiler and the tree editor. The fixture builds a
 * fresh facade for each test and registers a recording user callback, so a test can check both the
 * answers and the events they cause. Most tests build a small combination, select it through the
 * stitch manager and then ask the facade. Small doubles further down replace the catalogue, the
 * error handler and the regular supplier where a test must control their answers.
 */
#include "parameters/pari/paramids.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/testing/cedittreetest.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/testing/usptestsupport.h"
#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/cswccommandsupplier.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/csegment.h"
#include "usp/usp/cswcpartfactory.h"
#include "usp/usp/cuniversalsewingprocessor.h"
#include "usp/usp/cuniversalsewingprocessormgr.h"
#include "usp/usp/cusp2003commandsupplier.h"
#include "usp/usp/cusp2003manager.h"
#include "usp/uspi/ierrorhandler.h"

#include <gtest/gtest.h>

#include <memory>

namespace USP::test {
namespace {

    // The helpers reach past the facade to its root, so a test can drive an inner part directly
    // and see the effect from outside.
    class CProcessorFrontTest : public CUspTest {
    protected:
        // The callback is registered before the machine defaults are set. No combination is
        // selected here, so tests that need one select it themselves, and some rely on there being
        // none.
        void SetUp() override
        {
            CUspTest::SetUp();
            mFacade = std::make_unique<CUniversalSewingProcessor>();
            mFacade->setUserCallback(&mUser);
            mFacade->initializeMachineDefaults(0);
        }
        // The facade goes first, while what the base fixture has set up is still there.
        void TearDown() override
        {
            mFacade.reset();
            CUspTest::TearDown();
        }
        IUspManager& root() { return *mFacade->getRoot(); }
        CUsp2003StitchManager& stitchManager() { return *root().getUspStitchManager(); }
        // An inner list is one pattern with a single segment, and its numbers are the x values of
        // the actions. { { 5.0F, 0.5F, 1.0F } } is thus one pattern with three actions.
        RcElementPtr combination(const std::vector<std::vector<float>>& patterns)
        {
            return makeCombination(*root().getElementFactory(), patterns);
        }
        // A part of a record is enough for a match, so callers can leave out whatever surrounds
        // the text.
        bool traced(const std::string& text) const
        {
            for (const std::string& record : trace.records) {
                if (record.find(text) != std::string::npos)
                    return true;
            }
            return false;
        }
        // The stored form of the tree, as the root's packer writes it.
        std::string written(const RcElementPtr& tree)
        {
            SERI::CTestFileAccess files;
            std::unique_ptr<CElementTreePacker> packer(root().createElementTreePacker());
            packer->setCombination(tree);
            {
                // The block ends the output's life before the text is taken from the test files.
                SERI::CTextFileOutput output("out.usd", SERI::CTextFileOutput::eCompactXml);
                output.streamObject(*packer);
            }
            return files.files["out.usd"];
        }
        // Fills in only the type, the x position and ffx; the other numbers are zero, so a test
        // states just what it checks.
        static USPI::RcUspDualLayeredCommandPtr dual(std::int32_t type, double x = 0.0, double ffx = 0.0)
        {
            return CUspDualLayeredCommand::create(type, x, 0.0, 0.0, ffx, 0.0, false);
        }

        // The facade keeps a pointer to this callback, so it is declared first and outlives the
        // facade.
        CRecordingUserCB mUser;
        std::unique_ptr<CUniversalSewingProcessor> mFacade;
    };

    TEST_F(CProcessorFrontTest, TheRegularSupplierRecordsEachCompiledStitchItHandsOut)
    {
        RcElementPtr made = combination({ { 0.5F, -0.5F, 1.0F }, { 0.25F, 0.75F } });
        ASSERT_TRUE(stitchManager().selectCombination(made, true));
        // The casts rely on the default parts being installed. They give access to the history,
        // which the supplier interface is not asked for here.
        auto& supplier = static_cast<CUsp2003CommandSupplier&>(*root().getUspCommandSupplier());
        auto& regular = static_cast<CSwcCommandSupplier&>(*supplier.getRegularSupplier());
        // The history of a start at the pattern comes from the compiler, not
        // from dummy stitches.
        ASSERT_TRUE(mFacade->setCommandPosition(0, true));
        const CSwcCommandHistory& history = regular.getHistory();
        // The history is already full before the first command is fetched: setting the position
        // fills all 20 entries. The feed of 2.5 is what would give away a dummy stitch.
        ASSERT_EQ(history.entries.size(), 20u);
        for (const RcCommandPtr& entry : history.entries)
            EXPECT_NE(entry->getMyFFY(), 2.5);
        USPI::RcUspDualLayeredCommandPtr previous = dual(eSewDualLayered);
        for (int i = 0; i < 8; ++i) {
            USPI::RcUspDualLayeredCommandPtr next = mFacade->getNextUspDualLayeredCommand(previous);
            ASSERT_TRUE(next) << i;
            // The newest command is at the front. As the size stays at 20, each new entry pushes
            // an old one out.
            EXPECT_DOUBLE_EQ(history.entries.front()->getMyX(), next->getPositionX()) << i;
            EXPECT_EQ(history.entries.size(), 20u);
            // The facade is given the command it handed out last, as a running machine would do.
            previous = next;
        }
    }

    TEST_F(CProcessorFrontTest, TheRestartOptionSetsTheBackSteppingHistorySize)
    {
        auto& supplier = static_cast<CUsp2003CommandSupplier&>(*root().getUspCommandSupplier());
        auto& regular = static_cast<CSwcCommandSupplier&>(*supplier.getRegularSupplier());
        EXPECT_EQ(regular.getHistoryCapacity(), 20u);
        mFacade->setRestartOption(100);
        // A positive option becomes the capacity, while -1 leaves the 100 set before and does not
        // bring back the 20.
        EXPECT_EQ(regular.getHistoryCapacity(), 100u);
        mFacade->setRestartOption(-1);
        EXPECT_EQ(regular.getHistoryCapacity(), 100u);
    }

    TEST_F(CProcessorFrontTest, TheTestGeneratorsAlternateTheirTypes)
    {
        USPI::RcUspDualLayeredCommandPtr command = dual(eMove, 1.0);
        // The rows depend on their order, since each call changes the command left by the one
        // before. Starting from x 1.0, the position turns from 3.0 to -3.0 at the second call and
        // the feed from 2.0 to -2.0 at the third, while the type goes 21, 20, 21.
        const struct {
            double x, y, ffy;
            std::int32_t type;
        } expected[] = { { 3.0, 6.0, 2.0, 21 }, { -3.0, -6.0, 2.0, 20 }, { -3.0, -6.0, -2.0, 21 } };
        for (const auto& row : expected) {
            EXPECT_FALSE(mFacade->makeTestCommand(command));
            EXPECT_DOUBLE_EQ(command->getPositionX(), row.x);
            EXPECT_DOUBLE_EQ(command->getPositionY(), row.y);
            EXPECT_DOUBLE_EQ(command->getFabricFeedY(), row.ffy);
            EXPECT_EQ(command->getType(), row.type);
        }
        // 7.0 is a feed the generators do not produce, so finding it again shows that this one
        // leaves the feed alone. The type still alternates, from 21 to 20.
        command->setFabricFeedY(7.0);
        EXPECT_FALSE(mFacade->makeFixedTestCommand3(command));
        EXPECT_DOUBLE_EQ(command->getPositionX(), 3.0);
        EXPECT_DOUBLE_EQ(command->getPositionY(), 6.0);
        EXPECT_DOUBLE_EQ(command->getFabricFeedY(), 7.0);
        EXPECT_EQ(command->getType(), 20);
        USPI::RcUspDualLayeredCommandPtr none;
        // A null command is accepted. The answer is false here too, so it does not tell whether a
        // command was changed.
        EXPECT_FALSE(mFacade->makeTestCommand(none));
    }

    TEST_F(CProcessorFrontTest, AnEmptySupplierAnswerBecomesAZeroSewCommand)
    {
        // No combination is selected, so the supplier has nothing to give. The previous command
        // has x 1.0 to show that its position is not carried over into the zero command.
        for (bool withPrevious : { false, true }) {
            USPI::RcUspDualLayeredCommandPtr previous = withPrevious ? dual(eSewDualLayered, 1.0) : nullptr;
            USPI::RcUspDualLayeredCommandPtr next = mFacade->getNextUspDualLayeredCommand(previous);
            ASSERT_TRUE(next);
            EXPECT_EQ(next->getType(), eSewDualLayered);
            EXPECT_EQ(next->getPositionX(), 0.0);
            EXPECT_EQ(next->getPositionY(), 0.0);
            EXPECT_EQ(next->getFabricFeedX(), 0.0);
            EXPECT_EQ(next->getFabricFeedY(), 0.0);
        }
    }

    TEST_F(CProcessorFrontTest, PrivateFacadesHaveRootsOfTheirOwn)
    {
        CUniversalSewingProcessorMGR manager;
        // The manager hands over ownership of what it creates, hence the unique pointers. Both
        // objects live at the same time, so different addresses do prove different roots.
        std::unique_ptr<USPI::IUniversalSewingProcessor> first(manager.createIUniversalSewingProcessor());
        std::unique_ptr<USPI::IUniversalSewingProcessor> second(manager.createIUniversalSewingProcessor());
        auto* a = static_cast<CUniversalSewingProcessor*>(first.get());
        auto* b = static_cast<CUniversalSewingProcessor*>(second.get());
        EXPECT_NE(a->getRoot(), b->getRoot());
        EXPECT_NE(a->getRoot()->getProcessor(), b->getRoot()->getProcessor());
        std::unique_ptr<CElementTreePacker> packer(first->createElementTreePacker());
        EXPECT_TRUE(packer);
    }

    TEST_F(CProcessorFrontTest, TheHolderReachesTheCompilerAndIsClearedByAnyArgument)
    {
        EXPECT_EQ(root().getProcessor()->getUserCallback(), &mUser);
        // This callback was never registered. Clearing with it still removes mUser, both from the
        // facade and from the compiler below.
        CRecordingUserCB other;
        mFacade->clearUserCallback(&other);
        EXPECT_EQ(root().getProcessor()->getUserCallback(), nullptr);
        EXPECT_EQ(mFacade->getUserCallback(), nullptr);
    }

    TEST_F(CProcessorFrontTest, DualLayeredCommandsTakeTheUspCommandsFields)
    {
        // The first row passes through unchanged. In the second, a plain sew becomes dual-layered
        // and break mode 4 becomes 0. In the third, a move becomes a dual-layered sew, break mode
        // 1 is kept and the feed of 1500 is replaced by 0.0; its force flag comes from a parameter
        // instead of the command's own field.
        const struct {
            std::int32_t type;
            std::int32_t breakMode;
            double ffx;
            bool forceFlag;
            bool forceParameter;
            std::int32_t expectedType;
            std::int32_t expectedBreak;
            double expectedFFX;
            bool expectedForce;
        } table[] = {
            { eMoveDualLayered, 2, 0.5, false, false, eMoveDualLayered, 2, 0.5, false },
            { eSew, 4, 0.0, true, false, eSewDualLayered, 0, 0.0, true },
            { eMove, 1, 1500.0, false, true, eSewDualLayered, 1, 0.0, true },
        };
        for (const auto& row : table) {
            RcCommandPtr command = CCommand::create(row.type, 0.25, 0.5, 1.0, -4.5, 4.5, 0.0);
            command->setMyFFX(row.ffx);
            command->setBreakMode(row.breakMode);
            command->setForceStitchInStitch(row.forceFlag);
            if (row.forceParameter)
                command->addParameter(boolParameter(PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH, true));
            USPI::RcUspDualLayeredCommandPtr made = CUsp2003CommandSupplier::makeDualLayeredCommand(command);
            ASSERT_TRUE(made);
            EXPECT_EQ(made->getType(), row.expectedType) << row.type;
            EXPECT_EQ(made->getBreakMode(), row.expectedBreak) << row.type;
            EXPECT_DOUBLE_EQ(made->getFabricFeedX(), row.expectedFFX) << row.type;
            EXPECT_EQ(made->isForceStitchInStitch(), row.expectedForce) << row.type;
        }
        // The feed that was replaced must show up in the trace with its value.
        EXPECT_TRUE(traced("aTheUspCommand->getMyFFX() = 1500"));
    }

    TEST_F(CProcessorFrontTest, TheStoredGeneratorIsActivatedButTheAnswerIsFalse)
    {
        auto* supplier = static_cast<CUsp2003CommandSupplier*>(root().getUspCommandSupplier());
        ISwcCommandGenerator* regular = supplier->getActiveGenerator();
        supplier->activateAddOnStitches();
        // With true the generator being left is stored, here the add-on one, and
        // activateStoredGenerator() brings it back. Its answer is false even then, so the active
        // generator has to be compared.
        supplier->returnToRegularGenerator(true);
        EXPECT_EQ(supplier->getActiveGenerator(), regular);
        EXPECT_FALSE(supplier->activateStoredGenerator());
        EXPECT_EQ(supplier->getActiveGenerator(), supplier->getAddOnGenerator());
        // With false nothing is kept for later, so the following activation leaves the regular
        // generator in place.
        supplier->returnToRegularGenerator(false);
        EXPECT_FALSE(supplier->activateStoredGenerator());
        EXPECT_EQ(supplier->getActiveGenerator(), regular);
    }

    TEST_F(CProcessorFrontTest, TheSewingSideAsksTheSuppliesKindAndGoesOnFromTheNeedle)
    {
        auto* supplier = static_cast<CUsp2003CommandSupplier*>(root().getUspCommandSupplier());
        // The numbers are the kinds of supplier: 1 for regular sewing, 0 for add-on stitches and 2
        // for the tie-up.
        EXPECT_EQ(mFacade->queryCommandSupplier(), 1) << "regular sewing";
        mFacade->activateAddOnStitches();
        EXPECT_EQ(mFacade->queryCommandSupplier(), 0);
        mFacade->activateTieUpStitches(USPI::RcUspDualLayeredCommandPtr());
        EXPECT_EQ(mFacade->queryCommandSupplier(), 2);

        // The tie-up ends on the stitch at the needle, or on the current one.
        ASSERT_TRUE(mFacade->insertSecuringStitchAtNeedle(dual(eSewDualLayered, 1.2), dual(eSewDualLayered, 0.4), 3));
        USPI::RcUspDualLayeredCommandPtr previous = dual(eSewDualLayered);
        EXPECT_DOUBLE_EQ(mFacade->getNextUspDualLayeredCommand(previous)->getPositionX(), 1.2);
        ASSERT_TRUE(mFacade->insertSecuringStitchAtNeedle({}, dual(eSewDualLayered, 0.4), 3));
        EXPECT_DOUBLE_EQ(mFacade->getNextUspDualLayeredCommand(previous)->getPositionX(), 0.4);
        EXPECT_FALSE(mFacade->insertSecuringStitchAtNeedle({}, {}, 3));
        mFacade->returnToRegularGenerator(false);
        EXPECT_EQ(mFacade->queryCommandSupplier(), 1);

        EXPECT_EQ(supplier->getCommandSupplierFlag(), 0);
        mFacade->setCommandSupplierFlag(1);
        EXPECT_EQ(supplier->getCommandSupplierFlag(), 1);
        EXPECT_FALSE(mFacade->isPositionMarked()) << "nothing sewn yet";
    }

    TEST_F(CProcessorFrontTest, TheAddOnStitchesEndOnTheirFinalCommandAndTheRegularSupplierGoesOn)
    {
        auto* supplier = static_cast<CUsp2003CommandSupplier*>(root().getUspCommandSupplier());
        ISwcCommandGenerator* regular = supplier->getActiveGenerator();
        // The second number is a sideways step that the generator adds up: 0.5 and then -0.5 give
        // the positions 0.5 and 0.0. The start command of 1.5 follows as the third and last
        // position.
        RcCommandList securing;
        securing.push_back(CCommand::create(eSewDualLayered, 0.0, 0.5, 0.0, -4.5, 4.5, 0.0));
        securing.push_back(CCommand::create(eSewDualLayered, 0.0, -0.5, 0.0, -4.5, 4.5, 0.0));
        // The list is set before the generator is activated, so these two commands are there when
        // the first one is fetched.
        supplier->getAddOnGenerator()->setCommandList(securing);
        mFacade->activateAddOnStitches();
        ASSERT_TRUE(supplier->setGeneratorStartCommand(dual(eSewDualLayered, 1.5)));
        USPI::RcUspDualLayeredCommandPtr previous = dual(eSewDualLayered);
        for (const double x : { 0.5, 0.0, 1.5 }) {
            const USPI::RcUspDualLayeredCommandPtr next = mFacade->getNextUspDualLayeredCommand(previous);
            ASSERT_TRUE(next) << x;
            EXPECT_DOUBLE_EQ(next->getPositionX(), x);
        }
        // The securing is not sewn a second time.
        EXPECT_EQ(mFacade->queryCommandSupplier(), 1);
        EXPECT_EQ(supplier->getActiveGenerator(), regular);
    }

    TEST_F(CProcessorFrontTest, ANullCombinationIsSelectedWithoutAnything)
    {
        // Selecting null succeeds and stays silent, unlike the combination without patterns below,
        // which is refused with events.
        EXPECT_TRUE(stitchManager().selectCombination(RcElementPtr(), true));
        EXPECT_TRUE(mUser.events.empty());
        // Without patterns the compiler only takes it, and the user hears
        // it was removed.
        RcElementPtr empty = combination({});
        EXPECT_FALSE(stitchManager().activateCombination(empty, 0));
        // The whole list is compared, so an extra event or another order fails the test as well.
        EXPECT_EQ(mUser.events, std::vector<std::string>({ "removed", "failed", "failed" }));
    }

    TEST_F(CProcessorFrontTest, AFirstStitchOutsideTheRangeIsBroughtInAndTheLastActionPaysForIt)
    {
        RcElementPtr made = combination({ { 5.0F, 0.5F, 1.0F } });
        // The first x of 5.0 comes down to 4.5, and the same 0.5 is taken from the last action,
        // which goes from 1.0 to 0.5. The tree itself is changed, so the values are read back from
        // it.
        ASSERT_TRUE(stitchManager().fitPatternStartPositions(made, 0));
        const RcElementPtr segment = made->getChildByNumber(0)->getChildByNumber(0);
        EXPECT_FLOAT_EQ(segment->getChildByNumber(0)->getX(), 4.5F);
        EXPECT_FLOAT_EQ(segment->getChildByNumber(2)->getX(), 0.5F);
        // A pattern without segments, or a first segment of one action.
        RcElementPtr broken = combination({ { 1.0F } });
        EXPECT_FALSE(stitchManager().fitPatternStartPositions(broken, 0));
        EXPECT_FALSE(stitchManager().fitPatternStartPositions(RcElementPtr(), 0));
    }

    TEST_F(CProcessorFrontTest, ActivationRunsTheUserCallbackAroundTheCompiler)
    {
        RcElementPtr made = combination({ { 0.0F, 0.5F, -0.5F } });
        made->getChildByNumber(0)->setTitle("P");
        EXPECT_TRUE(stitchManager().selectCombination(made, true));
        // The order is the point here: the user is asked to prepare before the compiler runs and
        // hears of the selection last. The parameters announced on the way are compared
        // separately, with the id before the number.
        EXPECT_EQ(mUser.events,
            std::vector<std::string>(
                { "prepare", "processed", "init", "initialized", "changed", "changed", "selected" }));
        EXPECT_EQ(
            mUser.notified, std::vector<PARI::PARAM_ID>({ PARI::SEW_COMBINATION_ID, PARI::SEW_COMBINATION_NUMBER }));
        EXPECT_TRUE(mFacade->isProcessed());
        std::string title;
        EXPECT_TRUE(mFacade->getCombinationTitle(title));
    }

    TEST_F(CProcessorFrontTest, TheSubdividedRangeRunsAllThreeQuestions)
    {
        RcElementPtr made = combination({ { 0.0F, 0.5F }, { 0.0F, 0.5F }, { 0.0F, 0.5F }, { 0.0F, 0.5F } });
        // Type 35 makes pattern 1 a delimiter between pattern 0 and patterns 2 and 3. It is set
        // before the selection.
        made->getChildByNumber(1)->addPropertyParameter(intParameter(PARI::SEW_PATTERN_TYPE, 35).get());
        ASSERT_TRUE(stitchManager().selectCombination(made, true));
        std::int32_t first = 2, last = 2, lastPattern = 0;
        // The answer is false although the numbers are filled in. Starting from pattern 2, the
        // range begins right after the delimiter and runs to 3, the last index of four patterns.
        EXPECT_FALSE(mFacade->getSubdividedRange(first, last, lastPattern));
        EXPECT_EQ(std::vector<std::int32_t>({ first, last, lastPattern }), std::vector<std::int32_t>({ 2, 3, 3 }));
        // No delimiter before: the other two are still asked.
        first = 0;
        last = 0;
        lastPattern = 0;
        // From pattern 0 the range ends at 0, just before the delimiter, while the last pattern is
        // still reported as 3.
        EXPECT_FALSE(mFacade->getSubdividedRange(first, last, lastPattern));
        EXPECT_EQ(std::vector<std::int32_t>({ first, last, lastPattern }), std::vector<std::int32_t>({ 0, 0, 3 }));
    }

    // A catalogue entry that holds the text of a stored tree.
    class CStoredTreeReader : public SDDI::CDeviceCatalogReader {
    public:
        explicit CStoredTreeReader(std::string text)
            : mText(std::move(text))
        {
        }
        // Only a complex type can be streamed, so other objects get false before a file is
        // touched. The text is stored anew at each read, which lets the reader be used more than
        // once.
        bool read(SERI::ISerializable& object) override
        {
            auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
            if (complex == nullptr)
                return false;
            mFiles.files["entry.usd"] = mText;
            SERI::CTextFileInput input("entry.usd", SERI::CTextFileOutput::eCompactXml);
            input.streamObject(*complex);
            return input.isGood();
        }

    private:
        std::string mText;
        SERI::CTestFileAccess mFiles;
    };

    // Records the warnings the error manager hands on.
    class CWarningLog : public USPI::IErrorHandler {
    public:
        // Only the overloads with a code and a text record something. The rest are there because
        // the interface asks for them, so an empty errors list speaks for this overload alone.
        void doError(USPI::EError code, const char*) override { errors.push_back(code); }
        void doError(USPI::EError, PARI::PARAM_ID, const char*) override {}
        void doError(USPI::EError, PARI::PARAM_ID) override {}
        void doError(USPI::EError, const PARI::RcParamPtrConst&) override {}
        void doError(USPI::EError) override {}
        void doWarning(USPI::EWarning code, const char* text) override { warnings.emplace_back(code, text); }
        void doWarning(USPI::EWarning, PARI::PARAM_ID, const char*) override {}
        void doWarning(USPI::EWarning, PARI::PARAM_ID) override {}
        void doWarning(USPI::EWarning, const PARI::RcParamPtrConst&) override {}
        void doWarning(USPI::EWarning) override {}
        std::vector<std::int32_t> errors;
        std::vector<std::pair<std::int32_t, std::string>> warnings;
    };

    TEST_F(CProcessorFrontTest, ANewCombinationWithoutObjectIdIsActivatedWithWarning2)
    {
        CWarningLog log;
        // The facade keeps using this handler after the call, so the local log must be taken out
        // again before it goes out of scope.
        mFacade->setErrorHandler(&log);
        RcElementPtr made = combination({ { 0.0F, 0.5F, -0.5F } });
        made->setTitle("C");
        // The tree is written and read back through the packer, so what is loaded is a new tree
        // and not the one built above.
        CStoredTreeReader reader(written(made));
        EXPECT_TRUE(mFacade->loadNewCombination(&reader));
        bool warned = false;
        // Code and text must match in the same warning; other warnings may come before or after
        // it.
        for (const auto& warning : log.warnings)
            warned = warned
                || (warning.first == 2
                    && warning.second.find("ElementTreePacker ID=\"0\"  --> this is the ObjectId.")
                        != std::string::npos);
        EXPECT_TRUE(warned);
        EXPECT_TRUE(mFacade->isProcessed());
        EXPECT_TRUE(log.errors.empty());
        // The facade lives on until TearDown(), longer than log. The checks after the handler is
        // set do not end the test early, so this line is reached.
        mFacade->setErrorHandler(nullptr);
    }

    TEST_F(CProcessorFrontTest, ARecordWithOneIndexGoesToThePositionLevel)
    {
        constexpr PARI::PARAM_ID kKey = PARI::SEW_PATTERN_TRIPLE_STITCH;
        RcElementPtr made = combination({ { 0.0F, 0.5F, -0.5F } });
        AElement* action = made->getChildByNumber(0)->getChildByNumber(0)->getChildByNumber(1).get();
        // The link works on this very parameter, so its maximum can be watched directly: 5 means
        // untouched and 3 means that the new range arrived.
        const PARI::CParameterPtr own = intParameter(kKey, 1, 0, 5);
        action->addControlLink(kKey, RcOperandPtr(new CControlLink(own)));
        ASSERT_TRUE(stitchManager().selectCombination(made, true));
        ASSERT_FALSE(mFacade->getControlInputMapParameter(kKey));
        // Makes action 1 the current element. It carries the link, which the last call below
        // depends on.
        ASSERT_TRUE(mFacade->rewind(0, 0, 1, 0));
        const PARI::CParameterPtr range = intParameter(kKey, 1, 0, 3);
        // Only the second index is set: the record names a position, the
        // combination itself, which has no link of the key.
        USPI::CElementPositionRecord record;
        record.mSecondIndex = 5;
        // The refusal must also leave the range alone, which is why the maximum is still 5.
        EXPECT_FALSE(mFacade->setControlLinkRange(range, &record, false, false, false));
        EXPECT_EQ(own->getMaxValue()->getInt(), 5);
        // Without a record the current element's link takes the range.
        EXPECT_TRUE(mFacade->setControlLinkRange(range, nullptr, false, false, false));
        EXPECT_EQ(own->getMaxValue()->getInt(), 3);
    }

    TEST_F(CProcessorFrontTest, WithoutTheUtilityDeviceTheCompilerKeepsItsBasicSecuring)
    {
        // The size is taken beforehand, so the test does not depend on how many basic securing
        // stitches there are.
        const std::size_t basic = root().getProcessor()->getIterator().getCreator().getSecuringData().size();
        // The refusal is not an empty result: the creator goes on with the data it had, and the
        // trace says so.
        EXPECT_FALSE(mFacade->compileSecuringData());
        EXPECT_TRUE(traced("Securing Stitch Data not found - basic securing will be used instead"));
        EXPECT_EQ(root().getProcessor()->getIterator().getCreator().getSecuringData().size(), basic);
        EXPECT_FALSE(stitchManager().getBasicSecuringCombination());
    }

    TEST_F(CProcessorFrontTest, TheMachineModelChoosesTheElongationStep)
    {
        PARI::CVariant two(std::int32_t { 2 }), three(std::int32_t { 3 }), five(std::int32_t { 5 });
        PARI::CVariant marker(std::string("$ELONGATION$")), other(std::string("Hello"));
        // Values of another type, as a PC may publish them, count as none.
        PARI::CVariant text(std::string("abc")), vector(std::vector<double> { 1.0 });
        // A numeric model decides alone: 2 and 3 give true and 5 gives false, even with the marker
        // beside the 2. Without one the welcome text decides, and only the marker gives false. A
        // model of "abc" counts as none, so the marker beside it still leads to false, and a
        // welcome value that is a number is no marker.
        const struct {
            const PARI::CVariant* model;
            const PARI::CVariant* welcome;
            bool integerOnly;
        } table[] = { { &two, &marker, true }, { &three, nullptr, true }, { &five, nullptr, false },
            { nullptr, &marker, false }, { nullptr, &other, true }, { nullptr, nullptr, true },
            { &text, &marker, false }, { &vector, nullptr, true }, { nullptr, &two, true } };
        for (const auto& row : table)
            EXPECT_EQ(CUsp2003StitchManager::runsIntegerElongation(row.model, row.welcome), row.integerOnly);
    }

    // A regular supplier that counts its commands up and answers an update
    // with an empty list.
    class CCountingSupplier : public CSwcCommandSupplier {
    public:
        CCountingSupplier()
            : CSwcCommandSupplier(nullptr)
        {
        }
        using CSwcCommandSupplier::getNextCommand;
        // The previous command plays no part in counting, so both forms share one counter.
        void getNextCommand(RcCommandPtr& out, RcCommandPtr) override { getNextCommand(out); }
        void getNextCommand(RcCommandPtr& out) override
        {
            // The counter is raised before use, so the positions are 0.5, 1.0, 1.5 and so on, and
            // each command can be told by its x.
            out = CCommand::create(eSew, 0.5 * ++mCount, 0.0, 1.0, -4.5, 4.5, 0.0);
        }
        // Success with an untouched list is the case under test: the caller must find the commands
        // elsewhere.
        bool getUpdatedCommands(RcCommandList&, bool, const RcCommandPtr&, PARI::PARAM_ID, bool) override
        {
            return true;
        }

    private:
        int mCount = 0;
    };

    class CCountingParts : public CSwcPartFactory {
    public:
        // Replaces only the regular supplier; the other parts come from the base factory.
        ISwcRegularSupplier* createRegularSupplier(CProcessor*) override { return new CCountingSupplier(); }
    };

    TEST_F(CProcessorFrontTest, AnEmptyUpdateGivesClonesOfThePreviousAndTheCurrentCommand)
    {
        CCountingParts parts;
        // The parts must be installed before the facade is built, as it gets its supplier while
        // being constructed. The fixture's own facade was built earlier and cannot be used here.
        ISwcPartFactory::install(&parts);
        CUniversalSewingProcessor facade;
        // Taken out at once, so that later facades get the default parts again and no pointer to
        // the local factory stays behind.
        ISwcPartFactory::install(nullptr);
        USPI::RcUspDualLayeredCommandPtr previous = dual(eSewDualLayered);
        USPI::RcUspDualLayeredCommandPtr first = facade.getNextUspDualLayeredCommand(previous);
        USPI::RcUspDualLayeredCommandPtr second = facade.getNextUspDualLayeredCommand(first);
        ASSERT_TRUE(first && second);
        EXPECT_DOUBLE_EQ(second->getPositionX(), 1.0);
        USPI::RcUspDualLayeredCommandPtr a, b, start;
        ASSERT_TRUE(facade.getUpdatedCommands(a, b, false, start, 0, false));
        ASSERT_TRUE(a && b);
        // Same positions but other objects: the facade answers from its own record with clones, so
        // a caller may change them without touching the commands handed out before.
        EXPECT_NE(a.get(), first.get());
        EXPECT_NE(b.get(), second.get());
        EXPECT_DOUBLE_EQ(a->getPositionX(), 0.5);
        EXPECT_DOUBLE_EQ(b->getPositionX(), 1.0);
    }

    TEST_F(CProcessorFrontTest, TheSewingModeTakesTheSupplierOfTheCombinationModeAndTheRegulatorTheSingleOne)
    {
        // Remembered before the combination mode is switched on, to recognise it when the last
        // switch leads back to it.
        ISwcCombinationSupplier* single = stitchManager().getCurrentSupplier();
        RcElementPtr made = combination({ { 0.0F, 0.5F, -0.5F } });
        ASSERT_TRUE(stitchManager().selectCombination(made, true));
        // The mode is switched through the facade, and the next check makes sure that the compiler
        // has taken it over.
        mFacade->setControlLinkValue(
            boolParameter(PARI::SEW_MODE_IS_COMBINATION, true), nullptr, true, true, false, PARI::LAYER_TEMP);
        ASSERT_TRUE(root().getProcessor()->isCombinationMode());
        EXPECT_TRUE(mFacade->prepareSewingCombination());
        ISwcCombinationSupplier* combined = stitchManager().getCurrentSupplier();
        EXPECT_NE(combined, single);
        // Already current: nothing is selected again.
        mUser.events.clear();
        // The answer is true although nothing had to be done. The events were cleared just before,
        // so a second selection would show.
        EXPECT_TRUE(mFacade->prepareSewingCombination());
        EXPECT_EQ(stitchManager().getCurrentSupplier(), combined);
        EXPECT_TRUE(mUser.events.empty());
        EXPECT_TRUE(mFacade->prepareVsrCombination());
        EXPECT_EQ(stitchManager().getCurrentSupplier(), single);
        // Without a user callback the stitch manager takes no request.
        mFacade->clearUserCallback(nullptr);
        // Both requests need the callback, whatever supplier is current at that moment.
        EXPECT_FALSE(mFacade->prepareSewingCombination());
        EXPECT_FALSE(mFacade->prepareVsrCombination());
    }

    TEST_F(CProcessorFrontTest, ExtentsAndSidewayStateNeedAProcessedCombination)
    {
        USPI::IUniversalSewingProcessor::TMaxDifferenceCoords extents;
        // The array is filled with 7.0 so that the zeros afterwards must come from the call. It
        // clears the array even when the answer is false.
        extents.fill(7.0);
        EXPECT_FALSE(mFacade->getMaxDifferenceCoords(extents));
        EXPECT_EQ(extents, USPI::IUniversalSewingProcessor::TMaxDifferenceCoords {});
        EXPECT_EQ(mFacade->getSidewayMotionState(), 0);

        RcElementPtr made = combination({ { 0.0F, 1.0F, -2.0F } });
        ASSERT_TRUE(stitchManager().selectCombination(made, true));
        ASSERT_TRUE(mFacade->rewind(0, 0, 1, 0));
        EXPECT_EQ(mFacade->getSidewayMotionState(), 0);
        // The property is added after the selection, so the state is read from the pattern when
        // asked and not stored while compiling.
        made->getChildByNumber(0)->addPropertyParameter(
            boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true).get());
        EXPECT_EQ(mFacade->getSidewayMotionState(), 1);
        float width = 0.0F, minX = 0.0F, maxX = 0.0F, a = 0.0F, b = 0.0F, minFFX = 0.0F, maxFFX = 0.0F, height = 0.0F,
              minY = 0.0F, maxY = 0.0F;
        ASSERT_TRUE(mFacade->getRanges(width, minX, maxX, a, b, minFFX, maxFFX, height, minY, maxY));
        EXPECT_TRUE(mFacade->getMaxDifferenceCoords(extents));
        // The entries follow the order of the getRanges() arguments, from the width at 0 to the
        // maximum y at 9. The eleventh has no counterpart there and stays zero.
        EXPECT_DOUBLE_EQ(extents[0], width);
        EXPECT_DOUBLE_EQ(extents[1], minX);
        EXPECT_DOUBLE_EQ(extents[2], maxX);
        EXPECT_DOUBLE_EQ(extents[9], maxY);
        EXPECT_EQ(extents[10], 0.0);
    }

    TEST_F(CProcessorFrontTest, TheSelectedElementCompletesAPosition)
    {
        // With nothing selected the call is refused and the three numbers stay as they are, which
        // the check after the next call also covers.
        std::int32_t pattern = 1, segment = 5, action = 5;
        EXPECT_FALSE(mFacade->adjustElementPosition(pattern, segment, action));
        RcElementPtr made = combination({ { 0.0F, 0.5F }, { 0.0F, 0.5F, -0.5F } });
        ASSERT_TRUE(stitchManager().selectCombination(made, true));
        IElementTreeEditor& editor = *root().getElementTreeEditor();
        // The editor gets the same tree that is being sewn. A selection in it counts only because
        // of this, as the last step shows.
        editor.setCombination(made);
        auto selectAt = [&editor](std::int32_t p, std::int32_t s, std::int32_t a) {
            return editor.apply(
                "select indexed element", args()("PatternIndex", p)("SegmentIndex", s)("ActionIndex", a), 0);
        };
        // A selection without any index succeeds in the editor but names no pattern, so the
        // position keeps 1, 5, 5.
        ASSERT_TRUE(selectAt(-1, -1, -1));
        EXPECT_FALSE(mFacade->adjustElementPosition(pattern, segment, action));
        EXPECT_EQ(std::vector<std::int32_t>({ pattern, segment, action }), std::vector<std::int32_t>({ 1, 5, 5 }));
        // From a pattern down to a single action: levels below the selected element come back as
        // -1. The zeros set before each call make sure that these are written and not left over.
        const struct {
            std::int32_t p, s, a;
        } table[] = { { 1, -1, -1 }, { 1, 0, -1 }, { 1, 0, 2 } };
        for (const auto& row : table) {
            ASSERT_TRUE(selectAt(row.p, row.s, row.a));
            pattern = segment = action = 0;
            EXPECT_TRUE(mFacade->adjustElementPosition(pattern, segment, action));
            EXPECT_EQ(std::vector<std::int32_t>({ pattern, segment, action }),
                std::vector<std::int32_t>({ row.p, row.s, row.a }));
        }
        // A selection in a tree that is not being sewn names nothing.
        editor.setCombination(combination({ { 0.0F, 0.5F } }));
        ASSERT_TRUE(selectAt(0, -1, -1));
        // The selection itself is valid, but its tree is not the selected combination, so the
        // position is not taken from it.
        EXPECT_FALSE(mFacade->adjustElementPosition(pattern, segment, action));
    }
} // namespace
} // namespace USP::test
