#pragma once

#include "axes/pcsi/pcsrecords.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "frame/symi/cconfirmationtoken.h"
#include "io/iopi/iinterruptcb.h"
#include "messaging/msgi/cmsgvalue.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablefloat.h"
#include "trace/tcsi/cobservablelong.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace IOPI {
class IDigitalInput;
class IMachinePosition;
class IIOPoint;
} // namespace IOPI

namespace PFPNG1 {

class CPFPConditionController;

// Where the presser foot really is: the optical counter "diPfpAbCounter"
// counts its travel, the overlift input "diPfpOverlift" marks the reference.
// Fills the samples of the pressure control. Stored as
// "PFPNG1_CPresserFootMeasure"; runs on the component's thread.
class CPresserFootMeasure : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "PFPNG1_CPresserFootMeasure";

    // The position observer: references the counter at the first rising
    // overlift edge, checks every later one for lost counts and reports the
    // overlift to the condition controller.
    class CPresserFootPosition : public OMReactive,
                                 public IOPI::IInterruptCB,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                 public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                 public MSGI::CMsgValue::Receiver {
    public:
        static constexpr const char* kOverliftInput = "diPfpOverlift";
        static constexpr const char* kCounterInput = "diPfpAbCounter";
        static constexpr const char* kWindowName = "PFP_Clearance";
        static constexpr std::int32_t kTolerance = 10;
        static constexpr double kNominalCalibrationPosition = 10.5;
        // Overlift events queued at most.
        static constexpr std::int32_t kMaxQueuedEvents = 50;

        // A failure to take the overlift input fails the token.
        CPresserFootPosition(double calibrationPosition, double factor, double offset,
            const SYMI::CConfirmationTokenPtr& token, CPFPConditionController* conditions, OMThread* thread);
        ~CPresserFootPosition() override;

        // The foot's position in mm; false while it is not referenced.
        bool getFootPosition(float& position);

        // IO interrupt's thread: queues the edge.
        void onInterrupt() override;
        OMTakeResult consumeEvent(OMEvent& ev) override;

        void onMessage(const PARI::CMsgPARParameterChanged& message) override;
        void onMessage(const UMSI::CMsgUMSPositionWindowReached&) override {}
        void onMessage(const MSGI::CMsgValue& message) override;

        bool isReferenced() const { return mReferenced; }
        bool isOverlift() const { return mOverlift; }
        std::int32_t getCounterOffset() const { return mCounterOffset; }
        std::int32_t getUpperBound() const { return mUpperBound; }
        std::int32_t getLowerBound() const { return mLowerBound; }
        double getCalibrationPosition() const { return mCalibrationPosition; }
        std::int32_t normalise(std::int32_t count) const;
        // The counter's modulus: its largest value + 1, 256 without one.
        std::int32_t getCounterRange() const;
        // Tests: the last d is kept process-wide.
        static void resetLastDeviation();

    private:
        void onOverlift(std::int32_t count, bool level);
        void publishPosition(float position);

        bool mReferenced = false;
        std::int32_t mCounterOffset = 0;
        double mCalibrationPosition;
        double mNominalCalibrationPosition = kNominalCalibrationPosition;
        std::string mWindowName = kWindowName;
        std::int32_t mTolerance = kTolerance;
        std::int32_t mUpperBound = 255;
        std::int32_t mLowerBound = 0;
        double mFactor;
        bool mOverlift = false;
        TCSI::CObservableFloat mPositionObservable;
        TCSI::CObservableLong mRawObservable;
        std::string mOverliftName = kOverliftInput;
        std::string mCounterName = kCounterInput;
        CPFPConditionController* mConditions;
        IOPI::IDigitalInput* mOverliftInput = nullptr;
        IOPI::IDigitalInput* mCounterInput = nullptr;
    };

    CPresserFootMeasure(CPFPConditionController* conditions, OMThread* thread);
    ~CPresserFootMeasure() override;
    CPresserFootMeasure(const CPresserFootMeasure&) = delete;
    CPresserFootMeasure& operator=(const CPresserFootMeasure&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    void initialize(SYMI::CConfirmationTokenPtr token);
    bool readConfiguration();
    // Speed, shaft angle and foot position with the stepper's position.
    void sample(PCSI::CPresserFootSample& sample, double stepperMm, bool stepperBusy);

    CPresserFootPosition* getPosition() const { return mPosition.get(); }

    // Configuration.
    double mCalibrationPosition = 10.5;
    std::int32_t mExceptionRange = 0;
    double mFactor = -0.14;
    double mOffset = 17.5;

private:
    std::uint16_t mObjectId = 1;
    OMThread* mThread;
    CPFPConditionController* mConditions;
    std::unique_ptr<CPresserFootPosition> mPosition;
    IOPI::IMachinePosition* mMachinePosition = nullptr;
    IOPI::IDigitalInput* mSpeed = nullptr;
};

} // namespace PFPNG1
