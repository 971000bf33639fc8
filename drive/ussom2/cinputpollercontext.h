#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "io/uhdi/iinputpollercb.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace UHD {
class CDigitalInputPoller;
}

namespace USS {

class CUpperShaftSecurity;

// One watched input of the safety circuit: polls it every 20 ms on the
// security's thread and tells the security each change.
class CInputPollerContext : public UHDI::IInputPollerCB {
public:
    static constexpr std::uint32_t kPollingRateMs = 20;

    CInputPollerContext(std::string pointName, OMThread* thread, CUpperShaftSecurity& security);
    ~CInputPollerContext() override;

    // Whether the registry holds the input, as a digital input; an Error
    // trace names it when not.
    bool checkPoint() const;
    // Without the input nothing is watched (and the value stays false).
    void initialize(SYMI::CConfirmationTokenPtr token);
    void startPolling();
    void onInputValue(std::int32_t value) override;

    const std::string& getPointName() const { return mPointName; }
    // The last value told; false for an input that is not watched, so that a
    // missing enable line never counts as given.
    bool getLastValue() const { return mPoller != nullptr && mLastValue; }
    bool isWatched() const { return mPoller != nullptr; }

private:
    std::string mPointName;
    OMThread* mThread;
    CUpperShaftSecurity& mSecurity;
    bool mLastValue = true;
    std::unique_ptr<UHD::CDigitalInputPoller> mPoller;
};

} // namespace USS
