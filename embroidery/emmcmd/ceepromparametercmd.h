#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparametercmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace EMMCmd {

// A module-parameter request of a script: asks the installed module EEPROM
// parameters to read or write (Derived::request) and waits up to 500 ms
// for the generation to publish the parameter's value.
template <class Derived> class CEepromParameterCmd : public CMDI::CTypedCmd<Derived> {
public:
    static constexpr std::int32_t kTimeoutMs = 500;
    using CParamReceiver = PARI::CCommandParamReceiver<CEepromParameterCmd, PARI::CMsgPARParameterChanged>;

    void doExecute() override;
    void onTimeout() override;
    void onParameterMessage(const PARI::CMsgPARParameterChanged& message);

    std::int32_t getWatchedId() const { return mWatchedId; }

    std::string mParamName;

private:
    void stopWaiting();

    std::int32_t mWatchedId = -1;
    // Made on the first wait, so that it delivers on the session's thread.
    std::unique_ptr<CParamReceiver> mReceiver;
};

} // namespace EMMCmd
