#pragma once

// For tests: a window adapter over the headless window backend that
// installs a kit screen, the CZelPegMessageQueue and a presentation manager
// for its loop, and a reactive that runs calls on the UI thread.
// Header-only; no production code includes it.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "oxf/OMReactive.h"
#include "peg/PegPresentationManager.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowScreen.h"
#include "ui/uuii/czelpegmessagequeue.h"
#include "ui/uuii/iuuiwinmsgadapter.h"

namespace UUII::test {

// What a test reads of an adapter, which the UI thread deletes when its
// loop ends.
struct CAdapterLog {
    std::atomic<int> flushes { 0 };
    std::atomic<int> pumps { 0 };
    std::atomic<int> prepareTerminates { 0 };
    std::atomic<bool> loopEnded { false };
    std::atomic<bool> deleted { false };
    // The start token still had a reference beside the window's when the
    // window released its own.
    std::atomic<bool> tokenHeldAtRelease { false };
    std::atomic<int> wakes { 0 };
    // "F" for each flush, "P" for each pump, in order.
    std::string sequence() const
    {
        std::lock_guard lock(mu);
        return steps;
    }
    void step(char c)
    {
        std::lock_guard lock(mu);
        steps.push_back(c);
    }
    mutable std::mutex mu;
    std::string steps;
};

class CUUITestAdapter : public IUUIWinMsgAdapter, private platform::window::IWindowHost {
public:
    CUUITestAdapter(
        platform::window::HeadlessBackend& backend, std::shared_ptr<CAdapterLog> log, int width = 320, int height = 240)
        : mBackend(backend)
        , mLog(std::move(log))
        , mWidth(width)
        , mHeight(height)
    {
    }
    ~CUUITestAdapter() override { mLog->deleted = true; }

    void prepareTerminate(SYMI::CConfirmationTokenPtr token) override
    {
        ++mLog->prepareTerminates;
        token.reset();
    }
    void runWindowLoop(SYMI::CConfirmationTokenPtr token) override
    {
        if (!mBackend.create(mWidth, mHeight, "UUIWin", {}, this)) {
            if (token)
                token->fail();
            return;
        }
        auto screen = std::make_unique<platform::window::WindowScreen>(mBackend, mWidth, mHeight);
        auto queue = std::make_unique<CZelPegMessageQueue>();
        mRoot = new PegPresentationManager(PegRect(0, 0, mWidth - 1, mHeight));
        PegThing::install(screen.get(), queue.get(), mRoot);
        mBackend.startTimer(1, 50);
        mLog->tokenHeldAtRelease = token && token->getRefCount() > 1;
        token.reset();
        queue->push(PegMessage(PegMessage::draw, mRoot));
        mRoot->execute();
        delete mRoot;
        mRoot = nullptr;
        queue.reset();
        screen.reset();
        mBackend.destroy();
        mLog->loopEnded = true;
    }
    void wakeUp() override
    {
        ++mLog->wakes;
        mBackend.wake();
    }
    void flushRedraw() override
    {
        ++mLog->flushes;
        mLog->step('F');
        IUUIWinMsgAdapter::flushRedraw();
    }
    void pumpWindowMessages(OMThread&) override
    {
        ++mLog->pumps;
        mLog->step('P');
        mBackend.pump();
    }

private:
    void onWindowMessage(const platform::window::WindowMessage& msg) override
    {
        using Type = platform::window::WindowMessage::Type;
        PegMessageQueue* queue = PegThing::messageQueue();
        PegMessage k;
        k.point = PegPoint { msg.x, msg.y };
        switch (msg.type) {
        case Type::MouseMove:
            k.type = PegMessage::pointerMove;
            queue->fold(k);
            break;
        case Type::LButtonDown:
            k.type = PegMessage::pointerDown;
            queue->push(k);
            break;
        case Type::LButtonUp:
            k.type = PegMessage::pointerUp;
            queue->push(k);
            break;
        case Type::Timer:
            queue->timerTick();
            break;
        case Type::Close:
            mRoot->message(PegMessage(PegMessage::exit, mRoot));
            queue->push(PegMessage(PegMessage::exit, mRoot));
            break;
        default:
            break;
        }
    }

    platform::window::HeadlessBackend& mBackend;
    std::shared_ptr<CAdapterLog> mLog;
    int mWidth;
    int mHeight;
    PegPresentationManager* mRoot = nullptr;
};

// Runs calls on the thread it is bound to; never started.
class CCaller : public OMReactive {
public:
    static constexpr OMEventId kCallId = 28498;

    struct CCall : OMEvent {
        explicit CCall(std::function<void()> fn)
            : OMEvent(kCallId)
            , f(std::move(fn))
        {
        }
        std::function<void()> f;
    };

    explicit CCaller(OMThread* thread)
        : OMReactive(thread)
    {
    }
    bool call(std::function<void()> f) { return gen(new CCall(std::move(f))); }
    OMTakeResult consumeEvent(OMEvent& ev) override
    {
        if (ev.getId() != kCallId)
            return OMTakeResult::NotConsumed;
        static_cast<CCall&>(ev).f();
        return OMTakeResult::Consumed;
    }
};

} // namespace UUII::test
