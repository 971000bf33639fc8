#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/emmcmd/iadjustthreadtension.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"

#include <cstdint>

namespace EMMStrategiesNG {

// Sets the machine's thread tension for the design driver: raised by the
// modification factor as embroidering starts, until the hoop has reported
// standing still often enough or the drive stops, and otherwise the value
// the driver asks for, never above the maximum. Runs on the driver's
// thread.
class CAdjustThreadTension : public OMReactive,
                             public EMMCmd::IAdjustThreadTension,
                             public EBYI::CMsgEBYHoopStatus::Receiver,
                             public UMSI::CMsgUMSDriveState::Receiver,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr const char* kClassName = "EMM_AdjustThreadTension";

    explicit CAdjustThreadTension(OMThread* thread);
    ~CAdjustThreadTension() override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    void onMessage(const EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart& message) override;
    void onMessage(const EBYI::CMsgEBYHoopStatus& message) override;
    void onMessage(const UMSI::CMsgUMSDriveState& message) override;
    void startBehavior(SYMI::CConfirmationTokenPtr token) override;
    void setThreadTension(double value) override;

    bool isRaised() const;
    double getLastTension() const { return mLastTension; }

    double mMaxOfs = 0.0;
    std::int32_t mModificationCount = 0;
    double mModificationFactor = 1.0;
    bool mModifyOfsOnStart = false;

private:
    struct Chart;

    // min(MaxOfs, factor * base tension); 0 without a tension.
    double target() const;
    void publish(double value);
    void setListening(bool on);
    void raise();
    void restore();
    void applySet(double value);

    double mLastTension = 1.0;
    double mCurrentFactor = 1.0;
    std::int32_t mHoopReportCount = 0;
    std::uint16_t mObjectId = 1;
    OMChartPtr<Chart> mChart;
};

} // namespace EMMStrategiesNG
