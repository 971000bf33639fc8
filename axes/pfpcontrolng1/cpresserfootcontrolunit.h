#pragma once

#include "axes/pcs/cpcsstrategyregistry.h"
#include "axes/pcsi/pcsrecords.h"
#include "axes/pfpi/ipresserfootcontrolunit.h"
#include "messaging/msgi/cmsgvalue.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PFPControlNG1 {

// The pressure range in mN and the pressure set in it.
class CPressureChanged : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "PFP_CPressureChanged";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Percent of the range above PressureMin.
    void setPercent(std::int32_t percent);

    std::int32_t mPressureMax = 22000;
    std::int32_t mPressureMin = 5000;
    std::int32_t mCurrent = 5000;

private:
    std::uint16_t mObjectId = 1;
};

// The regulating control unit: owns the operator's pressure, selects a
// strategy set by the pressure control type and runs its three stages on
// each sample. Stored as "PFP_CPresserFootControlUnit"; runs on the
// presser-foot pressure component's thread.
class CPresserFootControlUnit : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                public SERI::IComplexType,
                                public MSGI::CMsgValue::Receiver,
                                public PFPI::IPresserFootControlUnit {
public:
    static constexpr const char* kClassName = "PFP_CPresserFootControlUnit";
    static constexpr const char* kLogFile = "LogCPresserFootControlUnit.xls";

    CPresserFootControlUnit();
    ~CPresserFootControlUnit() override;
    CPresserFootControlUnit(const CPresserFootControlUnit&) = delete;
    CPresserFootControlUnit& operator=(const CPresserFootControlUnit&) = delete;

    bool calculate(const PCSI::CPresserFootSample& sample, float& target) override;
    // On the component's thread: the receivers and the strategies' window
    // observers are made there.
    void initialize(SYMI::CConfirmationTokenPtr token) override;
    bool readConfiguration() override;
    void setPressure(std::int32_t percent) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MSGI::CMsgValue& message) override;

    // The active set's name, "" when none.
    std::string getActiveSetName() const;
    bool isFixedPosition() const { return mFixedPosition; }
    bool isLogging() const { return mLogging; }
    CPressureChanged& getPressureSettings() { return *mPressureSettings; }
    std::int32_t getRequiredPressure() const { return mRequiredPressure; }

    // Configuration.
    bool mEnable = false;
    double mNewEbyFootPositionMm = 0.0;
    std::int32_t mUpperFeedPressureOffset = 0;

private:
    // Control type 0..3, the override's way too.
    void applyControlType(std::int32_t type);
    // Keeps the active set when the name has none.
    void select(const PCS::CPCSStrategySetPtr& set, const char* name);
    void writeLog(const PCSI::CPresserFootSample& sample, float target) const;

    PCSI::CPressureControllerInput mControllerInput;
    PCSI::CPressureSettingInput mSettingInput;
    float mNewPosition = 0.0F;
    std::int32_t mRequiredPressure = 0;
    PCSI::CFabricThicknessResult mThicknessResult;
    std::string mDefaultSetName = "Constant";
    bool mLogging = false;
    PCS::CPCSStrategySetPtr mConstant;
    PCS::CPCSStrategySetPtr mActive;
    PCS::CPCSStrategySetPtr mDefault;
    PCS::CPCSStrategySetPtr mFloating;
    PCS::CPCSStrategySetPtr mRegulation;
    bool mFixedPosition = false;
    std::unique_ptr<CPressureChanged> mPressureSettings;
    std::uint16_t mObjectId = 1;
};

// Makes the one regulating unit on the first call and keeps it.
class CPresserFootControlFactory : public PFPI::IPresserFootControlFactory {
public:
    PFPI::IPresserFootControlUnit* createControlUnit() override;

private:
    std::unique_ptr<CPresserFootControlUnit> mUnit;
};

} // namespace PFPControlNG1
