#pragma once

// The script commands that keep a session variable tied to an input after
// they have succeeded, until they are cancelled: one mirrors the input, the
// other accumulates its changes (a knob that wraps round its raw range) into
// a clamped value. PollingTimeMs names a session variable or is an integer:
// positive polls at that period, negative follows a digital input's
// interrupts (mirror only), 0 stops; a change of the variable moves between
// them.

#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/cvariableobserver.h"
#include "messaging/msgi/cmsgtimer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace IOPI {

class IAnalogInput;
class IDigitalInput;
class IMachinePosition;

// The input a tie reads: of the first kind the point is, in the order
// digital input, analog input, machine position; started up and enabled.
struct STiedInput {
    IDigitalInput* digital = nullptr;
    IAnalogInput* analog = nullptr;
    IMachinePosition* position = nullptr;

    bool isBound() const { return digital != nullptr || analog != nullptr || position != nullptr; }
    // Once, when a registry knows the name.
    void bind(const std::string& name);
};

class CCmdIOPInputToVariablePermanently : public CMDI::CTypedCmd<CCmdIOPInputToVariablePermanently>,
                                          public MSGI::CMsgTimer::CMsgTimerReceiver,
                                          public CMDI::CVariableObserver {
public:
    ZEL_COMMAND(CCmdIOPInputToVariablePermanently)

    // Takes the digital input's interrupts to the session's thread.
    class CInterruptReceiver;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPInputToVariablePermanently::mName),
            CMDI::attribute("Variable", &CCmdIOPInputToVariablePermanently::mVariable),
            CMDI::attribute("PollingTimeMs", &CCmdIOPInputToVariablePermanently::mPollingTimeMs));
    }

    CCmdIOPInputToVariablePermanently();
    ~CCmdIOPInputToVariablePermanently() override;

    void prepare() override;
    void doExecute() override;
    void onCancel() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;
    void onVariableChanged(const std::string& name, double value) override;

    // One read into the variable; false when there is nothing to read.
    bool pollInput();
    bool isInInterruptMode() const { return mInterrupts != nullptr; }

    std::string mName;
    std::string mVariable;
    std::string mPollingTimeMs;

private:
    void startInterruptMode();
    void stopInterruptMode();

    bool mRunning = false;
    STiedInput mInput;
    std::unique_ptr<CInterruptReceiver> mInterrupts;
};

class CCmdIOPInputTiesVariablePermanently : public CMDI::CTypedCmd<CCmdIOPInputTiesVariablePermanently>,
                                            public MSGI::CMsgTimer::CMsgTimerReceiver,
                                            public CMDI::CVariableObserver {
public:
    ZEL_COMMAND(CCmdIOPInputTiesVariablePermanently)

    // The raw range of a machine position.
    static constexpr std::int32_t kPositionMin = 0;
    static constexpr std::int32_t kPositionMax = 143;

    static auto attributes()
    {
        using C = CCmdIOPInputTiesVariablePermanently;
        return std::make_tuple(CMDI::attribute("Name", &C::mName), CMDI::attribute("Variable", &C::mVariable),
            CMDI::attribute("PollingTimeMs", &C::mPollingTimeMs), CMDI::attribute("InitialValue", &C::mInitialValue),
            CMDI::attribute("RangeMin", &C::mRangeMin), CMDI::attribute("RangeMax", &C::mRangeMax));
    }

    void prepare() override;
    void doExecute() override;
    void onCancel() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;
    void onVariableChanged(const std::string& name, double value) override;

    // One step: the change of the raw value, the shorter way round its
    // range, added to InitialValue, which is clamped and written.
    void pollInput();

    std::string mName;
    std::string mVariable;
    std::string mPollingTimeMs;
    // The running sum; it is written back with the command.
    double mInitialValue = 0.0;
    double mRangeMin = 0.0;
    double mRangeMax = 0.0;

private:
    bool read(std::int32_t& value);

    bool mRunning = false;
    STiedInput mInput;
    std::int32_t mLastRaw = 0;
    std::int32_t mRawMin = 0;
    std::int32_t mRawMax = 0;
};

} // namespace IOPI
