#pragma once

#include "machine/ccvi/iccvmgr.h"

#include <memory>
#include <string>

namespace CCV {

class CCCVMsgHandler;
class CCCVSewingToolHandler;
class CCVCommonConditionServer;
class CCVNeedleLoader;
class CCVStitchplateLoader;
class CCVThreadlessHandler;
class CConditionSetDescriptorList;

// The condition checks' manager ("CCV", 20): makes the condition servers,
// the set handler and the sewing-tool handlers on its thread and loads the
// condition-set configuration.
class CCCVMGR : public CCVI::ICCVMGR {
public:
    static constexpr const char* kName = "CCV";
    static constexpr int kOwnerId = 20;

    CCCVMGR();
    ~CCCVMGR() override;

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }
    int getOwnerId() const { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    // Loads and validates "CCV_ConditionSets"; false stops the boot.
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CConditionSetDescriptorList* getConfiguration() const { return mConfiguration.get(); }
    CCCVMsgHandler* getMsgHandler() const { return mMsgHandler.get(); }

private:
    std::unique_ptr<CCVCommonConditionServer> mServers;
    std::unique_ptr<CConditionSetDescriptorList> mConfiguration;
    std::unique_ptr<CCCVMsgHandler> mMsgHandler;
    std::unique_ptr<CCCVSewingToolHandler> mSewingToolHandler;
    std::unique_ptr<CCVStitchplateLoader> mStitchplateLoader;
    std::unique_ptr<CCVNeedleLoader> mNeedleLoader;
    std::unique_ptr<CCVThreadlessHandler> mThreadlessHandler;
};

} // namespace CCV
