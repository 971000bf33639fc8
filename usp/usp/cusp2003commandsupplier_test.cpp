#include "usp/usp/cusp2003commandsupplier.h"

#include "usp/testing/cprocessorfronttest.h"
#include "usp/testing/cprocessortest.h"
#include "usp/usp/cswccommandsupplierstitches.h"
#include "usp/usp/cswcpartfactory.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/uspi/cuniversalsewingprocessorcb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace USP::test {
namespace {

    // A stitch manager whose securing combinations are given.
    class CGivenSecuring : public CUsp2003StitchManager {
    public:
        CGivenSecuring(USPI::CUniversalSewingProcessorCB* callback, ISwcPartFactory& parts)
            : CUsp2003StitchManager(callback, nullptr, 1, parts)
        {
        }
        RcElementPtr getInLineSecuringCombination() override { return inLine; }
        RcElementPtr getOnPositionSecuringCombination() override { return onPosition; }
        RcElementPtr getTieUpCombination(std::int32_t choice) override { return choice == 1 ? tieUp : RcElementPtr(); }

        RcElementPtr inLine, onPosition, tieUp;
    };

    class CommandSupplierTest : public CProcessorTest {
    protected:
        void TearDown() override
        {
            mSupplier.reset();
            mStitchManager.reset();
            mIn.reset();
            mOn.reset();
            CProcessorTest::TearDown();
        }
        // Securing runs of one segment whose steps name them: X 0.1 in
        // line, X 0.2 on position.
        RcTestElementPtr securing(double x)
        {
            RcTestElementPtr tree(new CTestElement(1, "securing"));
            CTestElement* segment = tree->addPattern("P")->addSegment("S");
            segment->setProperty(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1));
            segment->addAction(0.0, 0.0);
            segment->addAction(x, 0.5);
            segment->addAction(0.0, 0.5);
            return tree;
        }
        void build(const std::vector<PARI::CParameterPtr>& modes)
        {
            setUpWith(modes);
            mIn = securing(0.1);
            mOn = securing(0.2);
            mStitchManager = std::make_unique<CGivenSecuring>(&mHolder, mParts);
            mStitchManager->inLine = RcElementPtr(mIn.get());
            mStitchManager->onPosition = RcElementPtr(mOn.get());
            mSupplier = std::make_unique<CUsp2003CommandSupplier>(
                &mHolder, mStitchManager.get(), mProcessor.get(), nullptr, nullptr, mParts);
        }
        // The second command of the add-on list: the run's own step.
        double playedStep() const
        {
            const RcCommandList& list
                = static_cast<CSwcCommandSupplierStitchList*>(mSupplier->getAddOnGenerator())->getStitches();
            if (list.size() < 2)
                return -1.0;
            return (*std::next(list.begin()))->getMyX();
        }

        CSwcPartFactory mParts;
        USPI::CUniversalSewingProcessorCB mHolder;
        CRecordingUserCB mUser;
        RcTestElementPtr mIn, mOn;
        std::unique_ptr<CGivenSecuring> mStitchManager;
        std::unique_ptr<CUsp2003CommandSupplier> mSupplier;
    };

    TEST_F(CommandSupplierTest, TheFootControlsMode1TakesTheOnPositionRunTheOthersTheInLineOne)
    {
        const struct {
            PARI::PARAM_ID mode;
            std::int32_t value;
            double step;
            PARI::PARAM_ID amount;
        } table[] = {
            { PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 1, 0.1, PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_DEMAND },
            { PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 2, 0.2,
                PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_DEMAND },
            { PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, 1, 0.2,
                PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD },
            { PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, 2, 0.1,
                PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD },
            { PARI::SEW_SECURING_STITCH_MODE_ON_TC, 1, 0.1, PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_TC },
            { PARI::SEW_SECURING_STITCH_MODE_ON_TC, 2, 0.2, PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC },
        };
        for (const auto& row : table) {
            // Every amount is given; only the row's own one is 3.
            std::vector<PARI::CParameterPtr> inputs { boolParameter(PARI::SEW_FINALIZE_PATTERN, false),
                intParameter(row.mode, row.value) };
            for (const auto& other : table)
                inputs.push_back(intParameter(other.amount, other.amount == row.amount ? 3 : 9));
            build(inputs);
            mHolder.setItsIUniversalSewingProcessorUserCB(&mUser);
            USPI::RcUspDualLayeredCommandPtr k
                = CUspDualLayeredCommand::create(eSewDualLayered, 1.2, 0.4, 0.0, 0.0, 0.0, false);
            k->setBreakMode(2);
            if (row.mode == PARI::SEW_SECURING_STITCH_MODE_ON_TC)
                mSupplier->startSecuringOnThreadCutter(k);
            else
                EXPECT_TRUE(mSupplier->onParameterChanged(k, k, intParameter(row.mode, row.value)));
            EXPECT_NEAR(playedStep(), row.step, 1e-6) << row.mode << " " << row.value;
            EXPECT_EQ(mSupplier->getActiveGenerator(), mSupplier->getAddOnGenerator());
            // The run starts at K's needle X, in X and, as the sewing side
            // expects it, in Y.
            const RcCommandList& list
                = static_cast<CSwcCommandSupplierStitchList*>(mSupplier->getAddOnGenerator())->getStitches();
            ASSERT_FALSE(list.empty());
            EXPECT_DOUBLE_EQ(list.front()->getMyX(), 1.2);
            EXPECT_DOUBLE_EQ(list.front()->getMyY(), 1.2);
            // The run's own amount repeats its segment; on demand and on the
            // back kick its pattern ends with K's break mode.
            CTestElement* pattern = (row.step < 0.15 ? mIn : mOn)->child(0);
            EXPECT_EQ(pattern->child(0)
                          ->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT)
                          ->getValue(PARI::LAYER_TEMP, true)
                          ->getInt(),
                3)
                << row.mode << " " << row.value;
            const PARI::CParameterPtr breakAtEnd = pattern->getProperty(PARI::SEW_BREAK_AT_END);
            if (row.mode == PARI::SEW_SECURING_STITCH_MODE_ON_TC) {
                EXPECT_FALSE(breakAtEnd);
            } else {
                ASSERT_TRUE(breakAtEnd);
                EXPECT_EQ(breakAtEnd->getValue(PARI::LAYER_TEMP, true)->getInt(), 2);
            }
            mSupplier.reset();
            mStitchManager.reset();
        }
        // The thread cutter's run tells the sewing side it is securing.
        EXPECT_NE(
            std::count(mUser.notified.begin(), mUser.notified.end(), PARI::ZEL_INSERT_SECURING_STITCHES_ON_TC), 0);
    }

    // Parts whose regular supplier cannot be made.
    class CNoRegularParts : public CSwcPartFactory {
    public:
        ISwcRegularSupplier* createRegularSupplier(CProcessor*) override { return nullptr; }
    };

    TEST_F(CommandSupplierTest, WithoutAnActiveGeneratorTheNextCommandIsNoneWithAMasterWarning)
    {
        setUpWith({});
        CNoRegularParts parts;
        mStitchManager = std::make_unique<CGivenSecuring>(&mHolder, mParts);
        mSupplier = std::make_unique<CUsp2003CommandSupplier>(
            &mHolder, mStitchManager.get(), mProcessor.get(), nullptr, nullptr, parts);
        EXPECT_EQ(mSupplier->getActiveGenerator(), nullptr);
        EXPECT_GT(trace.assertions.size(), 0U) << "the missing generator is the program's own fault";
        USPI::RcUspDualLayeredCommandPtr previous
            = CUspDualLayeredCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, 0.0, 0.0, false);
        // Unconnected, the trace shows each line's area, level and kind.
        trace.connected = false;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(mSupplier->getNextUspDualLayeredCommand(previous));
        const std::string out = testing::internal::GetCapturedStdout();
        trace.connected = true;
        EXPECT_NE(out.find("USP/Warning/Master> CUsp2003CommandSupplier::getNextUspDualLayeredCommand()   "
                           "itsISwcCommandGenerator = 0"),
            std::string::npos)
            << out;
        trace.assertions.clear();
    }

    TEST_F(CommandSupplierTest, TieUpsAreChosenByNumberAndOtherNumbersChangeNothing)
    {
        build({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
        RcTestElementPtr tieUp = securing(0.3);
        mStitchManager->tieUp = RcElementPtr(tieUp.get());
        auto* generator = static_cast<CSwcCommandSupplierStitchList*>(mSupplier->getTieUpGenerator());
        mSupplier->selectTieUpStitches(intParameter(PARI::SEW_PATTERN_TYPE, 1));
        const std::size_t played = generator->getStitches().size();
        EXPECT_GT(played, 0u);
        mSupplier->selectTieUpStitches(intParameter(PARI::SEW_PATTERN_TYPE, 7));
        EXPECT_EQ(generator->getStitches().size(), played);
        mSupplier->selectTieUpStitches(intParameter(PARI::SEW_PATTERN_TYPE, 0));
        EXPECT_TRUE(generator->getStitches().empty());
        // Ready now with nothing to play, the tie-up does not start.
        mSupplier->startTieUpStitches(0, USPI::RcUspDualLayeredCommandPtr());
        EXPECT_NE(mSupplier->getActiveGenerator(), mSupplier->getTieUpGenerator());
        mSupplier.reset();
        mStitchManager.reset();
    }

} // namespace
} // namespace USP::test
