/*
 * Gives tests a chart whose behaviour is plugged in as callbacks, events that carry an int, and a
 * log several threads can share. A test builds an FnChart on a thread, sets its callbacks, calls
 * startBehavior and posts events; the leaf state passes them on to onEvent. The callbacks are read
 * without a lock, so set them before the chart can run on another thread.
 */
#pragma once

// Small charts and events the framework's tests share.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "oxf/OMEvent.h"
#include "oxf/OMReactive.h"
#include "oxf/OMState.h"
#include "oxf/OMThread.h"

namespace oxftest {

class Log {
public:
    void add(std::string s)
    {
        std::lock_guard lk(mMu);
        mV.push_back(std::move(s));
    }
    // Returns a copy made under the lock, so a test can compare it while a chart's thread may
    // still add.
    std::vector<std::string> get() const
    {
        std::lock_guard lk(mMu);
        return mV;
    }
    std::size_t size() const
    {
        std::lock_guard lk(mMu);
        return mV.size();
    }

private:
    mutable std::mutex mMu;
    std::vector<std::string> mV;
};

struct Ev : OMEvent {
    static constexpr OMEventId kId = 10;
    explicit Ev(int v = 0, OMEventId id = kId)
        : OMEvent(id)
        , value(v)
    {
    }
    int value;
};

// Counts how many were made and destroyed, so a test sees every disposal.
struct CountingEv : OMEvent {
    static constexpr OMEventId kId = 11;
    static inline std::atomic<int> made { 0 };
    static inline std::atomic<int> destroyed { 0 };
    // The counts are static and shared by every test in the process. Reset them while no
    // CountingEv is alive, or its later destruction makes destroyed exceed made.
    static void resetCounts()
    {
        made = 0;
        destroyed = 0;
    }
    explicit CountingEv(int v = 0)
        : OMEvent(kId)
        , value(v)
    {
        ++made;
    }
    ~CountingEv() override { ++destroyed; }
    int value;
};

// A one-leaf chart whose behaviour the test supplies.
class FnChart : public OMReactive {
public:
    // mRoot is declared before mLeaf, so it is already constructed when the leaf gets it as its
    // parent.
    explicit FnChart(OMThread* t = nullptr)
        : OMReactive(t)
        , mRoot(*this)
        , mLeaf(*this, &mRoot)
    {
        mRoot.setDefaultChild(&mLeaf);
        setRootState(&mRoot);
    }
    ~FnChart() override { destroyedFlag = true; }
    std::function<OMTakeResult(FnChart&, OMEvent&)> onEvent;
    std::function<void(FnChart&)> onEntry;
    std::function<void(FnChart&)> onExit;
    bool* deletedFlag = nullptr;
    bool destroyedFlag = false;
    OMLeafState& leaf() { return mLeaf; }

    void destroy() override
    {
        // Written before the base call, which may end the chart's life. deletedFlag points at a
        // bool in the test, so it can still be read afterwards.
        if (getDeleteOnTerminate() && deletedFlag)
            *deletedFlag = true;
        OMReactive::destroy();
    }

private:
    struct Leaf : OMLeafState {
        Leaf(FnChart& o, OMState* p)
            : OMLeafState(o, p)
            , mO(o)
        {
        }
        void entryAction() override
        {
            if (mO.onEntry)
                mO.onEntry(mO);
        }
        void exitAction() override
        {
            if (mO.onExit)
                mO.onExit(mO);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Turned away before onEvent, so handlers that cast each event to Ev never see the
            // null event.
            if (ev.getId() == OMNullEventId)
                return OMTakeResult::NotConsumed; // no completion steps
            return mO.onEvent ? mO.onEvent(mO, ev) : OMTakeResult::NotConsumed;
        }
        FnChart& mO;
    };
    OMComponentState mRoot;
    Leaf mLeaf;
};

} // namespace oxftest
