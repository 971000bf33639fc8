/*
 * Checks the maintenance model and the bobbin winder model by sending them real messages from
 * another thread. The models live on a worker thread, while a peer thread publishes parameters and
 * records the requests that come back. A test reports a value, then compares the model's state,
 * its number of notifications and the recorded requests. Further tests cover messages handled
 * inside a modal popup and the run modes in which the two models listen. Latest parameter values
 * and the last system mode outlast a model, so tests that could be misled by them reset them.
 */
#include "ui/uicutil/cuimodelbobbinwinderspeed.h"
#include "ui/uicutil/cuimodelmaintenance.h"

#include "machine/testing/mactestsupport.h"
#include "oxf/OMThread.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/csystemrun.h"
#include "ui/testing/uicitestsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UICUtil {
namespace {

    // Keeps a text of each message of the class it gets.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    using Texts = std::vector<std::string>;
    using TReports = std::vector<std::pair<std::int32_t, std::int32_t>>;

    using UICI::test::CCountingListener;

    // Sets up a listening maintenance model on the worker, with a recorder of mode requests and an
    // owner of the three counters on the peer. The owner records reset requests, so a test must
    // report the new value itself.
    class UICUtilMaintenance : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            runOn(peer, [this] {
                modes = std::make_unique<CRecorder<MACI::CMsgMACChangeSystemMode>>(
                    [](const MACI::CMsgMACChangeSystemMode& m) {
                        return std::to_string(m.mRunMode) + "/" + std::to_string(m.mSubMode);
                    });
                owner = std::make_unique<PARI::test::COwner>();
                for (const std::int32_t id : { 252, 254, 850 })
                    owner->listenToParameter(id, true);
            });
            // Made after the recorder and the owner, so that no request of the model can be
            // missed.
            makeModel();
            // The model goes first, while the receivers of its messages still exist.
            atEnd([this] {
                endModel();
                runOn(peer, [this] {
                    modes.reset();
                    owner.reset();
                });
            });
        }
        // Takes the model through the start of its life on its own thread. It is held by a plain
        // pointer, since create() makes it keep itself alive.
        void makeModel()
        {
            runOn(worker, [this] {
                model = new CUIModelMaintenance();
                ASSERT_TRUE(model->create());
                model->initialize(UICI::CUIConfirmationTokenPtr());
                model->addListener(&listener);
            });
            // Notifications caused by the start do not count for a test.
            listener.count = 0;
        }
        // Undoes makeModel() in reverse; the listener has to leave while the model still exists.
        void endModel()
        {
            runOn(worker, [this] {
                model->removeListener(&listener);
                model->deinitialize(UICI::CUIConfirmationTokenPtr());
                // The last reference goes: the model is deleted.
                model->terminate();
                model = nullptr;
            });
        }
        // Publishes a counter as its owner would. Tests check the model right after this returns,
        // so they depend on runOn() having let the worker handle the message.
        void report(std::int32_t id, std::int32_t value)
        {
            runOn(peer, [&] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(intParameter(PARI::PARAM_ID(id), value));
            });
        }

        CUIModelMaintenance* model = nullptr;
        CCountingListener listener;
        std::unique_ptr<CRecorder<MACI::CMsgMACChangeSystemMode>> modes;
        std::unique_ptr<PARI::test::COwner> owner;
    };

    TEST_F(UICUtilMaintenance, TheCountersDecideWhichServiceIsDue)
    {
        struct Case {
            const char* name;
            TReports reports;
            bool listening;
            std::int32_t state;
            int notifications;
            Texts modeRequests;
        };
        // The reports of a case go in one after the other. In the second case 252 at 3 gives state
        // 2, then 254 at 0 gives state 0, hence two notifications. In the third, 252 at 0 does not
        // touch lubrication, so one notification remains. A repeated value causes neither a
        // notification nor a second mode request.
        const Case cases[] = {
            { "lubrication due once", { { 254, 5 }, { 254, 5 } }, true, 1, 1, {} },
            { "no lubrication clears maintenance", { { 252, 3 }, { 254, 0 } }, true, 0, 2, {} },
            { "no maintenance leaves lubrication", { { 254, 5 }, { 252, 0 } }, true, 1, 1, {} },
            { "cleaning asks for its mode once", { { 850, -1 }, { 850, -1 } }, true, 3, 1, { "2/135" } },
            { "cleaning not due", { { 850, 0 }, { 850, 7 } }, true, 0, 0, {} },
            { "not listening", { { 254, 5 }, { 252, 3 }, { 850, -1 } }, false, 0, 0, {} },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Every case gets a new model, because the state left by the case before would change
            // the outcome.
            endModel();
            // Cleared between the two models, so that the new one cannot pick up a value of the
            // last case.
            PARI::resetLatestValues();
            makeModel();
            runOn(worker, [&] { model->setListening(c.listening); });
            for (const auto& [id, value] : c.reports)
                report(id, value);
            EXPECT_EQ(model->getValue(), static_cast<float>(c.state));
            EXPECT_EQ(model->isMaintenanceDue(), c.state != 0);
            EXPECT_EQ(listener.count, c.notifications);
            // Taking empties the recorder as well, so requests do not carry over into the next
            // case.
            EXPECT_EQ(modes->take(), c.modeRequests);
        }
    }

    // Follows a whole service: due, confirmed, reset published, then confirmed again with nothing
    // due and once more with cleaning due.
    TEST_F(UICUtilMaintenance, ConfirmResetsTheDueCounterAndWaitsForItsNewValue)
    {
        report(252, 4);
        runOn(worker, [this] { model->getConfirmAction()->execute(nullptr); });
        // The expected text comes from the same helper that describes what the owner saw, so the
        // test does not depend on its format.
        const std::string zero = PARI::test::valueText(intParameter(PARI::PARAM_ID(252), 0).get());
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { 252, zero } }));
        // Still due: the request alone leaves the state at 2 until the owner's report of 0.
        EXPECT_EQ(model->getValue(), 2.0F);
        report(252, 0);
        EXPECT_EQ(model->getValue(), 0.0F);

        // Nothing due: nothing to reset.
        runOn(worker, [this] { model->getConfirmAction()->execute(nullptr); });
        EXPECT_EQ(owner->take(), std::vector<PARI::test::CSeen> {});

        // Cleaning is never confirmed here.
        report(850, -1);
        // Removes the 2/135 that the report itself asked for.
        modes->take();
        runOn(worker, [this] { model->getConfirmAction()->execute(nullptr); });
        // The text is built from the source name and number given in confirmMaintenance(), so both
        // places must change together. Taking it also shows that the assertion returned here
        // instead of ending the test.
        EXPECT_EQ(takeAssertions(), (std::vector<std::string> { "cuimodelmaintenance:171" }));
        EXPECT_EQ(owner->take(), std::vector<PARI::test::CSeen> {});
    }

    TEST_F(UICUtilMaintenance, TheModeActionsAskForTheirModes)
    {
        runOn(worker, [this] {
            model->getCleanThreadCatcherAction()->execute(nullptr);
            // Without a system manager no sewing controller registered.
            model->getSewingIdleAction()->execute(nullptr);
        });
        // The order of the two actions above: service mode with its cleaning submode, then
        // embroidery.
        EXPECT_EQ(modes->take(), (Texts { "2/135", "1/0" }));
    }

    TEST_F(UICUtilMaintenance, TheSewingIdleActionAsksForSewingOnceTheSewingControllerRegistered)
    {
        UICI::test::CSystemRun system;
        // The system grows by one name in each pass. With EBY alone the action still asks for 1/0;
        // once SWC is added it asks for 0/1.
        for (const char* name : { "EBY", "SWC" }) {
            system.add(name);
            runOn(worker, [this] { model->getSewingIdleAction()->execute(nullptr); });
        }
        EXPECT_EQ(modes->take(), (Texts { "1/0", "0/1" }));
        // The system boots its two subsystems and shuts down again.
        system.end();
    }

    // Announces run mode 1 before the cleaning counter goes below zero, so 1 is the mode to be
    // saved.
    TEST_F(UICUtilMaintenance, CleaningRemembersTheRunModeToReturnTo)
    {
        runOn(peer, [] {
            MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
            sender.send(std::int32_t { 1 }, std::int32_t { 0 });
        });
        EXPECT_EQ(model->getLastRunMode(), 1);
        report(850, -3);
        EXPECT_EQ(model->getReturnRunMode(), 1);
        // The last mode is shared by the whole process and would otherwise reach later tests.
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
    }

    // The maintenance window runs its popup modally inside the notification
    // of the counter: the dialog's loop runs what comes meanwhile. The model
    // follows its messages there, so the counter's reset closes the popup and
    // no message waits in its queue for the user.
    TEST_F(UICUtilMaintenance, MessagesReachTheModelWhileItsPopupRunsModally)
    {
        // Fewer than the pool holds: what a held queue keeps is counted, not missed.
        constexpr std::int32_t kModeChanges = 6;
        // Plays the popup from within modelChanged(). The first call opens it, queues six mode
        // changes and a reset, and dispatches them itself. The reset makes the model notify again,
        // and that inner call finds nothing due and sets open to false. The outer call then sees
        // that it was closed.
        struct CModalPopup : UIF::CUIFModelCB {
            void modelChanged() override
            {
                if (!model->isMaintenanceDue()) {
                    open = false;
                    return;
                }
                // A further notification while the popup is open must not start a second loop.
                if (open)
                    return;
                open = true;
                MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
                // Taken before sending, so that the difference below counts just the blocks these
                // messages still hold.
                const std::int32_t before = modePool();
                for (std::int32_t mode = 1; mode <= kModeChanges; ++mode)
                    modes.send(mode, std::int32_t { 0 });
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender counters;
                counters.send(reset);
                // Runs until the queue is empty, as a dialog's own loop would. If the model held
                // back its messages here, the reset would not reach it and open would stay true.
                while (OMEvent* ev = thread->tryTakeEvent())
                    thread->dispatch(ev);
                // Read after the loop, since the inner call is what clears the flag.
                closedByTheReset = !open;
                lastRunMode = model->getLastRunMode();
                // The channel keeps the latest mode.
                modeBlocksOut = before - modePool();
            }
            static std::int32_t modePool()
            {
                return static_cast<std::int32_t>(MACI::CMsgMACSystemModeChanged::getPool()->getFreeCount());
            }
            CUIModelMaintenance* model = nullptr;
            OMThread* thread = nullptr;
            PARI::CParameterPtr reset;
            bool open = false;
            bool closedByTheReset = false;
            // No mode sent is -1, so the check fails if the popup never opened.
            std::int32_t lastRunMode = -1;
            std::int32_t modeBlocksOut = -1;
        } popup;
        popup.model = model;
        popup.thread = worker.thread.get();
        popup.reset = intParameter(PARI::PARAM_ID(254), 0);
        runOn(worker, [&] { model->addListener(&popup); });
        // The whole popup runs inside this call, so its results can be read directly afterwards.
        report(254, 5);
        EXPECT_TRUE(popup.closedByTheReset);
        EXPECT_EQ(popup.lastRunMode, kModeChanges);
        // Six messages were sent; one block may stay out for the latest mode, while more would
        // mean messages still queued.
        EXPECT_LE(popup.modeBlocksOut, 1);
        EXPECT_EQ(model->getValue(), 0.0F);
        // The popup is a local object and must leave the model before the test ends.
        runOn(worker, [&] { model->removeListener(&popup); });
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
    }

    // Checks both static rules without making a model. For maintenance the run mode decides alone;
    // for the bobbin winder the submode counts too, as run mode 2 is accepted with 0 but refused
    // with 66 and 99.
    TEST(UICUtilSystemModels, TheListeningFlagsFollowTheRunMode)
    {
        struct Case {
            std::int32_t runMode;
            std::int32_t subMode;
            bool bobbinWinder;
            bool maintenance;
        };
        for (const Case c : { Case { 0, 1, true, true }, Case { 1, 0, true, true }, Case { 3, 0, true, true },
                 Case { 6, 5, true, true }, Case { 2, 0, true, false }, Case { 2, 66, false, false },
                 Case { 2, 99, false, false }, Case { 4, 0, false, false }, Case { 5, 0, false, false },
                 Case { 7, 0, false, false } }) {
            SCOPED_TRACE(std::to_string(c.runMode) + "/" + std::to_string(c.subMode));
            EXPECT_EQ(CUIModelBobbinWinderSpeed::listensIn(c.runMode, c.subMode), c.bobbinWinder);
            EXPECT_EQ(CUIModelMaintenance::listensIn(c.runMode), c.maintenance);
        }
    }

    // ---- the bobbin winder

    class UICUtilBobbinWinder : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // Registered before the model starts its behavior and cleared after the base class has
            // torn down, so the bus manager is there for the model's whole life.
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            runOn(worker, [this] {
                model = new CUIModelBobbinWinderSpeed();
                ASSERT_TRUE(model->create());
                ASSERT_TRUE(model->startBehavior(worker.thread.get()));
                model->initialize(UICI::CUIConfirmationTokenPtr());
                model->addListener(&listener);
            });
            atEnd([this] {
                runOn(worker, [this] {
                    model->removeListener(&listener);
                    model->deinitialize(UICI::CUIConfirmationTokenPtr());
                });
                runOn(worker, [this] { model->terminate(); });
            });
        }
        void TearDown() override
        {
            CParameterMessagesTest::TearDown();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
        }
        // Announces the switch, parameter 181, as a changed value.
        void publish(bool on)
        {
            runOn(peer, [on] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(181), new PARI::CVariant(on))));
            });
        }
        // Sends a wish to change the switch; nothing is published by it.
        void request(bool on)
        {
            runOn(peer, [on] {
                PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
                sender.sendBool(181, on);
            });
        }

        UICI::test::CBusMGR busManager;
        CUIModelBobbinWinderSpeed* model = nullptr;
        CCountingListener listener;
    };

    // The switch is already on when listening starts, so the request for off must still lead to 1,
    // the published value.
    TEST_F(UICUtilBobbinWinder, FollowsTheSwitchFromChangesAndRequestsWhileListening)
    {
        publish(true);
        // Not listening yet, so the published true leaves no trace.
        EXPECT_EQ(model->getValue(), 0.0F);
        EXPECT_EQ(listener.count, 0);

        runOn(worker, [this] { model->setListening(true); });
        // A request of any sender: the published value counts, not the asked one.
        request(false);
        EXPECT_EQ(model->getValue(), 1.0F);
        EXPECT_EQ(listener.count, 1);
        publish(false);
        publish(false);
        EXPECT_EQ(model->getValue(), 0.0F);
        // One notification for the request and one for each publication: unlike the maintenance
        // model, this one also notifies when the value repeats.
        EXPECT_EQ(listener.count, 3);
        EXPECT_NE(model->getParameters(), nullptr);
    }

} // namespace
} // namespace UICUtil
