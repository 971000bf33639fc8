#pragma once

#include "drive/ums/ispeedmeasurecb.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/tcsi/cobservablelong.h"

#include <cstdint>
#include <memory>

namespace UMS {

class CSpeedMeasuring;
class CWindowEncoderManager;

// Publishes the measured shaft speed as ZEL_CURRENT_SPEED when it moved by
// more than 2 rpm from the last one published.
class CSpeedMsgHandler : public ISpeedMeasureCB, public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    static constexpr std::int32_t kPeriodMs = 500;
    static constexpr std::int32_t kHysteresis = 2;

    CSpeedMsgHandler();
    ~CSpeedMsgHandler() override;

    // Starts measuring on the manager's thread and publishes 0.
    void initialize(CWindowEncoderManager* windows);
    void onSpeedMeasured(std::int32_t rpm) override;

    std::int32_t getLastPublished() const { return mLastPublished; }

private:
    void publish(std::int32_t rpm);

    std::int32_t mLastPublished = 0;
    TCSI::CObservableLong mSpeedObservable;
    std::unique_ptr<CSpeedMeasuring> mMeasuring;
};

} // namespace UMS
