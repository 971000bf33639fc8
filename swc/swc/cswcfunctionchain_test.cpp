#include "swc/swc/cswcfunctionchain.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cinoperation.h"
#include "swc/swc/cswcfunctionchaincontroller.h"
#include "swc/swc/swcoperations_gen.h"
#include "swc/testing/coperationstest.h"

#include <gtest/gtest.h>

#include <mutex>

namespace SWC::test {
namespace {

    using Texts = std::vector<std::string>;

    // Keeps the mode changes and LED switches that reach it.
    class CChainWatcher : public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
                          public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver {
    public:
        // Kept as "mode", run mode, sub mode: cutting alone in run mode 0 reads "mode 0 178".
        void onMessage(const MACI::CMsgMACChangeSystemMode& message) override
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mSeen.push_back("mode " + std::to_string(message.mRunMode) + " " + std::to_string(message.mSubMode));
        }
        void onMessage(const KICI::CMsgKICActivateLED& message) override
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mSeen.push_back("led " + std::to_string(message.mLEDID) + (message.mActivate ? " on" : " off"));
        }
        // Returns the records and leaves the list empty, so two readings in a row never show the
        // same entry. The result is built while the lock is still held.
        Texts take()
        {
            std::lock_guard<std::mutex> lock(mMutex);
            return std::exchange(mSeen, {});
        }

    private:
        std::mutex mMutex;
        Texts mSeen;
    };

    class FunctionChains : public COperationsTest {
    protected:
        // The remembered system mode is reset and the sewing mode answer given before the base
        // sets up, so both already hold when the chains come to life. What the start-up itself
        // produced is then read and thrown away, since tests compare whole lists.
        void SetUp() override
        {
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            controller.answers["isInSewingMode"] = true;
            COperationsTest::SetUp();
            settleOn();
            watcher->take();
            controller.take();
            atEndToo([this] { onOwner([this] { watcher.reset(); }); });
        }
        // The watcher sees the chains' first mode requests too.
        void beforeTable() override { watcher = std::make_unique<CChainWatcher>(); }
        void atEndToo(std::function<void()> first)
        {
            atEnd([this, first] {
                onOwner([this] { dropTable(); });
                first();
                controller.published.clear();
                processor.mValues.clear();
                processor.mControlLinks.clear();
            });
        }
        // The empty job queues up behind events already posted to the owner thread. Without it a
        // test could read isIdle or isWorking before the chain has handled its event.
        void settleOn()
        {
            onOwner([] {});
        }
        static std::int32_t currentRunMode()
        {
            std::int32_t run = 0;
            std::int32_t sub = 0;
            MACI::CMsgMACSystemModeChanged::getLastSystemMode(run, sub);
            return run;
        }
        CSwcFunctionChainSecuring& securing() const { return *chains->getSecuring(); }
        CSwcFunctionChainFootControllerBackKick& backKick() const { return *chains->getBackKick(); }

        std::unique_ptr<CChainWatcher> watcher;
    };

    // The four combinations give 179, 178, 181 and no request at all. The controller's calls are
    // not read inside the loop, so the count of 4 at the end is one return to idle for each round,
    // including the round that requests nothing.
    TEST_F(FunctionChains, TheMachinePartCutsRaisesBothOrNothingInTheCurrentRunMode)
    {
        struct Case {
            bool cut;
            bool raise;
            Texts seen;
        };
        const std::string mode = "mode " + std::to_string(currentRunMode()) + " ";
        for (const Case& c : { Case { true, true, { mode + "179" } }, Case { true, false, { mode + "178" } },
                 Case { false, true, { mode + "181" } }, Case { false, false, {} } }) {
            SCOPED_TRACE(std::to_string(c.cut) + std::to_string(c.raise));
            // Both settings are published in every round, because a false has to replace the true
            // of an earlier round.
            publish(boolParameter(PARI::SEW_THREAD_CUTTER_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE, c.cut));
            publish(boolParameter(PARI::SEW_PRESSER_FOOT_RAISING_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE, c.raise));
            // Mode 0 (nothing published): the machine part runs at once.
            onOwner([&] { backKick().receiveEvSwcStartFunctionChainFootControllerBackKick(2); });
            settleOn();
            EXPECT_EQ(watcher->take(), c.seen);
            EXPECT_TRUE(backKick().isIdle());
            EXPECT_FALSE(backKick().isWorking());
        }
        const Texts calls = controller.take();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "observeVSRInsertSecuringStitches 0"), 4)
            << "idle is left and entered again";
    }

    // The result of resetFunctionChains tells whether an input of the table was released: false
    // without a table, true once the table is set, false again on the repeat. The chain's own
    // cancellation shows after settling, not in that result.
    TEST_F(FunctionChains, ResettingCancelsBothAndReleasesTheSecuringInputOfTheTable)
    {
        onOwner([&] { EXPECT_FALSE(chains->resetFunctionChains()) << "no table yet"; });
        onOwner([&] {
            securing().receiveEvSWCPrimeFunctionChain(2, true);
            chains->setOperations(operations.get());
        });
        settleOn();
        EXPECT_TRUE(securing().isTriggerPending());
        onOwner([&] { EXPECT_TRUE(chains->resetFunctionChains()); });
        settleOn();
        EXPECT_TRUE(securing().isIdle());
        // Released once; a second reset finds nothing to release.
        onOwner([&] { EXPECT_FALSE(chains->resetFunctionChains()); });
        settleOn();
    }

    // The LED number comes with the prime. Unprimed, the chain still has its initial 0, hence "led
    // 0 off"; after a prime with 2, the cancel switches off 2. The second half also shows that a
    // refused start does not block a later prime.
    TEST_F(FunctionChains, AStartWithoutAPrimeIsRefusedAndEndsIdleWithTheLedOff)
    {
        onOwner([&] { securing().receiveEvSwcStartFunctionChainSecuring(-1); });
        settleOn();
        EXPECT_TRUE(traced("couldn't handle StartFunctionChainSecuring  ===> "));
        EXPECT_TRUE(securing().isIdle());
        EXPECT_EQ(watcher->take(), (Texts { "led 0 off" }));

        onOwner([&] { securing().receiveEvSWCPrimeFunctionChain(2, true); });
        settleOn();
        EXPECT_TRUE(securing().isTriggerPending());
        onOwner([&] { securing().receiveEvSwcCancelFunctionChainSecuring(); });
        settleOn();
        EXPECT_TRUE(securing().isIdle());
        EXPECT_EQ(watcher->take(), (Texts { "led 2 on", "led 2 off" }));
    }

    // Follows a whole run: prime and start, the sewing part finished, the stop position, the
    // machine stopped. The cut is requested at the end of this sequence, followed by the LED going
    // off.
    TEST_F(FunctionChains, ASecuringRunSewsTheSecuringThenStopsCutsAndRestores)
    {
        // The link starts as false, the opposite of what the chain hands over while it works, so
        // the restored value can be told from the chain's own.
        processor.mControlLinks[PARI::SEW_INSERT_SECURING_STITCHES]
            = boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, false);
        controller.answers["overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd"] = true;
        PARI::CRwParamSet data;
        data.addParameter(boolParameter(PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE, true));
        data.addParameter(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SECURING_STITCH_MODE, new PARI::CVariant(5))));
        controller.take();
        // Prime has to be posted ahead of start, as a start without it is refused. The settings
        // are in place before both.
        onOwner([&] {
            securing().setSecuringParameterSet(data);
            securing().receiveEvSWCPrimeFunctionChain(2, true);
            securing().receiveEvSwcStartFunctionChainSecuring(-1);
        });
        settleOn();
        EXPECT_TRUE(securing().isWorking());
        const Texts opened = controller.take();
        // The mode is expected ahead of the cutter setting although the set was filled the other
        // way round.
        const std::string override = "overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd "
            + std::to_string(PARI::SEW_SECURING_STITCH_MODE) + "=5 "
            + std::to_string(PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE) + "=true";
        EXPECT_NE(std::find(opened.begin(), opened.end(), override), opened.end()) << "the chain's own settings";
        EXPECT_EQ(handed(), (Texts { "56=true", "499=true" }));
        // The stop position is reported twice on purpose: the repeat must not bring a second
        // machine part, so the watcher may show a single mode entry.
        onOwner([&] {
            securing().receiveEvSwcFunctionChainSecuringSWCPartFinished();
            chains->receiveStopPositionReached();
            chains->receiveStopPositionReached();
        });
        settleOn();
        onOwner([&] { chains->receiveMachineStopped(); });
        settleOn();
        EXPECT_TRUE(securing().isIdle());
        // 178 is cutting without raising, since the settings given to the chain switch on the
        // cutter and say nothing of the presser foot.
        EXPECT_EQ(
            watcher->take(), (Texts { "led 2 on", "mode " + std::to_string(currentRunMode()) + " 178", "led 2 off" }));
        // Unlike the controller's take, handed() keeps earlier entries: the first two are those
        // already compared above, and the restoration adds the third.
        EXPECT_EQ(handed(), (Texts { "56=true", "499=true", "56=false" })) << "the pattern's own value comes back";
    }

    // An argument of 0 or more would name the start pattern; -1 falls back on the processor's
    // current one, and if that is -1 too, on 0. So argument 3 with current 1 rewinds to 3, and -1
    // with current 2 rewinds to 2. In combination mode neither a rewind nor a forced trigger
    // follows, even with an explicit 3.
    TEST_F(FunctionChains, AfterTheMachinePartOnlySingleModeMovesTheProcessorToTheStartPattern)
    {
        struct Case {
            bool combination;
            std::int32_t argument;
            std::int32_t current;
            Texts rewinds;
        };
        for (const Case& c : { Case { false, 3, 1, { "rewind 3" } }, Case { false, -1, 2, { "rewind 2" } },
                 Case { false, -1, -1, { "rewind 0" } }, Case { true, -1, 2, {} }, Case { true, 3, 1, {} } }) {
            SCOPED_TRACE(std::to_string(c.combination) + " " + std::to_string(c.argument));
            controller.answers["isCombinationMode"] = c.combination;
            processor.mPattern = c.current;
            // Both results are thrown away, so the comparison below covers this round's run.
            processor.rewinds();
            controller.take();
            onOwner([&] {
                securing().receiveEvSWCPrimeFunctionChain(2, true);
                securing().receiveEvSwcStartFunctionChainSecuring(c.argument);
            });
            onOwner([&] { securing().receiveEvSwcFunctionChainSecuringSWCPartFinished(); });
            onOwner([&] { chains->receiveStopPositionReached(); });
            onOwner([&] { chains->receiveMachineStopped(); });
            settleOn();
            EXPECT_TRUE(securing().isIdle());
            EXPECT_EQ(processor.rewinds(), c.rewinds);
            const Texts calls = controller.take();
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "doForceProcessTrigger"), c.combination ? 0 : 1);
            // Asserted, not just expected, because back() on an empty vector is undefined.
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.back(), "doUpdateCurrentStitch -1 1");
        }
    }

    // This chain does not save and restore as the securing chain does: it writes the fixed
    // kRestoreValue and kRestorePattern. Link true and pattern 2 are chosen to differ from these,
    // so a chain that put back the saved state would hand over true at position 2 and fail here.
    TEST_F(FunctionChains, ABackKickPutsTheSecuringSettingBackOffWithoutAPosition)
    {
        processor.mControlLinks[PARI::SEW_INSERT_SECURING_STITCHES]
            = boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true);
        processor.mPattern = 2;
        // With this mode published the chain waits for the stop position and the stopped machine.
        // With nothing published, as in the machine part test, it finishes at once.
        publish(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, new PARI::CVariant(4))));
        onOwner([&] { backKick().receiveEvSwcStartFunctionChainFootControllerBackKick(2); });
        settleOn();
        EXPECT_TRUE(backKick().isWorking());
        onOwner([&] { chains->receiveStopPositionReached(); });
        settleOn();
        onOwner([&] { chains->receiveMachineStopped(); });
        settleOn();
        EXPECT_TRUE(backKick().isIdle());
        EXPECT_EQ(handed(), (Texts { "56=false" }));
        EXPECT_EQ(processor.mPositions, (std::vector<std::int32_t> { -1 }));
    }

    // A cancel after a mere prime already runs the restoration, so no start is needed. The changed
    // parameter is announced once if the current pattern has the property, and not at all
    // otherwise.
    TEST_F(FunctionChains, TheSecuringRestorationPublishesOnlyWhereThePatternCarriesTheSetting)
    {
        processor.mControlLinks[PARI::SEW_INSERT_SECURING_STITCHES]
            = boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, false);
        processor.mPattern = 1;
        const std::string published = "addChangedParameter " + std::to_string(PARI::SEW_INSERT_SECURING_STITCHES);
        for (const bool carried : { false, true }) {
            SCOPED_TRACE(carried);
            processor.mProperties.clear();
            if (carried)
                processor.mProperties[PARI::SEW_INSERT_SECURING_STITCHES]
                    = boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, false);
            onOwner([&] { securing().receiveEvSWCPrimeFunctionChain(2, true); });
            settleOn();
            // Drops the calls made by the prime, leaving those of the cancel to be counted.
            controller.take();
            onOwner([&] { securing().receiveEvSwcCancelFunctionChainSecuring(); });
            settleOn();
            EXPECT_TRUE(securing().isIdle());
            const Texts calls = controller.take();
            EXPECT_EQ(std::count(calls.begin(), calls.end(), published), carried ? 1 : 0);
        }
        // The fixture's end step empties mValues and mControlLinks but not mProperties, so the
        // test does it here.
        processor.mProperties.clear();
    }

    // The securing and tie-up inputs of the operation table over the chains.
    class SecuringInputs : public FunctionChains {
    protected:
        CInOperation& in(generated::ESwcOperation which) const { return *operations->getInOperation(which); }
        static PARI::CParameterPtr intParameter(PARI::PARAM_ID id, std::int32_t value)
        {
            return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
        }
    };

    // Even a request with the value false starts the chain while the main drive runs, and the
    // value published last is true in both rounds. The cancel brings the chain out of its run
    // before the next round.
    TEST_F(SecuringInputs, ARequestWhileRunningGoesThroughTheChainWhateverItsValue)
    {
        controller.answers["isMainDriveRunning"] = true;
        for (const bool value : { false, true }) {
            onOwner([&] {
                in(generated::ESwcOperation::InOpInsertSecuringStitchesInSingleMode)
                    .onParameterChanged(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, value));
            });
            settleOn();
            EXPECT_TRUE(securing().isWorking()) << value;
            EXPECT_EQ(controller.lastPublished(PARI::SEW_INSERT_SECURING_STITCHES), "true");
            onOwner([&] { securing().receiveEvSwcCancelFunctionChainSecuring(); });
            settleOn();
        }
    }

    // With the drive not reported as running, the mark decides: a marked position calls
    // insertSecuringStitches directly and leaves the chain alone, an unmarked one starts the
    // chain.
    TEST_F(SecuringInputs, AMarkedPositionWhileStoppedSecuresAtOnce)
    {
        processor.mPositionMarked = true;
        onOwner([&] {
            in(generated::ESwcOperation::InOpInsertSecuringStitchesInSingleMode)
                .onParameterChanged(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
        });
        settleOn();
        EXPECT_FALSE(securing().isWorking());
        const Texts calls = controller.take();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "insertSecuringStitches 0 0 0"), calls.end());

        processor.mPositionMarked = false;
        onOwner([&] {
            in(generated::ESwcOperation::InOpInsertSecuringStitchesInSingleMode)
                .onParameterChanged(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
        });
        settleOn();
        EXPECT_TRUE(securing().isWorking()) << "an unmarked position goes through the chain";
        onOwner([&] { securing().receiveEvSwcCancelFunctionChainSecuring(); });
        settleOn();
    }

    // The first press starts the chain, the second finds it working. Comparing the complete list
    // of calls proves that the second press does not start anything besides the reset.
    TEST_F(SecuringInputs, TheSecuringKeyDuringARunOnlyResetsTheChains)
    {
        onOwner([&] { in(generated::ESwcOperation::InOpFunctionChainSecuring).execute(); });
        settleOn();
        EXPECT_TRUE(securing().isWorking());
        controller.take();
        onOwner([&] { in(generated::ESwcOperation::InOpFunctionChainSecuring).execute(); });
        EXPECT_EQ(controller.take(), (Texts { "resetFunctionChains" }));
    }

    // With the start/stop setting at 1 the key reaches the controller with no call at all; at 0,
    // and no backward mode published, it toggles the needle.
    TEST_F(SecuringInputs, TheBackKickKeyFollowsTheBackwardMode)
    {
        CInOperation& kick = in(generated::ESwcOperation::InOpFunctionChainFootControllerBackKick);
        publish(intParameter(PARI::MSS_START_STOP_WITH_FC, 1));
        onOwner([&] { kick.execute(); });
        EXPECT_EQ(controller.take(), Texts {});
        publish(intParameter(PARI::MSS_START_STOP_WITH_FC, 0));
        onOwner([&] { kick.execute(); });
        EXPECT_EQ(controller.take(), (Texts { "doReleaseNeedleToggle" })) << "no backward mode: the needle toggles";
    }

    // The empty list shows that the controller is bypassed while the value 3 still arrives at the
    // processor.
    TEST_F(SecuringInputs, TieUpStitchesDisabledReachOnlyTheProcessor)
    {
        publish(boolParameter(PARI::ZEL_TIE_UP_STITCHES_ENABLED, false));
        onOwner([&] {
            in(generated::ESwcOperation::InOpInsertTieUpStitches)
                .onParameterChanged(intParameter(PARI::ZEL_TIE_UP_STITCHES, 3));
        });
        EXPECT_EQ(controller.take(), Texts {});
        EXPECT_EQ(handed(), (Texts { "394=3" }));
    }

    // Reception is switched on so that the published value reaches the operation by itself, where
    // other tests call onParameterChanged. If the operation reacted to its own notice, the release
    // would be counted more than once; settling first gives such a second round time to show.
    TEST_F(SecuringInputs, TheTieUpNoticeTheOperationPublishesDoesNotTriggerItAgain)
    {
        onOwner([&] { operations->enableParameterReception(true); });
        publish(intParameter(PARI::SEW_TIE_UP_STITCHES, 2));
        settleOn();
        const Texts calls = controller.take();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "releaseConfiguredTieUpStitches 0"), 1);
        EXPECT_EQ(handed(), (Texts { "381=2" }));
        onOwner([&] { operations->enableParameterReception(false); });
    }

} // namespace
} // namespace SWC::test
