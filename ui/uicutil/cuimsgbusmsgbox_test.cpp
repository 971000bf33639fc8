#include "ui/uicutil/cuimsgbusmsgbox.h"

#include "messaging/msbi/cmsguimessageboxresult.h"
#include "messaging/msbi/imsgbus.h"
#include "messaging/testing/msbitestsupport.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/uicutilevents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using UICUtil::CUIMsgBusMsgBox;
using UICUtil::IUIWinMsgBox;

// Builds no widgets: the tests need only the box's type, text and result.
class CBoxOnly : public IUIWinMsgBox {
public:
    using IUIWinMsgBox::IUIWinMsgBox;
    UIF::CUIFWidget* buildLayout() override { return nullptr; }
};

// Stands for the modal show: each box runs the next step of the script
// (which may deliver further messages, as the nested loop does) and is
// answered with its result code; with no step left it is cancelled.
class CScriptedFactory : public IUIWinMsgBox::IFactory {
public:
    using TStep = std::function<void(IUIWinMsgBox&)>;

    // Returns only after the step has run, as a modal show does, so a show sent from inside a step
    // nests on the call stack.
    std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
        IUIWinMsgBox** slot, const std::string& allowed) override
    {
        // Lives only for this call, so the pointer put in the slot is good until the return and no
        // longer; showBox() clears it afterwards.
        CBoxOnly box(type, text, value, allowed);
        shown.push_back(std::to_string(type) + ":" + text);
        if (slot != nullptr)
            *slot = &box;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (!steps.empty()) {
            // Taken off the queue before it runs, because the step may open another box, which
            // must get the following step and not this one again.
            TStep step = std::move(steps.front());
            steps.pop_front();
            step(box);
        } else if (otherwise) {
            otherwise(box);
        }
        --depth;
        return box.getResult();
    }

    std::deque<TStep> steps;
    // Runs for a box that finds the queue empty; if it is not set either, the box returns with the
    // result it started with.
    TStep otherwise;
    std::vector<std::string> shown;
    int depth = 0;
    // The deepest nesting seen, which tells stacked boxes from boxes shown one after another.
    int maxDepth = 0;
};

// Also used for bus answers, where boxId holds the request id.
struct CResult {
    std::int32_t boxId;
    std::int32_t result;
    // Lets whole answer lists be compared, so order and duplicates count too.
    bool operator==(const CResult&) const = default;
};

class CResultRecorder : public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver {
public:
    // Runs on the peer thread while the test body reads through take(), hence the lock.
    void onMessage(const UICI::CMsgUICMessageBoxResult& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        results.push_back({ message.mBoxId, message.mResult });
    }
    std::vector<CResult> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Empties the recorder as it reads, so a second take() gives only newer answers.
        return std::exchange(results, {});
    }

private:
    std::mutex mMutex;
    std::vector<CResult> results;
};

// Keeps the bus's answers.
class CRecordingBus : public UICI::test::CBus {
public:
    void send(MSBI::IMsg* message) override
    {
        // The model sends a fresh message without a reference of its own; taking one and releasing
        // it disposes of the message after it is read.
        message->addRef();
        if (auto* result = dynamic_cast<MSBI::CMsgUIMessageBoxResult*>(message))
            answers.push_back({ result->getRequestId(), result->getAnswer() });
        message->release();
    }
    std::vector<CResult> answers;
};

class CBusMGR : public UICI::test::CBusMGR {
public:
    MSBI::IMsgBus* getBus() override { return &recording; }
    CRecordingBus recording;
};

// Lets a failed comparison print answers as pairs, such as (7,0).
std::ostream& operator<<(std::ostream& out, const CResult& r)
{
    return out << "(" << r.boxId << "," << r.result << ")";
}

class UICUtilMsgBusMsgBox : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        MSBI::IMsgBusMGR::registerInstance(&busManager);
        factory = new CScriptedFactory();
        IUIWinMsgBox::installFactory(factory);
        // The model belongs to the worker thread, so it is made, used and destroyed there.
        runOn(worker, [this] { model = std::make_unique<CUIMsgBusMsgBox>(); });
        // The answers' readers are other components.
        runOn(peer, [this] { results = std::make_unique<CResultRecorder>(); });
    }
    void TearDown() override
    {
        // Goes first, while the factory and the bus manager it may call are still installed.
        runOn(worker, [this] { model.reset(); });
        runOn(peer, [this] { results.reset(); });
        IUIWinMsgBox::uninstallFactory();
        MSBI::IMsgBusMGR::clearInstance(&busManager);
        WorkerFixture::TearDown();
    }

    // A show message as the receiver gets it; the id is its sequence number.
    std::int32_t show(std::int32_t boxType, const char* text)
    {
        UICI::CMsgUICMessageBoxShow* message = UICI::CMsgUICMessageBoxShow::create(false, boxType, std::string(text));
        // Keeps the message alive past the model's own release, for the whole call.
        message->addRef();
        const auto id = static_cast<std::int32_t>(message->getSequenceNumber());
        model->onMessage(*message);
        message->release();
        // When the box opens at once, this is reached only after it has closed. A step that needs
        // the id of its own box cannot get it from here, and such tests build the message by hand.
        return id;
    }
    void close(std::int32_t boxId)
    {
        // Id 0 closes all the entries; any other id closes the one it names.
        UICI::CMsgUICMessageBoxClose message;
        message.mBoxId = boxId;
        model->onMessage(message);
    }

    CBusMGR busManager;
    CScriptedFactory* factory = nullptr;
    std::unique_ptr<CUIMsgBusMsgBox> model;
    std::unique_ptr<CResultRecorder> results;
};

TEST_F(UICUtilMsgBusMsgBox, TheBoxTypesMapToMessageBoxTypes)
{
    // The last two pairs, 5 and -1, lie outside the known types and take the fallback 0.
    const std::vector<std::pair<std::int32_t, std::int32_t>> table { { 0, 9 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 10 },
        { 5, 0 }, { -1, 0 } };
    for (const auto& [boxType, shownAs] : table)
        EXPECT_EQ(CUIMsgBusMsgBox::boxTypeOf(boxType), shownAs) << boxType;
}

TEST_F(UICUtilMsgBusMsgBox, AConfirmedBoxIsAnsweredOnce)
{
    std::int32_t id = 0;
    runOn(worker, [&] {
        factory->steps.push_back([](IUIWinMsgBox& box) { box.confirm(IUIWinMsgBox::kResultConfirmed); });
        id = show(2, "question");
    });
    // Box type 2 is shown as type 1, hence the prefix.
    EXPECT_EQ(factory->shown, (std::vector<std::string> { "1:question" }));
    EXPECT_EQ(results->take(), (std::vector<CResult> { { id, 1 } }));
    EXPECT_EQ(model->getPendingCount(), 0U);
}

TEST_F(UICUtilMsgBusMsgBox, ClosingTheShownBoxAnswersTwiceAndEmptiesTheList)
{
    std::int32_t id = 0;
    runOn(worker, [&] {
        factory->steps.push_back([&](IUIWinMsgBox&) {
            // Tried first, while the box is open, so that a wrong match would show in the counter.
            close(id + 1000);
            EXPECT_EQ(model->getClosingCount(), 0) << "an unlisted id closes nothing";
            close(id);
        });
        // The id is the show's sequence number, known once it is made.
        UICI::CMsgUICMessageBoxShow* message = UICI::CMsgUICMessageBoxShow::create(false, 1, std::string("notice"));
        message->addRef();
        id = static_cast<std::int32_t>(message->getSequenceNumber());
        model->onMessage(*message);
        message->release();
    });
    // The first 0 comes from the close itself, the second from showBox() when the cancelled box
    // returns.
    EXPECT_EQ(results->take(), (std::vector<CResult> { { id, 0 }, { id, 0 } }));
    EXPECT_EQ(model->getPendingCount(), 0U);
    EXPECT_EQ(model->getClosingCount(), 0);
}

TEST_F(UICUtilMsgBusMsgBox, CloseAllClosesStackedBoxesNewestFirst)
{
    std::vector<std::int32_t> ids;
    runOn(worker, [&] {
        // Runs inside box a and opens b; the next step runs inside b and opens c, and the third
        // closes them all from inside c.
        factory->steps.push_back([&](IUIWinMsgBox&) { ids.push_back(show(1, "b")); });
        factory->steps.push_back([&](IUIWinMsgBox&) { ids.push_back(show(1, "c")); });
        factory->steps.push_back([&](IUIWinMsgBox&) { close(0); });
        ids.insert(ids.begin(), show(1, "a"));
    });
    ASSERT_EQ(ids.size(), 3U);
    // The ids were stored as the shows returned, inner ones first. Sorting relies on rising
    // sequence numbers to bring them into the order a, b, c.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(factory->maxDepth, 3);
    // Each close answers 0 at once, then each returning show once more.
    EXPECT_EQ(results->take(),
        (std::vector<CResult> {
            { ids[2], 0 }, { ids[1], 0 }, { ids[0], 0 }, { ids[2], 0 }, { ids[1], 0 }, { ids[0], 0 } }));
    EXPECT_EQ(model->getPendingCount(), 0U);
    EXPECT_EQ(model->getClosingCount(), 0);
}

TEST_F(UICUtilMsgBusMsgBox, AShowClosedBeforeItsBoxOpenedGoesWithoutAnAnswer)
{
    std::vector<std::int32_t> ids;
    std::int32_t waiting = 0;
    runOn(worker, [&] {
        // Fills the stack, so that the next show waits.
        for (int i = 1; i < CUIMsgBusMsgBox::kMaxNested; ++i)
            factory->steps.push_back([&](IUIWinMsgBox&) { ids.push_back(show(1, "nested")); });
        // Runs in the eighth box. The ninth show finds the stack full and returns at once, so its
        // id is known in time to close it.
        factory->steps.push_back([&](IUIWinMsgBox& box) {
            waiting = show(1, "waiting");
            close(waiting);
            box.confirm(IUIWinMsgBox::kResultConfirmed);
        });
        ids.insert(ids.begin(), show(1, "first"));
    });
    // Eight boxes and not nine: when the eighth returns, showWaiting() reaches the closed entry
    // and showBox() drops it.
    EXPECT_EQ(factory->shown.size(), static_cast<std::size_t>(CUIMsgBusMsgBox::kMaxNested));
    std::vector<CResult> answered = results->take();
    EXPECT_EQ(answered.size(), static_cast<std::size_t>(CUIMsgBusMsgBox::kMaxNested));
    for (const CResult& r : answered)
        EXPECT_NE(r.boxId, waiting) << "the closed waiting show is not answered";
    EXPECT_EQ(model->getPendingCount(), 0U);
    EXPECT_EQ(model->getClosingCount(), 0);
}

TEST_F(UICUtilMsgBusMsgBox, ABurstOfShowsNestsAtMostEightDeepAndEveryShowIsAnswered)
{
    std::vector<std::int32_t> ids;
    int remaining = 20;
    runOn(worker, [&] {
        // Each show arrives in the loop of the newest open box.
        factory->otherwise = [&](IUIWinMsgBox&) {
            // The first box and seven of the shows fill the stack. The loop in the eighth box then
            // sends the other 13, which wait and open one by one at depth 8 as places come free.
            while (remaining > 0) {
                --remaining;
                ids.push_back(show(3, "burst"));
            }
        };
        ids.push_back(show(1, "open"));
    });
    EXPECT_EQ(factory->maxDepth, CUIMsgBusMsgBox::kMaxNested);
    // The opening box and the 20 of the burst.
    EXPECT_EQ(factory->shown.size(), 21U);
    std::vector<CResult> answered = results->take();
    ASSERT_EQ(answered.size(), 21U);
    std::vector<std::int32_t> answeredIds;
    for (const CResult& r : answered)
        answeredIds.push_back(r.boxId);
    std::sort(answeredIds.begin(), answeredIds.end());
    std::sort(ids.begin(), ids.end());
    // Compared sorted, since the answers come in the order the boxes return and not in the order
    // of the shows.
    EXPECT_EQ(answeredIds, ids);
    EXPECT_EQ(model->getPendingCount(), 0U);
    // 21 answers in one burst outrun the answers' pool, which then takes
    // the heap once with its alarm.
    for (const std::string& assertion : takeAssertions())
        EXPECT_EQ(assertion, "cbadalloc:10");
}

TEST_F(UICUtilMsgBusMsgBox, AShowDuringTheUnwindingOfAClosedBoxOpensFromTheChart)
{
    // The chart has to run here, because a show that arrives while a box is closing is delivered
    // as an event.
    runOn(worker, [&] { ASSERT_TRUE(model->startBehavior(worker.thread.get())); });
    runOn(worker, [&] { model->initialize(UICI::CUIConfirmationTokenPtr()); });
    runOn(worker, [&] { model->start(); });
    ASSERT_TRUE(model->isStarted());
    EXPECT_TRUE(model->isSubscribed(CUIMsgBusMsgBox::kBusRequestId));

    std::int32_t first = 0;
    std::int32_t second = 0;
    runOn(worker, [&] {
        factory->steps.push_back([&](IUIWinMsgBox&) {
            close(first);
            // The first box is closed but has not returned, so mClosing is 1 and this show is
            // queued instead of opened.
            second = show(2, "later");
            EXPECT_EQ(factory->shown.size(), 1U) << "not inside the closed box";
        });
        factory->steps.push_back([](IUIWinMsgBox& box) { box.confirm(IUIWinMsgBox::kResultConfirmed); });
        UICI::CMsgUICMessageBoxShow* message = UICI::CMsgUICMessageBoxShow::create(false, 1, std::string("first"));
        message->addRef();
        first = static_cast<std::int32_t>(message->getSequenceNumber());
        model->onMessage(*message);
        message->release();
    });
    EXPECT_EQ(factory->shown, (std::vector<std::string> { "0:first", "1:later" }));
    // The closed box gives its two answers before the queued one opens and is confirmed.
    EXPECT_EQ(results->take(), (std::vector<CResult> { { first, 0 }, { first, 0 }, { second, 1 } }));
    EXPECT_EQ(model->getPendingCount(), 0U);
    runOn(worker, [&] { model->deinitialize(UICI::CUIConfirmationTokenPtr()); });
}

TEST_F(UICUtilMsgBusMsgBox, AShowItsChartRefusesIsReportedAndLeavesNoEntryBehind)
{
    // A chart thread never started, with room for one event, already taken.
    auto full = std::make_unique<OMThread>("Full", 0, 0, 1, false);
    runOn(worker, [&] {
        model = std::make_unique<CUIMsgBusMsgBox>(full.get());
        // Takes the only place in the queue, so the next event the model generates is refused.
        ASSERT_TRUE(model->gen(new UICUtil::evUICUtilTestSoundOn()));
    });
    std::int32_t first = 0;
    runOn(worker, [&] {
        factory->steps.push_back([&](IUIWinMsgBox&) {
            // The id is not stored yet and is still 0 here, so this closes all the entries, which
            // is just this one box.
            close(first);
            show(2, "refused");
        });
        first = show(1, "first");
    });
    ASSERT_EQ(traces->assertions.size(), 1U);
    EXPECT_EQ(traces->assertions[0].file, "cuimsgbusmsgbox");
    // The number is the constant passed to assertFailed(), so the two must change together.
    EXPECT_EQ(traces->assertions[0].line, 240);
    traces->assertions.clear();
    // Both entries are gone: the refused one was erased on the spot, the closed one when its box
    // returned.
    EXPECT_EQ(model->getPendingCount(), 0U);

    // Nothing waits for the refused show: the next opens at once.
    runOn(worker, [&] {
        // The list is empty, so this must leave the closing count at 0; otherwise the next show
        // would be queued and refused too.
        close(0);
        show(1, "next");
    });
    EXPECT_EQ(factory->shown, (std::vector<std::string> { "0:first", "0:next" }));
    // The model goes before the thread it was given.
    runOn(worker, [&] { model.reset(); });
    full.reset();
}

TEST_F(UICUtilMsgBusMsgBox, BusRequestsShowTheirTextOrPageAndAreAnsweredOnTheBus)
{
    runOn(worker, [&] {
        factory->steps.push_back([](IUIWinMsgBox& box) { box.confirm(IUIWinMsgBox::kResultConfirmed); });
        // Only this request finds a step and is confirmed; the other two boxes come back
        // unconfirmed.
        model->onMessageBoxRequest(7, 0, "Thread the needle", "");
        model->onMessageBoxRequest(8, 1, "ignored", "m30");
        model->onMessageBoxRequest(9, 5, "odd kind", "");
    });
    EXPECT_EQ(factory->shown, (std::vector<std::string> { "0:Thread the needle", "2:htm://m30.htm", "0:odd kind" }));
    // On the bus 0 means confirmed, so request 7 gets 0 and the others 1.
    EXPECT_EQ(busManager.recording.answers, (std::vector<CResult> { { 7, 0 }, { 8, 1 }, { 9, 1 } }));
    EXPECT_TRUE(results->take().empty()) << "bus requests make no entries";
    ASSERT_EQ(traces->assertions.size(), 1U) << "an unknown kind is a fault of the sender";
    EXPECT_EQ(traces->assertions[0].file, "cuimsgbusmsgbox");
    EXPECT_EQ(traces->assertions[0].line, 148);
    traces->assertions.clear();
}

} // namespace
