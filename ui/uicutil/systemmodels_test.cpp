/*
 * Tests two models that react to system messages on the UI thread: a list of reported exceptions
 * and a list of violated machine conditions. Messages go in from the peer through publish, and the
 * models update their lists on the worker. What they send back is caught by recorders on the peer
 * and read as short texts, while counting listeners tell how often a model reported a change. The
 * reading helpers also empty what they read, so the order of calls in a test decides which events
 * an expectation covers.
 */
#include "ui/uicutil/cuimodelexceptions.h"
#include "ui/uicutil/cuimodelviolatedconditions.h"

#include "frame/exmi/cmsgexmthrowexception.h"
#include "machine/ccvi/cconditionitems.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/testing/cparametermessagestest.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifbitmapprovidercache.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    // Keeps a text of each message of the class it gets.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    using Texts = std::vector<std::string>;

    using UICI::test::CCountingListener;

    std::string textOf(UIF::CUIFModel* model)
    {
        UIF::IUIFTextProvider* text = model != nullptr ? model->getTextProvider() : nullptr;
        return text != nullptr && text->getText() != nullptr ? text->getText() : "<none>";
    }

    // A model of the UI thread taken through the main application's steps:
    // made, referenced, created, started and initialised; at the end
    // deinitialised and terminated, which lets the chart delete it.
    template <class M> class CSystemModelTest : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // The reported condition states are kept outside the model, so they are cleared before
            // and after a test; otherwise a state from one test would decide what the next one
            // lists.
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            // Registered before the model is made and cleared after the base has gone down, so the
            // bus manager is there for the model's whole life.
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            onUi([this] {
                model = new M();
                model->addRef();
                ASSERT_TRUE(model->create());
                ASSERT_TRUE(model->startBehavior(worker.thread.get()));
                model->initialize(UICI::CUIConfirmationTokenPtr());
                // Added after initialize, so changes reported during the start are not counted.
                model->addListener(&listener);
            });
            // The order matters: the test's own objects go first, then the listener, and terminate
            // runs as a separate worker step after deinitialize. The pointer is cleared because
            // the model may be deleted from then on.
            atEnd([this] {
                beforeEnd();
                onUi([this] {
                    model->removeListener(&listener);
                    model->deinitialize(UICI::CUIConfirmationTokenPtr());
                });
                onUi([this] { model->terminate(); });
                model = nullptr;
            });
        }
        void TearDown() override
        {
            CParameterMessagesTest::TearDown();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        }
        // Objects of the test go before the model.
        virtual void beforeEnd() {}
        // Models, their items and their actions are used through this, as the model was started on
        // the worker's thread.
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Sent by another component.
        template <class Msg, class... A> void publish(A... args)
        {
            // The sender lives and sends on the peer. The arguments are captured by reference,
            // which relies on runOn coming back after the work is done.
            runOn(peer, [&] {
                typename Msg::Sender sender;
                sender.send(args...);
            });
        }
        // Returns the changes counted since the previous call and starts again at zero. Calling it
        // without using the result throws away what the preparation of a test caused.
        int notified()
        {
            const int count = listener.count;
            listener.count = 0;
            return count;
        }

        UICI::test::CBusMGR busManager;
        M* model = nullptr;
        CCountingListener listener;
    };

    // ---- the exceptions

    class UICUtilExceptions : public CSystemModelTest<CUIModelExceptions> {
    protected:
        void SetUp() override
        {
            CSystemModelTest::SetUp();
            runOn(peer, [this] {
                // Keeps a message box as "type:text", for instance type 2 with its page as "2:"
                // and the address.
                boxes = std::make_unique<CRecorder<UICI::CMsgUICMessageBoxShow>>(
                    [](const UICI::CMsgUICMessageBoxShow& m) { return std::to_string(m.mBoxType) + ":" + m.mText; });
            });
        }
        // The recorder goes on the peer, where it was made, while the model still runs.
        void beforeEnd() override
        {
            runOn(peer, [this] { boxes.reset(); });
        }
        void report(std::int32_t id, const std::string& info = "")
        {
            publish<EXMI::CMsgEXMThrowException>(id, std::int32_t { 1 }, info);
        }
        // Gives "code:text" for an entry and "none" where the position has none. Entries count
        // from 1, unlike the texture and skin lists, which count from 0.
        std::string itemAt(float position)
        {
            std::string text;
            onUi([&] {
                auto* item = dynamic_cast<CUIModelExceptions::CException*>(model->getItemModel(position));
                text = item == nullptr ? "none" : std::to_string(item->getCode()) + ":" + textOf(item);
            });
            return text;
        }

        std::unique_ptr<CRecorder<UICI::CMsgUICMessageBoxShow>> boxes;
    };

    // Sends six reports, of which 3 and 5 are listed. Codes 28, 8, 19 and 20 must neither enter
    // the list nor notify, so the count of changes is 2.
    TEST_F(UICUtilExceptions, ListsTheReportsInArrivalOrderWithoutTheCodesOtherScreensShow)
    {
        const std::string longInfo(150, 'x');
        report(3, longInfo);
        report(28, "blocked");
        report(5, "hoop");
        for (const std::int32_t shownElsewhere : { 8, 19, 20 })
            report(shownElsewhere);
        EXPECT_EQ(notified(), 2);
        EXPECT_EQ(model->getMax(), 2.0F);
        // The information text has 150 characters and is cut to 99 in the entry.
        EXPECT_EQ(itemAt(1.0F), "3:" + std::string(99, 'x'));
        // A fraction is cut off and not rounded: 2.7 means entry 2, while rounding would lead to
        // position 3, where there is none.
        EXPECT_EQ(itemAt(2.7F), "5:hoop");
        EXPECT_EQ(itemAt(3.0F), "none");
        EXPECT_EQ(itemAt(0.0F), "none");
        EXPECT_EQ(boxes->take(), Texts {});
    }

    TEST_F(UICUtilExceptions, LowMemoryFreesThePicturesAndOpensItsHelpPageInsteadOfAListEntry)
    {
        // Made and reset on the worker; the pointer stands outside the steps so that the picture
        // is still there when the report arrives.
        std::unique_ptr<UIF::CUIFStreamedBitmapProvider> picture;
        onUi([&] {
            CUIBitmapStreamFactory factory;
            std::uint32_t length = 0;
            const std::uint8_t* bytes = factory.getPlaceholderBitmap("cached", length);
            picture = std::make_unique<UIF::CUIFStreamedBitmapProvider>("cached", true);
            ASSERT_TRUE(picture->initFromStream(bytes, length));
            // The picture has to be loaded at the start, or the check after the report would prove
            // nothing.
            ASSERT_TRUE(picture->isLoaded());
        });
        // Code 31 is handled apart from the list: it opens a message box with a help page, adds no
        // entry and does not notify the list's listeners.
        report(31, "low");
        EXPECT_EQ(boxes->take(), (Texts { "2:htm://w4742.htm" }));
        EXPECT_EQ(model->getMax(), 0.0F);
        EXPECT_EQ(notified(), 0);
        onUi([&] {
            EXPECT_FALSE(picture->isLoaded());
            picture.reset();
        });
    }

    TEST_F(UICUtilExceptions, ConfirmEmptiesTheListAndAlwaysNotifies)
    {
        report(3);
        report(5);
        // Drops the two changes caused by the reports, so the next count belongs to the confirm
        // action.
        notified();
        onUi([this] { model->getConfirmAction()->execute(nullptr); });
        EXPECT_EQ(model->getMax(), 0.0F);
        EXPECT_EQ(notified(), 1);
        // The list is already empty, and the action must notify its listeners all the same.
        onUi([this] { model->getConfirmAction()->execute(nullptr); });
        EXPECT_EQ(notified(), 1);
    }

    // ---- the violated conditions

    class UICUtilViolatedConditions : public CSystemModelTest<CUIModelViolatedConditions> {
    protected:
        // The base has made and started the model by now. The listener on the confirmation model
        // is added on the worker, the recorders on the peer.
        void SetUp() override
        {
            CSystemModelTest::SetUp();
            onUi([this] { model->getNeedsUserConfirmationModel()->addListener(&needsListener); });
            runOn(peer, [this] {
                using namespace CCVI;
                answers = std::make_unique<CRecorder<CMsgCCVConditionItemUserConfirmed>>(
                    [](const CMsgCCVConditionItemUserConfirmed& m) {
                        return "confirmed " + std::to_string(m.mItemId);
                    });
                cancels = std::make_unique<CRecorder<CMsgCCVConditionItemUserCancelled>>(
                    [](const CMsgCCVConditionItemUserCancelled& m) {
                        return "cancelled " + std::to_string(m.mItemId);
                    });
                // Hears the states sent by the test as well as those sent by the model. That is
                // why tests call sent() after their preparation, before they look at what the
                // model sends.
                states = std::make_unique<CRecorder<CMsgCCVConditionItemStateChanged>>(
                    [](const CMsgCCVConditionItemStateChanged& m) {
                        return "state " + std::to_string(m.mItemId) + (m.mFulFilled ? " fulfilled" : " violated")
                            + (m.mNeedsUserConfirmation ? " ask" : "");
                    });
                monitor = std::make_unique<PARI::test::COwner>();
                // Makes the model's requests to switch the feed dog monitor visible to sent().
                monitor->listenToParameter(CUIModelViolatedConditions::kFeedDogMonitor, true);
            });
        }
        // Runs before the model is taken down, so the listener can still be removed from the
        // confirmation model.
        void beforeEnd() override
        {
            onUi([this] { model->getNeedsUserConfirmationModel()->removeListener(&needsListener); });
            runOn(peer, [this] {
                answers.reset();
                cancels.reset();
                states.reset();
                monitor.reset();
            });
        }
        // The item's state as the condition checks report it.
        void state(std::int32_t item, bool fulfilled, bool ask = false)
        {
            publish<CCVI::CMsgCCVConditionItemStateChanged>(item, fulfilled, ask);
        }
        // Tells the model to list the item. The item must also have been reported as not fulfilled
        // through state(), or it is left out.
        void violated(std::int32_t item) { publish<CCVI::CMsgCCVConditionItemViolated>(item); }
        // Entries start at position 1, so an empty list with a maximum of 0 gives no ids.
        std::vector<std::int32_t> listed()
        {
            std::vector<std::int32_t> ids;
            onUi([&] {
                for (float position = 1.0F; position <= model->getMax(); position += 1.0F)
                    ids.push_back(static_cast<CUIModelViolatedConditions::CCondition*>(model->getItemModel(position))
                                      ->getItemId());
            });
            return ids;
        }
        // Collects and empties the records. The order is by kind and not by time: confirmed,
        // cancelled, states, then the monitor, so expectations have to be written in that order.
        Texts sent()
        {
            Texts all = answers->take();
            for (std::string& text : cancels->take())
                all.push_back(text);
            for (std::string& text : states->take())
                all.push_back(text);
            for (const PARI::test::CSeen& seen : monitor->take())
                all.push_back("monitor " + seen.value);
            return all;
        }
        // The monitor's change request as sent() shows it.
        static std::string monitorSet(bool on)
        {
            const PARI::CParameterPtr parameter(new PARI::CParameter(PARI::PARAM_ID(91), new PARI::CVariant(on)));
            return "monitor " + PARI::test::valueText(parameter.get());
        }
        int needsNotified() { return std::exchange(needsListener.count, 0); }

        CCountingListener needsListener;
        std::unique_ptr<CRecorder<CCVI::CMsgCCVConditionItemUserConfirmed>> answers;
        std::unique_ptr<CRecorder<CCVI::CMsgCCVConditionItemUserCancelled>> cancels;
        std::unique_ptr<CRecorder<CCVI::CMsgCCVConditionItemStateChanged>> states;
        std::unique_ptr<PARI::test::COwner> monitor;
    };

    TEST_F(UICUtilViolatedConditions, ListsEachViolatedItemOnceUntilItReportsFulfilled)
    {
        // Reports the four items as not fulfilled, which alone lists none of them. The sent()
        // after it drops these messages from the records.
        for (const std::int32_t item : { 34, 20, 4, 9 })
            state(item, false);
        sent();
        violated(34);
        violated(21); // never reported: fulfilled
        state(22, true);
        violated(22);
        // 4 and 9 are reported as violated just like 34 and 20, but the model does not list these
        // two.
        violated(4);
        violated(9);
        violated(20);
        EXPECT_EQ(listed(), (std::vector<std::int32_t> { 34, 20 }));
        notified();
        needsNotified();

        // The item is listed already, so the list stays as it is, yet both the list and the
        // confirmation model notify once more.
        violated(34);
        EXPECT_EQ(listed(), (std::vector<std::int32_t> { 34, 20 }));
        EXPECT_EQ(notified(), 1);
        EXPECT_EQ(needsNotified(), 1);

        std::string name;
        onUi([&] { name = textOf(model->getItemModel(1.0F)); });
        EXPECT_EQ(name, "UpperThreadInserted");

        // A fulfilled report is enough to take the item off the list; 20 moves up to position 1.
        state(34, true);
        EXPECT_EQ(listed(), (std::vector<std::int32_t> { 20 }));
        EXPECT_EQ(notified(), 1);
    }

    // Cancelling answers both listed items, but just 34 is also reported as fulfilled. It empties
    // the list and asks for the monitor to be switched off.
    TEST_F(UICUtilViolatedConditions, CancelAnswersEveryItemAndSwitchesTheFeedDogMonitorOffUntilTheNextLoad)
    {
        state(20, false);
        state(34, false);
        violated(20);
        violated(34);
        sent();
        notified();
        needsNotified();
        onUi([this] { model->getCancelAction()->execute(nullptr); });
        EXPECT_EQ(sent(), (Texts { "cancelled 20", "cancelled 34", "state 34 fulfilled", monitorSet(false) }));
        EXPECT_EQ(listed(), std::vector<std::int32_t> {});
        // The number of changes during a cancel is left open; at least one has to be reported.
        EXPECT_GE(notified(), 1);
        EXPECT_TRUE(model->isFeedDogMonitorOff());

        // Loads twice, because the first load switches the monitor on again and the second finds
        // nothing to undo and must send no further request.
        publish<SWCI::CMsgSWCLoadNewCombination>();
        publish<SWCI::CMsgSWCLoadNewCombination>();
        EXPECT_EQ(sent(), (Texts { monitorSet(true) }));
        EXPECT_FALSE(model->isFeedDogMonitorOff());
    }

    TEST_F(UICUtilViolatedConditions, ConfirmAnswersOnlyTheItemsThatAskAndLeavesTheList)
    {
        state(20, false);
        violated(20);
        sent();
        // Item 20 does not ask for confirmation, so the value is 0, and the confirm action below
        // has nothing to answer: no message goes out and the item stays.
        EXPECT_EQ(model->getNeedsUserConfirmationModel()->getValue(), 0.0F);
        onUi([this] { model->getConfirmAction()->execute(nullptr); });
        EXPECT_EQ(sent(), Texts {});
        EXPECT_EQ(listed(), (std::vector<std::int32_t> { 20 }));

        // The third argument makes the item ask, which turns the confirmation model's value to 1
        // once the item is listed.
        state(34, false, true);
        violated(34);
        sent();
        EXPECT_EQ(model->getNeedsUserConfirmationModel()->getValue(), 1.0F);
        onUi([this] { model->getConfirmAction()->execute(nullptr); });
        // Item 34's fulfilled report takes it off the list.
        EXPECT_EQ(sent(), (Texts { "confirmed 34", "state 34 fulfilled" }));
        EXPECT_EQ(listed(), (std::vector<std::int32_t> { 20 }));
    }

    // Exception 19 leads to item 34 and exception 20 to item 36, without a condition state sent by
    // the test beforehand. Exception 3 adds nothing.
    TEST_F(UICUtilViolatedConditions, ThreadExceptionsListTheirThreadItems)
    {
        publish<EXMI::CMsgEXMThrowException>(std::int32_t { 19 }, std::int32_t { 1 }, std::string("break"));
        // For exception 19 the model itself reports item 34 as violated. Taking the message here
        // lets the last check show that the two later exceptions send no state.
        EXPECT_EQ(sent(), (Texts { "state 34 violated" }));
        publish<EXMI::CMsgEXMThrowException>(std::int32_t { 20 }, std::int32_t { 1 }, std::string("run out"));
        publish<EXMI::CMsgEXMThrowException>(std::int32_t { 3 }, std::int32_t { 1 }, std::string("other"));
        EXPECT_EQ(listed(), (std::vector<std::int32_t> { 34, 36 }));
        EXPECT_EQ(sent(), Texts {});
    }

    // Needs neither threads nor a bus, as a condition can be made from its id alone.
    TEST(UICUtilConditionNames, AnItemBeyondTheNameTableHasAnEmptyName)
    {
        CUIModelViolatedConditions::CCondition known(36);
        EXPECT_STREQ(known.getName(), "LowerThreadInserted");
        // The item count is the first id past the table, and -1 lies just before it. Both must
        // give an empty string and not a null pointer, which EXPECT_STREQ would tell apart.
        CUIModelViolatedConditions::CCondition beyond(CCVI::kConditionItemCount);
        EXPECT_STREQ(beyond.getName(), "");
        CUIModelViolatedConditions::CCondition negative(-1);
        EXPECT_STREQ(negative.getName(), "");
    }

} // namespace
} // namespace UICUtil
