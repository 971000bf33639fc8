/*
 * Drives encoder-turn messages from one sender to three receivers that live on the fixture's
 * worker thread. Receivers are built, subscribed and destroyed through runOn on that thread, while
 * sends and checks come from the test body after settle() has let deliveries finish. The second
 * test checks how sending depends on the message pool's free blocks.
 */
#include "machine/miei/cmsgmieencodervaluechanged.h"

#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using MIEI::CMsgMIEEncoderValueChanged;

// Logs each turn as "code:delta/ticks", so -3 ticks of knob 2 become "2:-3/96". The mutex is
// needed because onMessage appends on the worker while the test body takes the log.
class CTurns : public CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver {
public:
    void onMessage(const CMsgMIEEncoderValueChanged& m) override
    {
        std::lock_guard lock(mMutex);
        mTaken.push_back(std::to_string(m.mEncoderCode) + ":" + std::to_string(m.mDelta) + "/"
            + std::to_string(m.mTicksPerRotation));
    }
    std::vector<std::string> take()
    {
        std::lock_guard lock(mMutex);
        // Hands the log out and leaves it empty, so the next check sees just the turns since this
        // one.
        return std::exchange(mTaken, {});
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mTaken;
};

class MieiTest : public MSBITest::WorkerFixture {
protected:
    void TearDown() override
    {
        // The receivers go on the thread that made them, before the base fixture is torn down. In
        // a test that made none, the resets do nothing.
        runOn(worker, [this] {
            knob1.reset();
            knob2.reset();
            all.reset();
        });
        CMsgMIEEncoderValueChanged::channel().clearKeptMessage();
        WorkerFixture::TearDown();
    }
    std::unique_ptr<CTurns> knob1, knob2, all;
    CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender sender;
};

TEST_F(MieiTest, SubscribersGetTheirKnobOnlyAndOtherReceiversEveryTurn)
{
    runOn(worker, [this] {
        knob1 = std::make_unique<CTurns>();
        knob2 = std::make_unique<CTurns>();
        // This one subscribes to no knob, which is what makes it receive the turns of both.
        all = std::make_unique<CTurns>();
        knob1->subscribe(1);
        knob1->subscribe(1);
        knob2->subscribe(2);
    });
    EXPECT_EQ(CMsgMIEEncoderValueChanged::getSubscriberCount(1), 1U) << "once per knob";
    sender.send(2, -3, 96);
    sender.send(1, 4, 96);
    oxf::test::settle();
    EXPECT_EQ(knob1->take(), (std::vector<std::string> { "1:4/96" }));
    EXPECT_EQ(knob2->take(), (std::vector<std::string> { "2:-3/96" }));
    EXPECT_EQ(all->take(), (std::vector<std::string> { "2:-3/96", "1:4/96" }));

    runOn(worker, [this] { knob2->unsubscribe(2); });
    EXPECT_EQ(CMsgMIEEncoderValueChanged::getSubscriberCount(2), 0U);
    sender.send(2, 1, 96);
    oxf::test::settle();
    EXPECT_TRUE(knob2->take().empty()) << "a subscriber that left its knobs gets nothing";
    runOn(worker, [this] { knob1.reset(); });
    EXPECT_EQ(CMsgMIEEncoderValueChanged::getSubscriberCount(1), 0U) << "a destroyed receiver leaves its knobs";
}

TEST_F(MieiTest, ATurnIsDroppedWithFewerThanThreeFreeBlocks)
{
    std::vector<void*> taken;
    auto* pool = CMsgMIEEncoderValueChanged::getPool();
    // Stops with two blocks free, one short of what a send needs; releasing one block below makes
    // it three and the same send succeeds.
    while (pool->getFreeCount() > 2)
        taken.push_back(pool->allocateIfFree());
    EXPECT_EQ(sender.send(1, 1, 96), 0U);
    pool->release(taken.back());
    taken.pop_back();
    EXPECT_NE(sender.send(1, 1, 96), 0U);
    oxf::test::settle();
    for (void* block : taken)
        pool->release(block);
}

} // namespace
