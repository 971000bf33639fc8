#pragma once

#include "frame/mmu/cpagedallocation.h"
#include "messaging/cmdi/icmd.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace CMDI {

// The state chart of one command, on its session's thread: runs the
// command's work and keeps its single timeout.
// Made with every command of a script: its block and its chart's come from
// paged pools.
class ICmd::CAsyncRunner : public OMReactive, public MMU::CPagedAllocation<ICmd::CAsyncRunner> {
public:
    // The timer of the runner; made on the session's thread, so its expiry
    // is handled there.
    class CTimeout : public MSGI::CMsgTimer::CMsgTimerReceiver {
    public:
        explicit CTimeout(CAsyncRunner& runner)
            : mRunner(runner)
        {
        }
        void onMessage(const MSGI::CMsgTimer& message) override;

    private:
        CAsyncRunner& mRunner;
    };

    CAsyncRunner(ICmd& command, OMThread* thread);
    ~CAsyncRunner() override;

    // Sends itself the stop of the timeout when one is running.
    void cancelTimeout();
    bool isCheckingTimeout() const;
    CTimeout* getTimeout() const { return mTimeout.get(); }
    ICmd& getCommand() const { return mCommand; }

private:
    struct Chart;

    void doExecute();
    bool startTimer(std::int32_t milliseconds);
    void stopTimer();
    void onTimerExpired();
    // Arms the timer with as much of the time left as one period holds.
    void armNextPeriod();

    std::unique_ptr<CTimeout> mTimeout;
    // Of a timeout longer than one timer period: what the periods after the
    // running one still have to count.
    std::uint32_t mRemainingMs = 0;
    ICmd& mCommand;

    OMChartPtr<Chart> mChart;
};

} // namespace CMDI
