#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>
#include <string>

namespace PFROstra2 {

class CPresserFootIdDetection;
class CPresserFootLoader;

// The presser-foot recognition's manager ("PFROstra2", 11): the detection
// of the attached foot and the loader of its parameter set, both on its
// thread.
class CPFRecognitionMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "PFROstra2";
    static constexpr int kOwnerId = 11;

    CPFRecognitionMGR();
    ~CPFRecognitionMGR() override;

    // Stores the one manager and registers it as a subsystem; a second one or
    // none is a failed assertion.
    static void registerInstance(CPFRecognitionMGR* manager);
    static CPFRecognitionMGR* getInstance();

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doStart() override;
    // The detection goes; the loader stays with the manager.
    void doTerminate() override;

    CPresserFootIdDetection* getDetection() const { return mDetection.get(); }
    CPresserFootLoader* getLoader() const { return mLoader.get(); }

private:
    std::unique_ptr<CPresserFootIdDetection> mDetection;
    std::unique_ptr<CPresserFootLoader> mLoader;
};

} // namespace PFROstra2
