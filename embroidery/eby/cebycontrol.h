#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/erunmodes.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "parameters/pari/cmsgparchangeparameter.h"

#include <memory>

namespace PARI {
class CPublicParamSetPacker;
}

namespace EBY {

// The embroidery manager's own work on its thread: the public parameter
// set "EBY", the check of the module connection during calibration (after
// which the other embroidery scripts run) and the machine thread tension
// on entering embroidery. A module attached after the start is checked
// when the machine enters embroidery, until one check has passed.
class CEbyControl : public CMDI::CCmdExecuter::ICmdExecuterCB,
                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr const char* kScripts = "embroideryscripts.zip";
    static constexpr const char* kConnectionCheck = "embroideryscripts.zip|_check_module_connection.xml";
    // A module attached as embroidery is entered may not answer yet: that
    // check is asked once more, half a second later.
    static constexpr const char* kConnectionCheckAgain = "embroideryscripts.zip|_check_module_connection_again.xml";

    CEbyControl();
    ~CEbyControl() override;
    CEbyControl(const CEbyControl&) = delete;
    CEbyControl& operator=(const CEbyControl&) = delete;

    // Runs the connection check; the step lasts until it reports, and ends
    // at once when the script cannot be had.
    void checkModuleConnection(SYMI::CConfirmationTokenPtr token, const char* script = kConnectionCheck);
    void onCmdExecuterFailed() override;
    void onCmdExecuterSuccessful() override;
    void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    // ZEL_THREAD_TENSION from the embroidery tension and its offsets.
    void setEmbroideryThreadTension();
    bool loadPublicParamSet();

private:
    SYMI::CConfirmationTokenPtr mToken;
    CMDI::CCmdExecuter* mExecuter = nullptr;
    // The embroidery scripts run for the rest of the machine's life.
    bool mScriptsStarted = false;
    bool mAskAgain = false;
    std::unique_ptr<PARI::CPublicParamSetPacker> mParameters;
};

} // namespace EBY
