#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CCV {

// Publishes one condition item from a fact the condition checks see
// themselves; the item-state registry lets only changes through.
class CConditionServer : public CCVI::CMsgCCVConditionItemStateChanged::Sender {
public:
    ~CConditionServer() override = default;

protected:
    void publish(std::int32_t itemId, bool fulFilled, bool needsUserConfirmation)
    {
        CCVI::CMsgCCVConditionItemStateChanged::Sender::send(itemId, fulFilled, needsUserConfirmation);
    }
};

// The item is fulfilled while a bool parameter has the expected value. With
// a violation delay, a mismatch is published only when it lasts that long.
// A violation report asks the parameter's owner, if it has one, for the
// expected value.
class CParamServer : public CConditionServer,
                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                     public MSGI::CMsgTimer::CMsgTimerReceiver,
                     public CCVI::CMsgCCVConditionItemViolated::Receiver,
                     public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    CParamServer(std::int32_t parameterId, bool expected, std::int32_t itemId, std::uint32_t violationDelayMs = 0);

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemViolated& message) override;

private:
    bool matches() const;

    std::int32_t mItemId;
    std::uint32_t mViolationDelayMs;
    bool mTimerArmed = false;
    std::int32_t mParameterId;
    bool mExpected;
};

// "NeedleZPositionTop": inside the main shaft's window, watched only while
// the shaft is not being positioned.
class CNeedleZServer : public CConditionServer,
                       public UMSI::CMsgUMSDriveState::Receiver,
                       public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
public:
    static constexpr const char* kTopWindow = "CCV_NeedleTop";
    static constexpr const char* kBottomWindow = "CCV_NeedleBottom";

    explicit CNeedleZServer(bool top = true);

    void onMessage(const UMSI::CMsgUMSDriveState& message) override;
    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;

private:
    const char* window() const { return mTop ? kTopWindow : kBottomWindow; }

    bool mInWindow = true;
    bool mTop;
};

// The item is fulfilled while a text parameter holds a text other than the
// reference.
class CTestConditionServer : public CConditionServer,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    CTestConditionServer(std::int32_t parameterId, const std::string& reference, std::int32_t itemId);

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    bool differs() const;

    std::int32_t mItemId;
    std::int32_t mParameterId;
    std::string mReference;
};

// In the embroidery layer modes of its list: fulfilled while the mounted
// presser foot, stitch plate and needle are the recommended ones or among
// their alternatives.
class CEmbroideryToolsServer : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                               public CConditionServer,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    CEmbroideryToolsServer(std::vector<std::int32_t> layerModes, std::int32_t itemId);

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    // The tool's name against its recommendation and the comma-separated
    // alternatives.
    static bool fits(std::int32_t nameId, std::int32_t recommendationId, std::int32_t alternativesId);

private:
    std::int32_t mItemId;
    std::vector<std::int32_t> mLayerModes;
};

// The servers of the condition checks, created (and publishing their first
// states) in table order.
class CCVCommonConditionServer {
public:
    CCVCommonConditionServer();

    const std::vector<std::unique_ptr<CConditionServer>>& getServers() const { return mServers; }

private:
    std::vector<std::unique_ptr<CConditionServer>> mServers;
};

} // namespace CCV
