/*
 * Declares a poller without a dead band: CInputPoller fetches a level through readInput() and
 * reports it when isChange() agrees.
 */
#pragma once

#include "io/uhd/cinputpoller.h"

namespace IOPI {
class IDigitalInput;
}

namespace UHD {

// Polls a digital input and reports each change.
class CDigitalInputPoller : public CInputPoller {
public:
    static constexpr const char* kClassName = "UHD::CDigitalInputPoller";

    CDigitalInputPoller(
        std::uint32_t pollingRateMs, UHDI::IInputPollerCB* callback, IOPI::IDigitalInput* input, OMThread* thread);

    const char* getClassName() const override { return kClassName; }
    // "PollingRate".
    void describe(SERI::ISerContext& sink) override;

protected:
    bool readInput(std::int32_t& value) override;
    // Readings of 0, 0, 1, 1, 0 give the reports 0, 1, 0, the first of them made on entering
    // Running.
    bool isChange(std::int32_t value) const override { return value != getLastValue(); }

private:
    IOPI::IDigitalInput* mDigitalInput;
};

} // namespace UHD
