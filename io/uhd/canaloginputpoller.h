#pragma once

#include "io/uhd/cinputpoller.h"

#include <atomic>

namespace IOPI {
class IAnalogInput;
}

namespace UHD {

// Polls an analog input, averaged over a number of samples, and reports
// changes beyond a dead band from the last value reported.
class CAnalogInputPoller : public CInputPoller {
public:
    static constexpr const char* kClassName = "UHD::CAnalogInputPoller";
    static constexpr std::uint16_t kMaxFilterCount = 10;

    // discriminator: changes up to this size are not reported.
    CAnalogInputPoller(std::uint32_t pollingRateMs, std::uint16_t filterCount, std::uint32_t discriminator,
        UHDI::IInputPollerCB* callback, IOPI::IAnalogInput* input, OMThread* thread);

    const char* getClassName() const override { return kClassName; }
    // "PollingRate", "FilterCount", "Discriminator".
    void describe(SERI::ISerContext& sink) override;

    // Ticks handled from here on report nothing.
    void stop() override;

protected:
    const char* checkSettings(std::int32_t& line) const override;
    void onEnterRunning() override { mStarted = true; }
    bool readInput(std::int32_t& value) override;
    bool isChange(std::int32_t value) const override;
    bool mayPoll() const override { return mStarted; }

private:
    std::uint32_t mDiscriminator;
    std::uint16_t mFilterCount;
    std::atomic<bool> mStarted { false };
    IOPI::IAnalogInput* mAnalogInput;
};

} // namespace UHD
