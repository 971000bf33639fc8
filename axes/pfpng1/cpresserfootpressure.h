#pragma once

#include "axes/pcsi/pcsrecords.h"
#include "axes/pfpi/cmsgpfpcontrolunit.h"
#include "axes/pfpi/cmsgpfpsteppercalibrate.h"
#include "axes/pfpi/cmsgpfpsteppermovetoposition.h"
#include "axes/pfpi/cmsgpfpsteppermovetopositionmm.h"
#include "axes/pfpi/cmsgpfpstepperstatechanged.h"
#include "axes/pfpng1/ipresserfootstepper.h"
#include "frame/symi/cconfirmationtoken.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMChart.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <optional>

class OMThread;

namespace PARI {
class CPublicParamSetPacker;
}

namespace PFPI {
class IPresserFootControlUnit;
}

namespace PFPNG1 {

class CPFPConditionController;
class CPFPStepperHandler;
class CPresserFootControlUnitConst;
class CPresserFootMeasure;

// The presser-foot pressure state machine: positions the foot on request
// and, while control is requested and the foot stands in the pressure
// range, runs the control unit once per cycle and moves the stepper where
// it says. Owns the stepper handler, the measurement, the condition
// controller and the constant control unit. Stored as
// "PFPNG1_CPresserFootPressure"; everything runs on the component's thread.
class CPresserFootPressure : public OMReactive,
                             public PFPI::CMsgPFPStepperStateChanged::Sender,
                             public PFPI::CMsgPFPStepperMoveToPosition::Receiver,
                             public PFPI::CMsgPFPStepperCalibrate::Receiver,
                             public SERI::IComplexType,
                             public PFPI::CMsgPFPControlUnit::Receiver,
                             public MSGI::CMsgTimer::CMsgTimerReceiver,
                             public PFPI::CMsgPFPStepperMoveToPositionMm::Receiver,
                             public IPresserFootStepperOwner {
public:
    static constexpr const char* kClassName = "PFPNG1_CPresserFootPressure";
    static constexpr const char* kCalibrationSet = "SRC_CALIBRATION_PFP";

    // On the component's thread.
    explicit CPresserFootPressure(OMThread* thread);
    ~CPresserFootPressure() override;
    CPresserFootPressure(const CPresserFootPressure&) = delete;
    CPresserFootPressure& operator=(const CPresserFootPressure&) = delete;

    virtual void initialize(SYMI::CConfirmationTokenPtr token);
    virtual void stopCycle(SYMI::CConfirmationTokenPtr token);
    // Every part is read; false when one failed.
    virtual bool readConfiguration();
    virtual bool resolveRelations() { return true; }
    void onStepperStateChanged(std::optional<std::int32_t> position, std::optional<std::int32_t> next) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    void onMessage(const PFPI::CMsgPFPStepperMoveToPosition& message) override;
    void onMessage(const PFPI::CMsgPFPStepperCalibrate& message) override;
    void onMessage(const PFPI::CMsgPFPControlUnit& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;
    void onMessage(const PFPI::CMsgPFPStepperMoveToPositionMm& message) override;

    // PressureRangeEnd <= steps <= PressureRangeBegin.
    bool isInPressureRange(std::int32_t steps) const;
    // The active leaf's name, "" before the start.
    const char* getStateName() const;

    CPFPStepperHandler& getStepper() const { return *mStepper; }
    CPresserFootMeasure& getMeasure() const { return *mMeasure; }
    CPFPConditionController& getConditions() const { return *mConditions; }
    PFPI::IPresserFootControlUnit* getControlUnit() const { return mControlUnit; }
    std::int32_t getTimeMs() const { return mTimeMs; }

    // Configuration.
    std::int32_t mPressureRangeBegin = 0;
    std::int32_t mPressureRangeEnd = -896;

private:
    struct Chart;

    bool canControl() const;
    void takeSample();
    void controlStep();
    // Steps; the millimetres of an Mm request.
    void moveRequest(std::int32_t target, std::optional<double> mm);
    void publishState(std::optional<std::int32_t> position, std::optional<std::int32_t> next);
    void take(OMEvent& ev);

    std::uint16_t mObjectId = 1;
    std::int32_t mTimeMs = 0;
    PCSI::CPresserFootSample mSample;
    bool mSampleBusy = false;
    std::unique_ptr<PARI::CPublicParamSetPacker> mCalibration;
    PFPI::IPresserFootControlUnit* mControlUnit = nullptr;
    std::unique_ptr<CPresserFootControlUnitConst> mConstUnit;
    std::unique_ptr<CPFPConditionController> mConditions;
    std::unique_ptr<CPresserFootMeasure> mMeasure;
    std::unique_ptr<CPFPStepperHandler> mStepper;
    // Last, so that the states go first.
    OMChartPtr<Chart> mChart;
};

} // namespace PFPNG1
