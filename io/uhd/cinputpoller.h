#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>

class OMThread;

namespace IOPI {
class IIOPoint;
}

namespace UHDI {
class IInputPollerCB;
}

namespace UHD {

// What the digital and the analog poller share: an input read at a fixed
// period on the owner's thread, its value told to one callback when polling
// starts and then on each change worth reporting. The settings are
// serialisable attributes. Working { Idle, Running { Polling } }, then
// Deinitialized, which the poller reaches before it is destroyed.
class CInputPoller : public OMReactive, public SERI::IComplexType {
public:
    // Where each kind of misuse is reported: the poller class's own source
    // and its lines.
    struct CReportLines {
        const char* source;
        std::int32_t nullThread;
        std::int32_t nullInput;
        std::int32_t nullCallback;
        std::int32_t startNotPosted;
        std::int32_t stopNotPosted;
        std::int32_t periodZero;
        std::int32_t filterZero;
        std::int32_t filterAbove;
        std::int32_t firstReadFailed;
        std::int32_t tickReadFailed;
    };

    ~CInputPoller() override;

    // In the owner's initialisation step: starts the input and the chart;
    // the token fails when either refuses or the settings are unusable.
    void initialize(SYMI::CConfirmationTokenPtr token);
    // Any thread.
    virtual void start();
    virtual void stop();
    // The owner's terminate step; the destructor does it when it was not done.
    void deinitialize();

    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // Settings read from outside that cannot be used are a format error.
    void readFrom(SERI::IInputStreamer& streamer) override;

    std::uint32_t getPollingRate() const { return mPollingRateMs; }
    std::int32_t getLastValue() const { return mLastValue; }
    bool isRunning() const;
    bool isDeinitialized() const;

protected:
    // Null thread, input or callback are program errors.
    CInputPoller(std::uint32_t pollingRateMs, UHDI::IInputPollerCB* callback, IOPI::IIOPoint* input, OMThread* thread,
        const CReportLines& lines);

    // Why the settings cannot be used, and the line that reports it; null
    // when they can.
    virtual const char* checkSettings(std::int32_t& line) const;
    const CReportLines& reportLines() const { return mLines; }
    virtual void onEnterRunning() {}
    virtual bool readInput(std::int32_t& value) = 0;
    // Whether the new value is worth a report.
    virtual bool isChange(std::int32_t value) const = 0;
    // Whether a tick may read at all.
    virtual bool mayPoll() const { return true; }

    std::uint32_t mPollingRateMs;

private:
    struct Chart;

    void enterRunning();
    void leaveRunning();
    void poll();

    const CReportLines& mLines;
    std::int32_t mLastValue = 0;
    IOPI::IIOPoint* mInput;
    UHDI::IInputPollerCB* mCallback;
    std::uint16_t mObjectId = 0;

    OMChartPtr<Chart> mChart;
};

} // namespace UHD
