#pragma once

#include "links/vcp/cvcphandler.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uici/cmsguicmessageboxshow.h"

#include <list>
#include <memory>
#include <string>

class OMThread;

namespace VCP {

class CVCP_SP_ChangeParam;

// What the service protocol's answers share: AA 21, the payload length,
// the machine as source, the request's source as destination, its session,
// its command with 0x40 and the status; a read answer adds its text and 0.
std::string buildSPAnswer(const VCPI::CVCPPackage& request, bool done, const std::string* text = nullptr);

// The service protocol (protocol 1): reads parameters and the status flags,
// writes parameters and runs scripts for the accessory.
class CVCP_SP : public CVCPHandler, public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender {
public:
    static constexpr std::int32_t kInterfaceSerialSubMode = 163;

    class CScriptCB;
    // The answers of the scripts still running, which their owner ends
    // when it goes.
    using TScriptAnswers = std::list<CScriptCB*>;

    // The answer of a script run, when it ends; it goes with its answer.
    class CScriptCB : public CMDI::CCmdExecuter::ICmdExecuterCB, public VCPI::CMsgVCPPackage::CMsgVCPPackageSender {
    public:
        CScriptCB(const VCPI::CVCPPackagePtr& request, const std::string& file, CMDI::CCmdExecuter& executer,
            TScriptAnswers& running);
        void onCmdExecuterFailed() override;
        void onCmdExecuterSuccessful() override;
        // Ends the script without an answer, and goes.
        void abandon();

    private:
        ~CScriptCB() override;
        void answer(bool done);

        VCPI::CVCPPackagePtr mRequest;
        std::string mFile;
        CMDI::CCmdExecuter& mExecuter;
        TScriptAnswers& mRunning;
    };

    using TWriteRequests = std::list<std::unique_ptr<CVCP_SP_ChangeParam>>;

    // Scripts run on the thread given.
    CVCP_SP(TWriteRequests& writeRequests, TScriptAnswers& scriptAnswers, OMThread* thread);

    void handle(const VCPI::CVCPPackagePtr& package) override;

    // The status flags of a read of id 0.
    static std::int32_t computeStatusFlags();

private:
    void readParameter(const VCPI::CVCPPackagePtr& package);
    void writeParameter(const VCPI::CVCPPackagePtr& package);
    void executeScript(const VCPI::CVCPPackagePtr& package);
    void answer(const VCPI::CVCPPackage& request, bool done, const std::string* text = nullptr);

    TWriteRequests& mWriteRequests;
    TScriptAnswers& mScriptAnswers;
    OMThread* mThread;
};

// One accepted write request: answers done at the first change of its
// parameter, failed after 5000 ms or at once when the request cannot be made.
class CVCP_SP_ChangeParam : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                            public MSGI::CMsgTimer::CMsgTimerReceiver,
                            public VCPI::CMsgVCPPackage::CMsgVCPPackageSender,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr std::uint32_t kTimeoutMs = 5000;

    explicit CVCP_SP_ChangeParam(const VCPI::CVCPPackagePtr& request);
    ~CVCP_SP_ChangeParam() override;

    // Checks the request and sends the change, or answers at once.
    void start();
    std::int32_t getParameterId() const { return mParameterId; }
    bool isAnswered() const { return mAnswered; }

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;

private:
    void answer(bool done);
    std::string name() const;

    VCPI::CVCPPackagePtr mRequest;
    std::int32_t mParameterId;
    std::int32_t mSessionId;
    bool mAnswered = false;
    bool mListening = false;
};

} // namespace VCP
