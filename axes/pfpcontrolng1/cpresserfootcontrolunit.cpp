/*
 * Turns presser-foot samples into a stepper target: parameter messages set the operator's pressure
 * and pick a strategy set, and calculate() runs that set's three stages on each sample.
 * readConfiguration() comes first, since it finds the sets and loads the limits and offset that
 * setPressure() uses; initialize() then subscribes and starts the strategies. A change request is
 * not applied directly but announced as a changed parameter, which comes back to the unit and sets
 * the pressure there. The handlers and calculate() share the active set, the fixed-position flag
 * and the pressure without a lock, so they belong on one thread.
 */
#include "axes/pfpcontrolng1/cpresserfootcontrolunit.h"

#include "axes/pcs/pcsattribute.h"
#include "axes/pfpcontrolng1/pfpcontrolng1trace.h"
#include "frame/bti/numerichelpers.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/itracecontroller.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace PFPControlNG1 {

namespace {

    // The sink gets the field's address, not its value, so that loading can write straight into
    // the member.
    template <class T> void add(SERI::ISerContext& sink, const char* name, T* field)
    {
        SERI::CSimpleAttribute<T> attribute(name, field);
        sink.addSimpleAttribute(attribute);
    }

    void trace(std::int32_t level, const std::string& text)
    {
        if (getTraceArea().isEnabled(level))
            getTraceArea().traceText(level, text);
    }

    // The effective value of the message's parameter; null for none.
    // Every parameter the unit reads is a number; one from outside that is
    // none counts as no value.
    PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        if (parameter.isNull() || !parameter.hasValue(PARI::LAYER_TEMP, true))
            return nullptr;
        // A bool passes as a number too; a text becomes null here, before a caller's getInt()
        // reaches it.
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value->isInt() || value->isFloat() || value->isBool() ? value : nullptr;
    }

} // namespace

// Only the limits are described; mCurrent is left out because setPercent() derives it at run time.
void CPressureChanged::describe(SERI::ISerContext& sink)
{
    add(sink, "PressureMin", &mPressureMin);
    add(sink, "PressureMax", &mPressureMax);
}

// Multiplies before dividing to keep the fraction: with 5000 to 22000, 33 percent is 33 * 17000 /
// 100 = 5610, plus 5000 gives 10610. Percents outside 0..100 leave the range: -25 gives 750 and
// 120 gives 25400.
void CPressureChanged::setPercent(std::int32_t percent)
{
    // The request is not clamped and may come from outside: in 64 bits,
    // then held to what a pressure holds.
    const std::int64_t range = std::int64_t { mPressureMax } - mPressureMin;
    mCurrent = PCS::toInt32(static_cast<double>(std::int64_t { percent } * range / 100 + mPressureMin));
}

CPresserFootControlUnit::CPresserFootControlUnit()
    : mPressureSettings(std::make_unique<CPressureChanged>())
{
}

// Both receiver bases have a listenToAllParameters(), so each call names its base; together they
// end the subscriptions made in initialize().
CPresserFootControlUnit::~CPresserFootControlUnit()
{
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToAllParameters(false);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToAllParameters(false);
}

void CPresserFootControlUnit::describe(SERI::ISerContext& sink)
{
    add(sink, "Enable", &mEnable);
    SERI::CComplexAttribute settings("PressureSettings", mPressureSettings.get());
    sink.addComplexAttribute(settings);
    add(sink, "UpperFeedPressureOffset", &mUpperFeedPressureOffset);
    add(sink, "NewEbyFootPositionMm", &mNewEbyFootPositionMm);
}

// A failed load does not stop the method: the sets are still looked up, so the unit can work with
// its built-in values although the answer is false.
bool CPresserFootControlUnit::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(*this);
    if (!loaded)
        trace(TCSI::eTraceError, std::string("Configuration ") + kClassName + " not loaded");
    PCS::CPCSStrategyRegistry& registry = PCS::CPCSStrategyRegistry::getInstance();
    const bool strategies = registry.readConfigurationAll();
    mConstant = registry.findStrategySet("Constant");
    mRegulation = registry.findStrategySet("Regulation");
    mFloating = registry.findStrategySet("Floating");
    // An unknown default name leaves mActive empty, and calculate() answers false until a control
    // type selects a set that exists.
    mActive = registry.findStrategySet(mDefaultSetName);
    mDefault = registry.findStrategySet(mDefaultSetName);
    if (!mActive)
        trace(TCSI::eTraceError, "Strategy set " + mDefaultSetName + " missing");
    return loaded && strategies;
}

void CPresserFootControlUnit::initialize(SYMI::CConfirmationTokenPtr token)
{
    PCS::CPCSStrategyRegistry& registry = PCS::CPCSStrategyRegistry::getInstance();
    registry.initializeAll(token);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(
        PARI::ZEL_PRESSER_FOOT_PRESSURE, true);
    // The unit inherits listenToParameter() from two receivers; the cast picks the one for changed
    // parameters.
    auto& changes = static_cast<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver&>(*this);
    changes.listenToParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE, true);
    changes.listenToParameter(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, true);
    changes.listenToParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, true);
    // A pressure published before the subscription.
    std::int32_t pressure = 0;
    // Uses the limits and the offset at once, so stored values count here only if
    // readConfiguration() ran before.
    if (PARI::getIntParameterValue(PARI::ZEL_PRESSER_FOOT_PRESSURE, pressure))
        setPressure(pressure);
    registry.startAll();
}

// The limits -25..100 apply only while the upper feed is active. With an offset of 30, a request
// of 90 becomes 120 and is held to 100; -60 becomes -30 and is held to -25. Without the upper
// feed, 120 stays 120. The upper-feed state is read at this moment, so a change of it counts from
// the next pressure on.
void CPresserFootControlUnit::setPressure(std::int32_t percent)
{
    bool upperFeed = false;
    if (PARI::getBoolParameterValue(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, upperFeed) && upperFeed) {
        // A pressure from outside may lie at the end of the 32-bit range.
        percent = std::min(BTI::addSaturated(percent, mUpperFeedPressureOffset), 100);
        percent = std::max(percent, -25);
    }
    mPressureSettings->setPercent(percent);
}

std::string CPresserFootControlUnit::getActiveSetName() const { return mActive ? mActive->getName() : std::string(); }

void CPresserFootControlUnit::select(const PCS::CPCSStrategySetPtr& set, const char* name)
{
    if (!set) {
        trace(TCSI::eTraceError, std::string("Strategy set ") + name + " missing; the active set stays");
        return;
    }
    mActive = set;
}

// Type 3 keeps the active set and only raises the flag. An unknown type such as 7 selects nothing,
// but as the callers clear the flag first, it still ends a fixed position.
void CPresserFootControlUnit::applyControlType(std::int32_t type)
{
    switch (type) {
    case 0:
    case 2:
        select(mConstant, "Constant");
        return;
    case 1:
        select(mRegulation, "Regulation");
        return;
    case 3:
        mFixedPosition = true;
        return;
    default:
        return;
    }
}

// Answers a request with a parameter of the unit's own: default 50, limits -25 and 100, and the
// requested number as the temporary value. The pressure itself changes only when the announcement
// arrives at the other handler.
void CPresserFootControlUnit::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr request = message.getParameter();
    if (request.isNull() || request->getId() != PARI::ZEL_PRESSER_FOOT_PRESSURE)
        return;
    // A value that is no number is dropped, while a request with no value at all goes on and is
    // announced with the default 50 alone.
    if (request.hasValue(PARI::LAYER_TEMP, true) && valueOf(request) == nullptr) {
        trace(TCSI::eTraceError, "ZEL_PRESSER_FOOT_PRESSURE without a number ignored");
        return;
    }
    auto* parameter = new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE, new PARI::CVariant(std::int32_t(50)));
    // Holds the counted reference for the rest of the method; the raw pointer only serves the
    // setters.
    const PARI::CParameterPtr held(parameter);
    // The request is taken as it is; the limits come after it.
    if (PARI::CVariant* value = valueOf(request))
        parameter->setTempInt(value->getInt());
    parameter->setMinValue(new PARI::CVariant(std::int32_t(-25)));
    parameter->setMaxValue(new PARI::CVariant(std::int32_t(100)));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(held);
}

void CPresserFootControlUnit::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    PARI::CVariant* value = valueOf(parameter);
    if (value == nullptr)
        return;
    switch (parameter->getId()) {
    case PARI::ZEL_PRESSER_FOOT_PRESSURE:
        setPressure(value->getInt());
        return;
    case PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE: {
        if (!mEnable)
            return;
        // A non-zero bound overrides the control type. The check stands before the flag is
        // cleared, so an ignored type leaves a fixed position in force.
        if (std::int32_t bound = 0; PARI::getIntParameterValue(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, bound) && bound != 0)
            return;
        mFixedPosition = false;
        applyControlType(value->getInt());
        return;
    }
    case PARI::SRC_CALIBRATION_PFP_UPPER_BOUND: {
        if (!mEnable)
            return;
        mFixedPosition = false;
        const std::int32_t o = value->getInt();
        if (o == 0) {
            // The override has ended: the control type published last is applied, including one
            // that was ignored meanwhile. If none was ever published, the default set returns.
            if (std::int32_t type = 0; PARI::getIntParameterValue(PARI::ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE, type))
                applyControlType(type);
            else if (mDefault)
                mActive = mDefault;
        } else if (o == -1) {
            select(mConstant, "Constant");
        } else if (o == 1) {
            select(mRegulation, "Regulation");
        } else if (o == 2) {
            // Like control type 3, this keeps the set, so a later return to regulation starts from
            // a known selection.
            mFixedPosition = true;
        }
        return;
    }
    default:
        return;
    }
}

void CPresserFootControlUnit::onMessage(const MSGI::CMsgValue& message)
{
    if (message.getName() == "v_logPresserFootControl")
        mLogging = message.getValue() != 0.0;
}

// A fixed position bypasses all stages, so their last results stay as they were and no log line is
// written. Otherwise the thickness feeds the pressure setting, and both feed the controller.
bool CPresserFootControlUnit::calculate(const PCSI::CPresserFootSample& sample, float& target)
{
    if (mFixedPosition) {
        target = static_cast<float>(mNewEbyFootPositionMm);
        return true;
    }
    target = 0.0F;
    PCSI::IPCSFabricThickness* thickness = mActive ? mActive->getFabricThickness() : nullptr;
    PCSI::IPCSPressureSetting* setting = mActive ? mActive->getPressureSetting() : nullptr;
    PCSI::IPCSPressureController* controller = mActive ? mActive->getPressureController() : nullptr;
    // A set or stage the configuration lacks: this cycle moves nothing.
    if (thickness == nullptr || setting == nullptr || controller == nullptr) {
        trace(TCSI::eTraceError, "No complete strategy set " + getActiveSetName());
        return false;
    }
    mThicknessResult = PCSI::CFabricThicknessResult(sample);
    thickness->calculate(sample, mThicknessResult);
    // Assigns only the shared base part of the record; the pressure field added by the derived
    // type is filled in separately on the next line.
    static_cast<PCSI::CFabricThicknessResult&>(mSettingInput) = mThicknessResult;
    mSettingInput.setPressure = mPressureSettings->mCurrent;
    // The stages' answers are not evaluated. As the required pressure and the new position are
    // members, a stage that writes nothing passes on the previous cycle's value.
    setting->calculate(mSettingInput, mRequiredPressure);
    static_cast<PCSI::CFabricThicknessResult&>(mControllerInput) = mThicknessResult;
    mControllerInput.requiredPressure = mRequiredPressure;
    controller->calculate(mControllerInput, mNewPosition);
    target = mNewPosition;
    if (mLogging)
        writeLog(sample, target);
    return true;
}

// Reads the stage results from the members, so it must run after the stages of the same cycle.
// Writes one tab-separated line, with flags as 1 or 0.
void CPresserFootControlUnit::writeLog(const PCSI::CPresserFootSample& sample, float target) const
{
    TCSI::ITraceController* controller = TCSI::getTraceController();
    if (controller == nullptr || !controller->isLogToFileActive())
        return;
    std::ostringstream line;
    line << sample.stepperPosition << '\t' << sample.footPosition << '\t' << sample.shaftAngle << '\t' << sample.speed
         << '\t' << (sample.stepperBusy ? 1 : 0) << '\t' << (mThicknessResult.valid ? 1 : 0) << '\t'
         << mThicknessResult.currentThickness << '\t' << mThicknessResult.referenceThickness << '\t'
         << mSettingInput.setPressure << '\t' << mRequiredPressure << '\t' << target;
    TCSI::TTraceLine file = TCSI::openLogFileLine(kLogFile);
    file->writeString(line.str());
}

// The factory keeps ownership; the returned pointer must not be deleted and is valid as long as
// the factory lives.
PFPI::IPresserFootControlUnit* CPresserFootControlFactory::createControlUnit()
{
    if (mUnit == nullptr)
        mUnit = std::make_unique<CPresserFootControlUnit>();
    return mUnit.get();
}

} // namespace PFPControlNG1
