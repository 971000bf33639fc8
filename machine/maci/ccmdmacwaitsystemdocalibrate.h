#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "machine/maci/cmsgmacsystemdocalibrate.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/icmdcontext.h"

#include <memory>

namespace MACI {

// The calibrate step a script took over: held until the session goes, or
// failed when its script fails.
class CCalibrateContext : public CMDI::ICmdContext {
public:
    ~CCalibrateContext() override = default;
    void onScriptFailed() override;
    // Releases a token stored before.
    void setToken(SYMI::CConfirmationTokenPtr token) { mToken = std::move(token); }
    bool holdsToken() const { return static_cast<bool>(mToken); }

private:
    SYMI::CConfirmationTokenPtr mToken;
};

// Waits for the machine controller's calibrate step (PostCalibrate false)
// or post-calibrate step and hands it to its session, so that the step ends
// with the script.
class CCmdMACWaitSystemDoCalibrate : public CMDI::CTypedCmd<CCmdMACWaitSystemDoCalibrate> {
public:
    ZEL_COMMAND(CCmdMACWaitSystemDoCalibrate)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("PostCalibrate", &CCmdMACWaitSystemDoCalibrate::mPostCalibrate));
    }

    CCmdMACWaitSystemDoCalibrate();
    ~CCmdMACWaitSystemDoCalibrate() override;

    void doExecute() override;
    void onStep(const CMsgMACSystemDoCalibrate& message);

    bool mPostCalibrate = false;

private:
    class CReceiver;

    std::unique_ptr<CReceiver> mReceiver;
};

} // namespace MACI
