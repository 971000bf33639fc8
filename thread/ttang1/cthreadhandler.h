#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <memory>
#include <string>

namespace PARI {
class CParamSetPacker;
}

namespace TTANG1 {

// Loads the parameter set "TTA_THREAD_<name>" of the selected thread. A
// thread without a stored set changes nothing.
class CThreadHandler : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    static constexpr const char* kSetPrefix = "TTA_THREAD_";

    CThreadHandler();
    ~CThreadHandler() override;

    // The calibrate step: the set of the latest ZEL_TTA_CURRENT_THREAD.
    void loadThread(SYMI::CConfirmationTokenPtr token);
    bool loadThreadSet(const std::string& name);

    void onMessage(const PARI::CMsgPARChangeParameter& message) override;

private:
    std::unique_ptr<PARI::CParamSetPacker> mLastSet;
};

} // namespace TTANG1
