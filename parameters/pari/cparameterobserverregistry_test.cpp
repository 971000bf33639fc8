/*
 * A registry that lives on the worker thread is filled with two observers writing to one shared
 * log, and the tests compare that log with the expected calls and their order. Registry calls go
 * through onOwner, while messages are sent from the test thread and reach the observers through
 * the bridges. Receiver counts per id show whether a bridge is subscribed.
 */
#include "parameters/pari/cparameterobserverregistry.h"

#include "parameters/pari/iparamobserver.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PARI::test {
namespace {

    // Writes "<name> <id>=<value>" or "<name> +<id>=<value>" into a shared log.
    class CObserver : public IParamObserver {
    public:
        CObserver(std::string name, std::vector<std::string>& log)
            : mName(std::move(name))
            , mLog(log)
        {
        }
        void onParameterChanged(CParameterPtr parameter) override
        {
            mLog.push_back(mName + " " + std::to_string(parameter->getId()) + "=" + valueText(parameter.get()));
        }
        void onParameterIncrement(CParameterPtr parameter) override
        {
            // The plus sign is what tells an increment from a change in the log.
            mLog.push_back(mName + " +" + std::to_string(parameter->getId()) + "=" + valueText(parameter.get()));
        }

    private:
        std::string mName;
        std::vector<std::string>& mLog;
    };

    using Log = std::vector<std::string>;

    class ObserverRegistryTest : public CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            // The base class goes first, because the registry is built with its worker; TearDown
            // runs in the opposite order for the same reason.
            CParameterMessagesTest::SetUp();
            runOn(worker, [this] { registry = std::make_unique<CParameterObserverRegistry>(); });
        }
        void TearDown() override
        {
            // The registry ends on the thread that used it, and before the log and the observers
            // it points to. A test that has already reset it leaves a null pointer, for which
            // reset does nothing.
            runOn(worker, [this] { registry.reset(); });
            CParameterMessagesTest::TearDown();
        }
        // Registry calls on its owner's thread.
        void onOwner(std::function<void()> work) { runOn(worker, std::move(work)); }

        std::unique_ptr<CParameterObserverRegistry> registry;
        // Declared before the observers, which are given a reference to it when they are
        // constructed.
        Log log;
        CObserver first { "first", log };
        CObserver second { "second", log };
    };

    TEST_F(ObserverRegistryTest, ObserversOfAnIdAreCalledInTheOrderAdded)
    {
        onOwner([&] {
            EXPECT_TRUE(registry->addObserver(SEW_MAX_SPEED, &first));
            EXPECT_TRUE(registry->addObserver(SEW_MAX_SPEED, &second));
            EXPECT_TRUE(registry->addObserver(SEW_MAX_SPEED, &first)) << "already there: true, added once";
            EXPECT_TRUE(registry->addObserver(EBY_MAX_SPEED, &second));
            EXPECT_FALSE(registry->addObserver(kNoParameter, &first));
            // The first id past the end; kNoParameter above covers the other side of the range.
            EXPECT_FALSE(registry->addObserver(kParameterSlots, &first));
            registry->notifyParameterChanged(intParameter(SEW_MAX_SPEED, 7));
            registry->notifyParameterIncrement(intParameter(EBY_MAX_SPEED, 2));
            // Nobody observes this id, so the call must leave no entry in the log.
            registry->notifyParameterChanged(intParameter(SEW_COMBINATION_ID, 1));
        });
        // The ids are 1 and 2. The first observer was added twice but is called once, and it keeps
        // its place ahead of the second.
        EXPECT_EQ(log, (Log { "first 1=7 ", "second 1=7 ", "second +2=2 " }));
    }

    TEST_F(ObserverRegistryTest, TheNotificationBridgeFollowsTheObservedIds)
    {
        onOwner([&] {
            registry->addObserver(SEW_MAX_SPEED, &first);
            registry->listenToParameterChanges(true);
            registry->listenToParameterChanges(true);
            // Added while the bridge is already running, so this takes the path where addObserver
            // itself subscribes the id.
            registry->addObserver(EBY_MAX_SPEED, &second);
        });
        // No CListener is created here; the count is that of the bridge, which is a receiver of
        // the same message.
        EXPECT_EQ(CListener::getReceiverCount(SEW_MAX_SPEED), 1u) << "switched on twice, one bridge";
        EXPECT_EQ(CListener::getReceiverCount(EBY_MAX_SPEED), 1u) << "a later first observer subscribes its id";
        publish(intParameter(SEW_MAX_SPEED, 3));
        publish(intParameter(EBY_MAX_SPEED, 4));
        publish(intParameter(SEW_COMBINATION_ID, 5));
        EXPECT_EQ(log, (Log { "first 1=3 ", "second 2=4 " }));

        log.clear();
        onOwner([&] {
            EXPECT_TRUE(registry->removeObserver(EBY_MAX_SPEED, &second));
            // The second removal finds no node and returns false, and the bridge is not
            // unsubscribed again.
            EXPECT_FALSE(registry->removeObserver(EBY_MAX_SPEED, &second));
            EXPECT_FALSE(registry->removeObserver(kNoParameter, &second));
        });
        EXPECT_EQ(CListener::getReceiverCount(EBY_MAX_SPEED), 0u) << "the last observer leaves with its id";
        publish(intParameter(EBY_MAX_SPEED, 6));
        EXPECT_TRUE(log.empty());

        onOwner([&] { registry->listenToParameterChanges(false); });
        EXPECT_EQ(CListener::getReceiverCount(SEW_MAX_SPEED), 0u);
        // Switching off a bridge that has already ended has to be harmless.
        onOwner([&] { registry->listenToParameterChanges(false); });
    }

    TEST_F(ObserverRegistryTest, SwitchedOnLateEachObserverHearsTheLatestValueOnce)
    {
        // Published before there is any observer or bridge, so the value can only come from the
        // table when the bridge is switched on.
        publish(intParameter(SEW_MAX_SPEED, 11));
        onOwner([&] {
            registry->addObserver(SEW_MAX_SPEED, &first);
            registry->addObserver(SEW_MAX_SPEED, &second);
            // This id has an observer but no latest value, so the replay has to pass over it.
            registry->addObserver(EBY_MAX_SPEED, &first);
            registry->listenToParameterChanges(true);
        });
        EXPECT_EQ(log, (Log { "first 1=11 ", "second 1=11 " })) << "nothing for an id without a published value";
    }

    TEST_F(ObserverRegistryTest, TheRequestBridgePassesTheRequestedValue)
    {
        onOwner([&] {
            registry->addObserver(SEW_MAX_SPEED, &first);
            registry->listenToChangeRequests(true);
        });
        // True because the bridge counts as a receiver of the id, although no separate owner
        // exists.
        EXPECT_TRUE(mRequester.sendInt(SEW_MAX_SPEED, 42));
        oxf::test::settle();
        EXPECT_EQ(log, (Log { "first 1=42 " }));
        // Passing a request on to observers does not publish it; the table stays empty until
        // somebody sends a notification.
        EXPECT_TRUE(PARI::getParameter(SEW_MAX_SPEED).isNull());
        onOwner([&] { registry.reset(); });
        EXPECT_EQ(COwner::getReceiverCount(SEW_MAX_SPEED), 0u) << "the registry's end ends its bridges";
        // With the bridge gone the id has no receiver left, so the same kind of request now fails.
        EXPECT_FALSE(mRequester.sendInt(SEW_MAX_SPEED, 43));
    }

} // namespace
} // namespace PARI::test
