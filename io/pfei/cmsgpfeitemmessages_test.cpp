/*
 * Tests who receives the item messages: subscribers by item id, receivers that fold values,
 * listeners to a whole class and filtered announcement receivers. The receivers are created and
 * destroyed on the fixture's worker, while the test's own thread sends. Their handlers append
 * lines to one log, which take hands over once the threads have settled. Tests that need a busy
 * worker block it with a spinning task and release it after sending.
 */
#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "io/pfei/cmsgpfeiteminitialized.h"
#include "io/pfei/cmsgpfeitemvaluechanged.h"
#include "io/pfei/cmsgpfesaveitemvalues.h"
#include "io/pfei/pfeiregistration.h"
#include "messaging/testing/msbitestsupport.h"
#include "messaging/msgi/imsgfactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace PFEI {
namespace {

    // Has no lock of its own: handlers write it on the worker, so the test reads it only through
    // take, after settling.
    std::vector<std::string> gLog;

    class CInputSide : public CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver,
                       public CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver {
    public:
        explicit CInputSide(std::string name)
            : mName(std::move(name))
        {
        }
        void onChangeItemValue(const std::string& itemId, double value) override
        {
            // The cast to int keeps the lines short, "Foot=5" instead of "5.000000", so the tests
            // send whole numbers.
            gLog.push_back(mName + " " + itemId + "=" + std::to_string(static_cast<int>(value)));
        }
        void onMessage(const CMsgPFESaveItemValues&) override { gLog.push_back(mName + " save"); }

    private:
        std::string mName;
    };

    // Logs both values and announcements. For announcements it overrides the unpacked handler,
    // since the base's onMessage is final and leads there through onInitialized.
    class CModel : public CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                   public CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
    public:
        explicit CModel(std::string name)
            : mName(std::move(name))
        {
        }
        void onMessage(const CMsgPFEItemValueChanged& message) override
        {
            gLog.push_back(mName + " " + message.mItemId + "=" + std::to_string(static_cast<int>(message.mValue)));
        }
        void onItemInitialized(
            const std::string& itemId, std::uint32_t, bool output, const std::string&, double, double) override
        {
            gLog.push_back(mName + " init " + itemId + (output ? " out" : " in"));
        }

    private:
        std::string mName;
    };

    // With folds set, values that arrive while an earlier one still waits are taken as one;
    // without it, each value comes through.
    class CLatestModel : public CLatestItemValueReceiver {
    public:
        CLatestModel(std::string name, bool folds)
            : CLatestItemValueReceiver(folds)
            , mName(std::move(name))
        {
        }
        void onLatestValue(double value) override
        {
            gLog.push_back(mName + "=" + std::to_string(static_cast<int>(value)));
        }

    private:
        std::string mName;
    };

    class CQueuedModel : public CLatestItemValueReceiver {
    public:
        CQueuedModel(std::string name, CItemValueQueue& queue)
            : CLatestItemValueReceiver(queue)
            , mName(std::move(name))
        {
            // Subscribes for the item named like the receiver. It uses mName because name has been
            // moved from, and it makes the constructor one to run on the worker.
            subscribeItemValueChanged(this, mName, true);
        }
        void onLatestValue(double value) override
        {
            gLog.push_back(mName + "=" + std::to_string(static_cast<int>(value)));
        }

    private:
        std::string mName;
    };

    class ItemMessagesTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            // The log is global and would otherwise carry lines over from an earlier test.
            gLog.clear();
        }
        void TearDown() override
        {
            // The receivers go on the thread they were created on, and before the base's TearDown,
            // as runOn still uses the worker.
            runOn(worker, [this] {
                mInputs.clear();
                mModels.clear();
            });
            WorkerFixture::TearDown();
        }
        std::vector<std::string> take()
        {
            oxf::test::settle();
            // Leaves the log empty, so the next expectation sees only what came after this call.
            return std::exchange(gLog, {});
        }

        std::vector<std::unique_ptr<CInputSide>> mInputs;
        std::vector<std::unique_ptr<CModel>> mModels;
    };

    TEST_F(ItemMessagesTest, ChangeAndValueMessagesReachOnlyTheSubscribersOfTheirItem)
    {
        runOn(worker, [this] {
            mInputs.push_back(std::make_unique<CInputSide>("a"));
            mModels.push_back(std::make_unique<CModel>("m1"));
            mModels.push_back(std::make_unique<CModel>("m2"));
            subscribeChangeItemValue(mInputs[0].get(), "Foot", true);
            subscribeItemValueChanged(mModels[0].get(), "Led", true);
            // The same subscription a second time must have no effect: below, m1 logs the value
            // once and the count is 2, not 3.
            subscribeItemValueChanged(mModels[0].get(), "Led", true);
            subscribeItemValueChanged(mModels[1].get(), "Led", true);
        });
        CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
        CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender item;
        // Starts as true so that the expected false can only come from the send.
        bool delivered = true;
        panel.sendMessage(CMsgPFEChangeItemValue::create(true, std::string("Knee"), 3.0), nullptr, &delivered);
        EXPECT_FALSE(delivered) << "no input item subscribed for it";
        panel.send(std::string("Foot"), 5.0);
        item.send(std::string("Led"), 1.0);
        EXPECT_EQ(take(), (std::vector<std::string> { "a Foot=5", "m1 Led=1", "m2 Led=1" }));
        EXPECT_EQ(CMsgPFEItemValueChanged::getSubscriberCount("Led"), 2u);

        // The two ways to leave: m1 unsubscribes, m2 is destroyed while still subscribed. Both
        // must bring the count down, from 2 to 0.
        runOn(worker, [this] {
            subscribeItemValueChanged(mModels[0].get(), "Led", false);
            mModels.pop_back();
        });
        item.send(std::string("Led"), 0.0);
        EXPECT_TRUE(take().empty()) << "one unsubscribed, the other gone";
        EXPECT_EQ(CMsgPFEItemValueChanged::getSubscriberCount("Led"), 0u);
    }

    TEST_F(ItemMessagesTest, ALatestValueReceiverTakesABurstAsOneValueWhileItsThreadIsBusy)
    {
        std::vector<std::unique_ptr<CLatestModel>> models;
        runOn(worker, [&] {
            models.push_back(std::make_unique<CLatestModel>("latest", true));
            models.push_back(std::make_unique<CLatestModel>("every", false));
            for (auto& model : models)
                subscribeItemValueChanged(model.get(), "Stepper", true);
        });
        // More values than the thread's queue holds, sent while it is busy.
        std::atomic<bool> held { true };
        // Keeps the worker spinning until held is false, so that all 40 values pile up. The task
        // refers to a local variable and must end before the test returns; take waits for that.
        worker.runner->post([&held] {
            while (held.load())
                std::this_thread::yield();
        });
        CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender stepper;
        for (int step = 1; step <= 40; ++step)
            stepper.send(std::string("Stepper"), static_cast<double>(step));
        held.store(false);
        std::vector<std::string> seen = take();
        const auto latest
            = std::count_if(seen.begin(), seen.end(), [](const std::string& l) { return l.rfind("latest=", 0) == 0; });
        EXPECT_EQ(latest, 1);
        EXPECT_NE(std::find(seen.begin(), seen.end(), "latest=40"), seen.end());
        // 40 lines from "every" and one from "latest".
        EXPECT_EQ(seen.size(), 41u) << "every value reaches the receiver that does not fold";
        EXPECT_EQ(seen.back(), "every=40");

        // Once taken, the next value goes on its way again.
        stepper.send(std::string("Stepper"), 41.0);
        EXPECT_EQ(take(), (std::vector<std::string> { "latest=41", "every=41" }));
        // These receivers are local to the test, so TearDown does not clear them; they still have
        // to go on the worker.
        runOn(worker, [&] { models.clear(); });
    }

    TEST_F(ItemMessagesTest, ReceiversSharingAQueueTakeTheirValuesInTurnFoldingOnlyARunOfOneItem)
    {
        std::unique_ptr<CItemValueQueue> queue;
        std::vector<std::unique_ptr<CQueuedModel>> models;
        runOn(worker, [&] {
            // The receivers refer to the queue, so it is created before them and, at the end,
            // destroyed after them.
            queue = std::make_unique<CItemValueQueue>();
            for (const char* name : { "A", "B", "C" })
                models.push_back(std::make_unique<CQueuedModel>(name, *queue));
        });
        std::atomic<bool> held { true };
        // Blocks the worker again for each part of the test. The flag is set before the task is
        // posted, or the task could see the old false and end at once.
        const auto hold = [&] {
            held.store(true);
            worker.runner->post([&held] {
                while (held.load())
                    std::this_thread::yield();
            });
        };
        CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender item;
        const auto send
            = [&](const char* name, int value) { item.send(std::string(name), static_cast<double>(value)); };

        // Far more values than the thread's queue holds, as one message.
        hold();
        for (int step = 1; step <= 150; ++step)
            send("A", step);
        send("B", 1);
        send("B", 2);
        send("A", 151);
        send("C", 1);
        send("B", 3);
        held.store(false);
        // 155 values become five lines. A's 1 to 150 are one run and B's 1 and 2 another; A's 151
        // is not folded into A=150 because B's values came between, and the same holds for B=3
        // after C.
        EXPECT_EQ(take(), (std::vector<std::string> { "A=150", "B=2", "A=151", "C=1", "B=3" }));

        // A receiver that goes while its message is on its way takes its
        // values along; the others' come with the next value.
        hold();
        // Runs as soon as the worker is released and destroys B, whose value 4 is the first in the
        // queue.
        worker.runner->post([&] { models[1].reset(); });
        send("B", 4);
        send("A", 152);
        held.store(false);
        // A=152 is still queued at this point; C's value brings it along, ahead of C=2, so the
        // order of sending is kept.
        EXPECT_TRUE(take().empty());
        send("C", 2);
        EXPECT_EQ(take(), (std::vector<std::string> { "A=152", "C=2" }));
        runOn(worker, [&] {
            models.clear();
            queue.reset();
        });
    }

    TEST_F(ItemMessagesTest, AReceiverOfTheWholeClassGetsEveryItemsValuesUntilItLeaves)
    {
        // As a PC's copy of the class listens: to the class, through its prototype.
        registerMessages();
        // Created only to call listenToClass on it; it is not sent, and the test destroys it at
        // the end.
        MSGI::IMessage* prototype = MSGI::IMsgFactory::getInstance().createMessage("CMsgPFEItemValueChanged");
        ASSERT_NE(prototype, nullptr);
        std::unique_ptr<CLatestModel> latest;
        runOn(worker, [&] {
            mModels.push_back(std::make_unique<CModel>("led"));
            mModels.push_back(std::make_unique<CModel>("pc"));
            latest = std::make_unique<CLatestModel>("latest", true);
            subscribeItemValueChanged(mModels[0].get(), "Led", true);
            subscribeItemValueChanged(latest.get(), "Stepper", true);
            // CModel is a receiver of two message classes; the cast picks the base meant here.
            prototype->listenToClass(static_cast<CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver&>(*mModels[1]), true);
        });
        CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender item;
        item.send(std::string("Led"), 1.0);
        item.send(std::string("Stepper"), 2.0);
        item.send(std::string("Stepper"), 3.0);
        std::vector<std::string> seen = take();
        // Looks for single lines instead of comparing the whole log, because "latest=2" may or may
        // not appear: it depends on whether the worker takes the 2 before the 3 is sent. Only
        // latest=3 is certain.
        for (const char* line : { "led Led=1", "pc Led=1", "pc Stepper=2", "pc Stepper=3" })
            EXPECT_NE(std::find(seen.begin(), seen.end(), line), seen.end()) << line;
        EXPECT_NE(std::find(seen.begin(), seen.end(), "latest=3"), seen.end());
        // An item first subscribed after the class's listener came reaches it too.
        runOn(worker, [&] { subscribeItemValueChanged(mModels[0].get(), "LateItem", true); });
        item.send(std::string("LateItem"), 5.0);
        seen = take();
        for (const char* line : { "led LateItem=5", "pc LateItem=5" })
            EXPECT_NE(std::find(seen.begin(), seen.end(), line), seen.end()) << line;

        runOn(worker, [&] { prototype->listenToClass(static_cast<CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver&>(*mModels[1]), false); });
        item.send(std::string("Led"), 0.0);
        item.send(std::string("Stepper"), 4.0);
        item.send(std::string("LateItem"), 6.0);
        // The whole log is compared, which shows that no "pc" line is left while the subscribers
        // by item still get their values.
        EXPECT_EQ(take(), (std::vector<std::string> { "led Led=0", "latest=4", "led LateItem=6" }));
        // Counts the one receiver subscribed for the item; the listener to the class has left
        // nothing behind.
        EXPECT_EQ(CMsgPFEItemValueChanged::getSubscriberCount("Stepper"), 1u);
        prototype->destroy();
        runOn(worker, [&] { latest.reset(); });
    }

    TEST_F(ItemMessagesTest, AFilteredAnnouncementReceiverSeesOnlyItsItem)
    {
        runOn(worker, [this] {
            mModels.push_back(std::make_unique<CModel>("all"));
            mModels.push_back(std::make_unique<CModel>("led"));
            // Set on the worker before anything is sent, so no announcement slips past the filter.
            mModels[1]->setItemIdFilter("Led");
        });
        CMsgPFEItemInitialized::CMsgPFEItemInitializedSender item;
        // The arguments follow the order of attributes(): the third is the output flag, which the
        // log shows as "in" or "out".
        item.send(std::string("Foot"), 1u, false, std::string(), 0.0, 0.0, 0.0, 0.0, std::string());
        item.send(std::string("Led"), 0u, true, std::string("LED"), 1.0, 1.0, 0.0, 1.0, std::string("%"));
        // The unfiltered receiver gets both announcements, the filtered one only the second, after
        // "all", which was created first.
        EXPECT_EQ(take(), (std::vector<std::string> { "all init Foot in", "all init Led out", "led init Led out" }));
    }

    TEST_F(ItemMessagesTest, SaveReachesEveryReceiverAndTheFactoryKnowsTheFourClasses)
    {
        registerMessages();
        runOn(worker, [this] {
            mInputs.push_back(std::make_unique<CInputSide>("a"));
            mInputs.push_back(std::make_unique<CInputSide>("b"));
        });
        // Created by class name and then published. The test does not destroy this message after
        // handing it to the channel, unlike the ones below, which are never published.
        MSGI::IMessage* save = MSGI::IMsgFactory::getInstance().createMessage("CMsgPFESaveItemValues");
        ASSERT_NE(save, nullptr);
        CMsgPFESaveItemValues::channel().publish(save);
        EXPECT_EQ(take(), (std::vector<std::string> { "a save", "b save" }));
        // With the save message above, these make up the four classes that registerMessages must
        // have made known to the factory.
        for (const char* name : { "CMsgPFEChangeItemValue", "CMsgPFEItemValueChanged", "CMsgPFEItemInitialized" }) {
            MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name);
            ASSERT_NE(message, nullptr) << name;
            EXPECT_STREQ(message->getClassName(), name);
            message->destroy();
        }
    }

} // namespace
} // namespace PFEI
