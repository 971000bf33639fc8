/*
 * Runs the real manager on the fixture's thread, feeds it panel messages and reads the resulting
 * encoder turns from a log. Manager, knobs and log receiver are made and destroyed on that thread;
 * the test body waits with settle() before it looks at the log.
 */
#include "machine/mies/cmanualincrementencodermgr.h"

#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "machine/miei/imanualincrementencoder.h"
#include "frame/thm/cthreadmgr.h"
#include "machine/testing/cmachinefixture.h"
#include "ui/uicsim/cmsguicsimencodervaluechanged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ::testing::ElementsAre;
using MIEI::CMsgMIEEncoderValueChanged;

using CTurnLog = MachineTest::CReceiverLog<CMsgMIEEncoderValueChanged::Receiver, CMsgMIEEncoderValueChanged>;

class ManualIncrementEncoderTest : public MachineTest::CMachineFixture {
protected:
    ManualIncrementEncoderTest()
        : CMachineFixture("MIE")
    {
    }
    void SetUp() override
    {
        CMachineFixture::SetUp();
        // Creating the knobs here ties their panel receivers to the fixture's thread. The log
        // receiver is ready before a test sends its first turn.
        onThread([this] {
            mManager = std::make_unique<MIES::CManualIncrementEncoderMGR>();
            THM::registerThreadOwner(mManager.get());
            mManager->doCreateSubSystem();
            // Formats a turn as "code delta/ticks", for example "2 -3/96".
            mTurns = std::make_unique<CTurnLog>(mLog, [](const CMsgMIEEncoderValueChanged& m) {
                return std::to_string(m.mEncoderCode) + " " + std::to_string(m.mDelta) + "/"
                    + std::to_string(m.mTicksPerRotation);
            });
        });
    }
    void TearDown() override
    {
        // The receiver goes first, then the manager, whose destructor clears its knobs and its
        // registered instance, all on the thread they were built on.
        onThread([this] {
            mTurns.reset();
            mManager.reset();
        });
        CMsgMIEEncoderValueChanged::channel().clearKeptMessage();
        CMachineFixture::TearDown();
    }

    std::unique_ptr<MIES::CManualIncrementEncoderMGR> mManager;
    std::unique_ptr<CTurnLog> mTurns;
};

TEST_F(ManualIncrementEncoderTest, EachKnobForwardsOnlyItsOwnTurns)
{
    UICSim::CMsgUICSimEncoderValueChanged::Sender panel;
    panel.send(std::uint16_t { 2 }, -3);
    // No knob has code 7, so this turn must leave no entry between the other two.
    panel.send(std::uint16_t { 7 }, 5);
    panel.send(std::uint16_t { 1 }, 4);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("2 -3/96", "1 4/96"));
}

TEST_F(ManualIncrementEncoderTest, AKnobIsFoundByTheLowSixteenBitsOfItsCode)
{
    ASSERT_NE(mManager->getEncoder(2), nullptr);
    EXPECT_EQ(mManager->getEncoder(2)->getEncoderCode(), 2);
    // Compares pointers: both codes have the low half 1 and must yield the same object, not merely
    // an equal one.
    EXPECT_EQ(mManager->getEncoder(0x10001U), mManager->getEncoder(1));
    EXPECT_EQ(mManager->getEncoder(3), nullptr);
    // Termination destroys the knobs but leaves the manager alive, so a lookup afterwards finds
    // nothing and returns null.
    onThread([this] { mManager->doTerminate(); });
    EXPECT_EQ(mManager->getEncoder(1), nullptr);
}

} // namespace
