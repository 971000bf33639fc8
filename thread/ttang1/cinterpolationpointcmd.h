#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttang1/iregulationcmd.h"

#include <cstdint>

namespace TTANG1 {

class CConfiguration;

// Extrapolates the steps of the highest point from the two calibrated ones,
// keeps them within MaxPointSteps at the tension PointFs and writes them to
// SRC_TTA_HIGHEST_TENSION_STEPS. Equal weights or tensions, which leave no
// line to follow, fail the command with an internal error.
class CInterpolationPointCmd : public IRegulationCmd,
                               public MSGI::CMsgTimer::CMsgTimerReceiver,
                               public TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    static constexpr const char* kClassName = "CInterpolationPointCmd";

    explicit CInterpolationPointCmd(CConfiguration* configuration);

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    void connect() override;
    void disconnect() override;
    std::int32_t getCmdType() const override { return 3; }
    void start() override;

    void onMessage(const MSGI::CMsgTimer& message) override;
    void onMessage(const TTAI::CMsgTTAScriptStateChanged& message) override;

    // Whether the interpolation could be made; false with an Error trace
    // for a pair of equal values.
    bool interpolate();

    double mPointFs = 0.0;
    std::int32_t mMaxPointSteps = 0;

private:
    CConfiguration* mConfiguration;
};

} // namespace TTANG1
