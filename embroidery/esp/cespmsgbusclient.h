#pragma once

#include "messaging/msbi/cmsgbusclient.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace MSBI {
class CRecalcStitchList;
}

namespace ESP {

class CEmbroideryStitchProcessor;

// The service side of the stitch recalculation on the thread "ESP": queues
// the requested items in arrival order and runs them one at a time, each as
// a task of its own; a result or an abort of an item ends it.
class CESPMsgBusClient : public MSBI::CMsgBusClient {
public:
    // A task that is asked to stop is looked at again after this time.
    static constexpr unsigned kWaitStepMs = 10;

    explicit CESPMsgBusClient(OMThread* thread);
    ~CESPMsgBusClient() override;

    std::string getName() const override { return "ESP"; }
    void onMsgEbyRecalculateStitchData(MSBI::CMsgEbyRecalculateStitchData& message) override;
    void onMsgEbyRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& message) override;
    void onMsgEbyRecalculateStitchDataAbort(MSBI::CMsgEbyRecalculateStitchDataAbort& message) override;
    OMTakeResult consumeEvent(OMEvent& ev) override;

    // On the client's thread.
    std::size_t getQueueLength() const { return mQueue.size(); }
    std::int32_t getRunningKey() const;

private:
    struct CItem {
        CItem(std::int32_t key, MSBI::CRecalcStitchList* data, float length, float density, float scaleX, float scaleY);
        ~CItem();
        CItem(const CItem&) = delete;
        CItem& operator=(const CItem&) = delete;

        std::int32_t key;
        MSBI::CRecalcStitchList* data;
        float length;
        float density;
        float scaleX;
        float scaleY;
    };

    void finish(std::int32_t key);
    void startFirst();
    // Releases the running task once its body has ended; false while it runs.
    bool releaseEndedTask();

    CEmbroideryStitchProcessor* mTask = nullptr;
    std::deque<std::unique_ptr<CItem>> mQueue;
    OMTimeoutHandle mWait;
};

} // namespace ESP
