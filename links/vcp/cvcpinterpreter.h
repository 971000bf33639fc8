#pragma once

#include "links/vcp/cvcp_sp.h"
#include "links/vcpi/cmsgvcpappconnected.h"
#include "links/vcpi/cmsgvcppackage.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "oxf/OMReactive.h"
#include "ui/uici/cmsguicmessageboxshow.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace VCP {

// Takes the packages addressed to the machine to the handler of their
// protocol, runs one script per connected application, and reports the
// thread items fulfilled in the thread-regulator sub mode.
class CVCPInterpreter : public VCPI::CMsgVCPPackage::CMsgVCPPackageReceiver,
                        public VCPI::CMsgVCPPackage::CMsgVCPPackageSender,
                        public VCPI::CMsgVCPAppConnected::CMsgVCPAppConnectedReceiver,
                        public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                        public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
public:
    static constexpr std::int32_t kThreadRegulatorSubMode = 172;
    static constexpr std::uint8_t kUnknownProtocolError = 0x12;

    // The script of one application: "<name>scripts.zip|enter.xml" runs
    // while the application is connected.
    class CAppScript : public OMReactive,
                       public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender,
                       public CMDI::CCmdExecuter::ICmdExecuterCB {
    public:
        CAppScript(const std::string& name, OMThread* thread);
        ~CAppScript() override;

        const std::string& getName() const { return mName; }
        void postStart();
        void postStop();
        const char* getStateName() const;

        void onCmdExecuterFailed() override;
        void onCmdExecuterSuccessful() override;

    private:
        struct Chart;

        void post(OMEvent* ev);
        void startScript();
        void stopScript();
        void ended(const char* how);

        std::string mName;
        CMDI::CCmdExecuter* mExecuter = nullptr;
        // The last start found no script to load.
        bool mLoadFailed = false;
        OMChartPtr<Chart> mChart;
    };

    explicit CVCPInterpreter(OMThread* thread);
    ~CVCPInterpreter() override;

    void onMessage(const VCPI::CMsgVCPPackage& message) override;
    void onMessage(const VCPI::CMsgVCPAppConnected& message) override;
    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;

    // The script of the application, or none.
    CAppScript* findScript(const std::string& name) const;
    std::size_t getScriptCount() const { return mScripts.size(); }

private:
    OMThread* mThread;
    std::vector<std::unique_ptr<CAppScript>> mScripts;
    // The write requests of the service protocol, in order of arrival.
    std::list<std::unique_ptr<CVCP_SP_ChangeParam>> mWriteRequests;
    // The answers of the service-protocol scripts still running.
    std::list<CVCP_SP::CScriptCB*> mScriptAnswers;
};

} // namespace VCP
