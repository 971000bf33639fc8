#pragma once

#include <cstdint>

namespace SWC {

class ISwcStitchManager;
class ISewingController;

// One sewing mode: the recipe of controller calls with which the mode
// changer starts and stops regular sewing. The derived modes change which
// upper-shaft control and which condition sets the main drive takes.
class CSwcMode {
public:
    CSwcMode(ISewingController* controller, ISwcStitchManager* stitchManager);
    virtual ~CSwcMode();
    CSwcMode(const CSwcMode&) = delete;
    CSwcMode& operator=(const CSwcMode&) = delete;

    virtual bool doDisableStart();
    virtual bool doEnableStart();
    virtual bool doRegisterMainDrive();
    virtual bool doRevokeConditions();
    virtual bool doSetConditions();
    // The controller's preparation of the mode; a refusal is raised as an
    // unsupported function and answered false.
    virtual bool doStartMode();
    // Always false, whatever the controller answers.
    virtual bool doStopMode(std::int32_t runMode);
    virtual bool doUnregisterMainDrive();

protected:
    // Null is an assertion report; the operation then calls nothing.
    ISewingController* controller() const;
    // Raises the mode's failure when a preparation was refused.
    bool startedWith(bool prepared, const char* failure) const;

private:
    ISewingController* mController;
    ISwcStitchManager* mStitchManager;
};

class CSwcModeRegularSewing : public CSwcMode {
public:
    using CSwcMode::CSwcMode;
};

class CSwcModeServiceBalanceAdjustmentSewing : public CSwcMode {
public:
    using CSwcMode::CSwcMode;
    bool doSetConditions() override;
};

class CSwcModeVsrSewing : public CSwcMode {
public:
    using CSwcMode::CSwcMode;
    bool doRegisterMainDrive() override;
    bool doSetConditions() override;
    bool doStartMode() override;
    bool doStopMode(std::int32_t runMode) override;
};

class CSwcModeVsrFreeHandSewing : public CSwcMode {
public:
    using CSwcMode::CSwcMode;
    bool doRegisterMainDrive() override;
    bool doSetConditions() override;
    bool doStartMode() override;
    bool doStopMode(std::int32_t runMode) override;
};

} // namespace SWC
