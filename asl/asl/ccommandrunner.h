#pragma once

#include "asl/asl/ivsrcommandexecutor.h"
#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"

#include <array>
#include <cstdint>

namespace ASL {

// Executes foot commands strictly one at a time in the order they were
// added, so the one serial link never carries two requests at once.
class CCommandRunner : public OMReactive, public IVsrCommandExecutor {
public:
    static constexpr std::uint16_t kQueueSize = 16;

    explicit CCommandRunner(OMThread* thread);
    ~CCommandRunner() override;

    void addCommand(CVsrCommand* command, IVSRFootCB* callback);
    void cancel();
    void prepareTerminate(SYMI::CConfirmationTokenPtr token);

    void onCommandExecuted(CVsrCommand* command) override;
    void onCommandFailed(CVsrCommand* command, IVSRFootCB* callback) override;
    void onCommandTimeout(CVsrCommand* command, IVSRFootCB* callback) override;

    bool isIdle() const;
    bool isTerminationPrepared() const;
    std::uint16_t getWaitingCount() const;

private:
    struct Chart;
    struct SEntry {
        CVsrCommand* command = nullptr;
        IVSRFootCB* callback = nullptr;
    };
    void post(OMEvent* event);
    void clearQueue();
    void store(CVsrCommand* command, IVSRFootCB* callback);
    void executeNext();

    std::array<SEntry, kQueueSize> mQueue {};
    std::uint16_t mWriteIndex = 0;
    std::uint16_t mReadIndex = 0;
    bool mExecutePosted = false;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
