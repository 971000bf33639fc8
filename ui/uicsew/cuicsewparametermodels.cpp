/*
 * Answers the sewing screens' questions about selection, visibility, enabling and alerts from the
 * parameters last published. Most models keep no copy: a parameter message only makes them call
 * notifyListeners, and the query methods then look the values up afresh through CLatest. The
 * tapering model differs, as it keeps a style and works it out again from incoming changes. Where
 * a model takes input, setValue sends parameters on. Models with a getInstance share the slot and
 * forget helpers, which hold one pointer for each model type.
 */
#include "ui/uicsew/cuicsewparametermodels.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicsew/cuicsewmodelrecommendedpresserfootalert.h"
#include "ui/uicsew/uicsewtext.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace UICSew {

namespace R = UICI::ParamReads;

namespace {

    // The last published parameter of the id, held while it is read.
    struct CLatest {
        explicit CLatest(std::int32_t id)
            : parameter(PARI::getParameter(id))
        {
        }
        bool hasValue() const { return R::hasValue(parameter); }
        // Null when there is no value, so callers can test the pointer alone.
        const PARI::CVariant* value() const { return hasValue() ? R::value(parameter) : nullptr; }
        // The Default layer alone, none when empty.
        const PARI::CVariant* defaultValue() const
        {
            const PARI::CVariant* d = R::defaultValue(parameter);
            return d != nullptr && !d->isEmpty() ? d : nullptr;
        }
        std::optional<float> asFloat() const
        {
            // A value that is not numeric gives none rather than 0, so text never takes part in a
            // numeric comparison.
            const PARI::CVariant* v = value();
            return R::isNumeric(v) ? std::optional<float>(R::asFloat(v, 0.0F)) : std::nullopt;
        }
        std::optional<float> defaultFloat() const
        {
            const PARI::CVariant* d = defaultValue();
            return R::isNumeric(d) ? std::optional<float>(R::asFloat(d, 0.0F)) : std::nullopt;
        }
        // Int value; none without a value.
        std::optional<std::int32_t> asInt() const
        {
            const std::optional<float> f = asFloat();
            return f ? std::optional<std::int32_t>(SewText::saturatingTrunc(*f)) : std::nullopt;
        }
        // A missing value reads as false here. Callers that must tell "no value" from "false" ask
        // hasValue first.
        bool isTrue() const { return asInt().value_or(0) != 0; }
        PARI::CParameterPtr parameter;
    };

    // Without a value or a default a parameter never differs.
    bool differs(std::int32_t id, bool (*compare)(float, float))
    {
        const CLatest p(id);
        const std::optional<float> v = p.asFloat();
        const std::optional<float> d = p.defaultFloat();
        return v && d && compare(*v, *d);
    }
    // Leaves room for rounding: 1.00005 counts as equal to 1.0, while 1.001 does not.
    bool notNearlyEqual(float a, float b) { return std::fabs(a - b) >= 0.0001F; }
    bool notEqual(float a, float b) { return a != b; }
    // Exactly 5 apart still counts as equal: against a default of 50, 55 does not differ and 56
    // does.
    bool moreThanFiveApart(float a, float b) { return std::fabs(a - b) > 5.0F; }

    bool stringsDiffer(std::int32_t id)
    {
        // Both layers must hold strings; a name with no value or no default counts as unchanged,
        // as in differs.
        const CLatest p(id);
        const PARI::CVariant* v = p.value();
        const PARI::CVariant* d = p.defaultValue();
        return v != nullptr && d != nullptr && v->isString() && d->isString() && v->getString() != d->getString();
    }

    void subscribe(PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver& receiver,
        std::initializer_list<std::int32_t> ids)
    {
        for (const std::int32_t id : ids)
            receiver.listenToParameter(id, true);
    }

    bool hasValue(std::int32_t id) { return CLatest(id).hasValue(); }

    template <class M> M*& slot()
    {
        // The static belongs to the template instance, so each model type has its own pointer,
        // null at first. It is returned by reference so that getInstance and forget can assign to
        // it.
        static M* instance = nullptr;
        return instance;
    }
    template <class M> void forget(M* model)
    {
        // Only the object in the slot may empty it; the end of another object of the same type
        // leaves the shared one in place. Once emptied, the next getInstance makes a new model.
        if (slot<M>() == model)
            slot<M>() = nullptr;
    }

    // The same numbers as kFreeHandSubMode and kVSRSewingSubMode in CUICSewModelVSRMode.
    constexpr std::int32_t kStitchRegulatorSubModes[] = { 5, 6 };

} // namespace

// Attributes changed.

CUICSewModelAttributesChanged* CUICSewModelAttributesChanged::getInstance()
{
    // No reference is taken here, unlike in CUICSewModelVSRMode::getInstance. The slot is a plain
    // pointer that the destructor clears.
    if (slot<CUICSewModelAttributesChanged>() == nullptr)
        slot<CUICSewModelAttributesChanged>() = new CUICSewModelAttributesChanged();
    return slot<CUICSewModelAttributesChanged>();
}

CUICSewModelAttributesChanged::CUICSewModelAttributesChanged()
{
    // A parameter that isSelected compares has to be in this list, or a change to it alone would
    // not make the listeners ask again.
    subscribe(*this,
        { 67, 525, 226, 319, 534, 65, 34, 37, 183, 213, 14, 128, 56, 23, 22, 160, 12, 13, 214, 520, 521, 102, 292, 101,
            585, 562, 732 });
    // The reference is held for the life of this model and given back in the destructor.
    UIF::assignReference(mAlert, CUICSewModelRecommendedPresserFootAlert::getInstance());
}

CUICSewModelAttributesChanged::~CUICSewModelAttributesChanged()
{
    forget(this);
    UIF::dropReference(mAlert);
}

void CUICSewModelAttributesChanged::onMessage(const PARI::CMsgPARParameterChanged& /*message*/) { notifyListeners(); }

// True as soon as one compared attribute is away from its default. The checks are joined by "or",
// so their order does not affect the answer, and a parameter lacking a value or a default simply
// adds nothing.
bool CUICSewModelAttributesChanged::isSelected()
{
    const auto boolsDiffer = [](std::int32_t id) { return differs(id, notEqual); };
    if (differs(PARI::ZEL_STITCH_PLATE_WIDTH, notNearlyEqual) || stringsDiffer(PARI::ZEL_STITCH_PLATE_NAME)
        || stringsDiffer(PARI::ZEL_NEEDLE_NAME) || boolsDiffer(PARI::SEW_PERMANENT_REVERSE_Y)
        || differs(PARI::SEW_PATTERN_SIBLING_INDEX, notNearlyEqual)
        || differs(PARI::SEW_PATTERN_TRIPLE_STITCH, notEqual) || boolsDiffer(PARI::SEW_BACK_STEPPING)
        || differs(PARI::SEW_BALANCE_X, notNearlyEqual) || differs(PARI::SEW_BALANCE_Y, notNearlyEqual))
        return true;
    // The pressure counts to the exact value only where a module takes its
    // change requests.
    const bool pressureOwned = PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::getReceiverCount(
                                   PARI::ZEL_PRESSER_FOOT_PRESSURE)
        > 0;
    // With a default of 50, a pressure of 53 counts as changed if there is a receiver and as
    // unchanged if there is none.
    if (differs(PARI::ZEL_PRESSER_FOOT_PRESSURE, pressureOwned ? notEqual : moreThanFiveApart))
        return true;
    if (differs(PARI::ZEL_NEEDLE_WIDTH, notNearlyEqual) || differs(PARI::SEW_THREAD_TENSION, notNearlyEqual)
        || differs(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, notEqual)
        || differs(PARI::SEW_PATTERN_MIRROR_VERTICAL, notEqual))
        return true;
    // Both parameters need a value: a missing combination flag is not taken as "no combination",
    // which isTrue alone would do. User settings count only outside a combination.
    const CLatest combination(PARI::SEW_MODE_IS_COMBINATION);
    const CLatest userSettings(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
    if (userSettings.hasValue() && combination.hasValue() && userSettings.isTrue() && !combination.isTrue())
        return true;
    if (differs(PARI::SEW_ELONGATION_FACTOR, notNearlyEqual) || differs(PARI::SEW_SKIP_STITCHES_COUNT, notNearlyEqual)
        || differs(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, notNearlyEqual))
        return true;
    if (differs(PARI::SEW_INSERT_SECURING_STITCHES, notEqual)) {
        // In sub modes 5 and 6 a difference in securing stitches is passed over, and the checks
        // below still run. Only the sub mode matters; runMode is there because the call fills in
        // both.
        std::int32_t runMode = 0;
        std::int32_t subMode = 0;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        if (std::find(std::begin(kStitchRegulatorSubModes), std::end(kStitchRegulatorSubModes), subMode)
            == std::end(kStitchRegulatorSubModes))
            return true;
    }
    if (differs(PARI::SEW_ELONGATION_SIZE_FACTOR, notNearlyEqual) || differs(PARI::SEW_STITCH_DENSITY, notNearlyEqual)
        || differs(PARI::SEW_OFFSET_X, notNearlyEqual))
        return true;
    // The repeat count of the mode in force.
    if (combination.hasValue() && !combination.isTrue() && differs(PARI::SEW_PATTERN_REPEAT_COUNT, notEqual))
        return true;
    // Without a value for the combination flag, neither repeat count is looked at.
    return combination.hasValue() && combination.isTrue() && differs(PARI::SEW_COMBINATION_REPEAT_COUNT, notEqual);
}

// Balance.

CUICSewModelBalanceFFYFFXUFY::CUICSewModelBalanceFFYFFXUFY()
{
    subscribe(*this, { PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_UPPER_Y });
}

float CUICSewModelBalanceFFYFFXUFY::getValue()
{
    // Compares exactly, whereas the attributes model allows balance X and Y a tolerance: a balance
    // 0.00005 off its default can give 1 here and still count as unchanged there.
    for (const std::int32_t id : { PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_UPPER_Y })
        if (differs(id, notEqual))
            return 1.0F;
    return 0.0F;
}

bool CUICSewModelBalanceFFYFFXUFY::isVisible()
{
    // One value is enough to show the control, even with no default to compare it with; getValue
    // then stays at 0.
    return hasValue(PARI::SEW_BALANCE_Y) || hasValue(PARI::SEW_BALANCE_X) || hasValue(PARI::SEW_BALANCE_UPPER_Y);
}

void CUICSewModelBalanceFFYFFXUFY::onMessage(const PARI::CMsgPARParameterChanged& /*message*/) { notifyListeners(); }

// Pattern number.

CUICSewModelHasPatternNumber* CUICSewModelHasPatternNumber::getInstance()
{
    if (slot<CUICSewModelHasPatternNumber>() == nullptr)
        slot<CUICSewModelHasPatternNumber>() = new CUICSewModelHasPatternNumber();
    return slot<CUICSewModelHasPatternNumber>();
}

CUICSewModelHasPatternNumber::CUICSewModelHasPatternNumber()
{
    // The element pointer index is not read by isSelected; its changes only make the listeners ask
    // again.
    subscribe(*this, { PARI::SEW_PATTERN_NUMBER, PARI::SEW_ELEMENT_POINTER_INDEX });
}

CUICSewModelHasPatternNumber::~CUICSewModelHasPatternNumber() { forget(this); }

// Whether a value is there decides; the number itself is not looked at.
bool CUICSewModelHasPatternNumber::isSelected() { return hasValue(PARI::SEW_PATTERN_NUMBER); }

void CUICSewModelHasPatternNumber::onMessage(const PARI::CMsgPARParameterChanged& /*message*/) { notifyListeners(); }

// Darning stitch.

CUICSewModelIsDarningStitch* CUICSewModelIsDarningStitch::getInstance()
{
    if (slot<CUICSewModelIsDarningStitch>() == nullptr)
        slot<CUICSewModelIsDarningStitch>() = new CUICSewModelIsDarningStitch();
    return slot<CUICSewModelIsDarningStitch>();
}

CUICSewModelIsDarningStitch::CUICSewModelIsDarningStitch() { subscribe(*this, { PARI::SEW_PATTERN_DARNING_LENGTH }); }

CUICSewModelIsDarningStitch::~CUICSewModelIsDarningStitch() { forget(this); }

// As with the pattern number, the presence of a darning length is the answer, not its size.
bool CUICSewModelIsDarningStitch::isSelected() { return hasValue(PARI::SEW_PATTERN_DARNING_LENGTH); }

void CUICSewModelIsDarningStitch::onMessage(const PARI::CMsgPARParameterChanged& /*message*/) { notifyListeners(); }

// Length control.

CUICSewModelLengthControlMode::CUICSewModelLengthControlMode(std::int32_t mode)
    : mMode(mode)
{
    subscribe(
        *this, { PARI::SEW_LENGTH_CONTROL_MODE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_MODE_IS_COMBINATION });
}

bool CUICSewModelLengthControlMode::isActive()
{
    // Mode 5 is selected for both control values 2 and 3, and this tells the two apart: only 3
    // makes it active. Without a value the comparison is false.
    return mMode == 5 && CLatest(PARI::SEW_LENGTH_CONTROL_MODE).asInt() == 3;
}

bool CUICSewModelLengthControlMode::isEnabled()
{
    // A combination disables every mode, so this test comes before the others.
    if (CLatest(PARI::SEW_MODE_IS_COMBINATION).isTrue())
        return false;
    // Modes 3 to 5 depend on the stitch counter alone and return before the length control mode is
    // asked for.
    if (mMode >= 3 && mMode <= 5)
        return hasValue(PARI::SEW_STITCH_COUNTER_IS_ACTIVE);
    if (!hasValue(PARI::SEW_LENGTH_CONTROL_MODE))
        return false;
    if (mMode == 0 || mMode == 1)
        return hasValue(PARI::SEW_MM_COUNTER_IS_ACTIVE) || hasValue(PARI::SEW_LMS_IS_ACTIVE)
            || hasValue(PARI::SEW_MANUAL_IS_ACTIVE);
    if (mMode == 2)
        return hasValue(PARI::SEW_MANUAL_IS_ACTIVE);
    // Reached by modes outside 0 to 5, such as 6, for which a length control value is enough.
    return true;
}

bool CUICSewModelLengthControlMode::isSelected()
{
    // Mode 6 stands for length control as a whole: outside a combination it is selected once one
    // of the five parameters has a value, whatever that value is.
    if (mMode == 6) {
        if (CLatest(PARI::SEW_MODE_IS_COMBINATION).isTrue())
            return false;
        for (const std::int32_t id : { PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_LMS_IS_ACTIVE,
                 PARI::SEW_MANUAL_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_LENGTH_CONTROL_MODE })
            if (hasValue(id))
                return true;
        return false;
    }
    const std::optional<std::int32_t> v = CLatest(PARI::SEW_LENGTH_CONTROL_MODE).asInt();
    if (!v)
        return false;
    // Maps the published value to the modes it selects. One value can select two: 2 selects modes
    // 3 and 5, and 3 selects modes 4 and 5. In turn, modes 0 and 1 each answer to two values.
    switch (*v) {
    case 1:
    case 7:
        return mMode == 1;
    case 2:
        return mMode == 5 || mMode == 3;
    case 3:
        return mMode == 5 || mMode == 4;
    case 4:
        return mMode == 2;
    case 5:
    case 6:
        return mMode == 0;
    default:
        return false;
    }
}

// The argument is ignored, since the mode given to the constructor decides what is sent. Nothing
// is stored here; isSelected changes only once the parameters do.
void CUICSewModelLengthControlMode::setValue(float /*value*/)
{
    // "Not its current truth": a value reading as 0 becomes true, any other
    // false; none at all becomes true.
    const auto toggled = [](std::int32_t id) { return !CLatest(id).isTrue(); };
    // The millimetre counter takes precedence when it has a value; otherwise modes 0 and 1 work on
    // SEW_LMS_IS_ACTIVE.
    const bool millimetres = hasValue(PARI::SEW_MM_COUNTER_IS_ACTIVE);
    switch (mMode) {
    case 0:
        if (millimetres)
            sendBool(PARI::SEW_MM_COUNTER_IS_ACTIVE, toggled(PARI::SEW_MM_COUNTER_IS_ACTIVE));
        else
            sendBool(PARI::SEW_LMS_IS_ACTIVE, toggled(PARI::SEW_LMS_IS_ACTIVE));
        break;
    case 1:
        // Switches off the same parameter that mode 0 toggles, so both must choose it by the same
        // test.
        sendBool(millimetres ? PARI::SEW_MM_COUNTER_IS_ACTIVE : PARI::SEW_LMS_IS_ACTIVE, false);
        break;
    case 2:
        sendBool(PARI::SEW_MANUAL_IS_ACTIVE, true);
        break;
    case 3:
        sendBool(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true);
        break;
    case 4:
        sendBool(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, false);
        break;
    case 5:
        // Toggles the parameter that mode 3 sets and mode 4 clears.
        sendBool(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, toggled(PARI::SEW_STITCH_COUNTER_IS_ACTIVE));
        break;
    default:
        break;
    }
}

void CUICSewModelLengthControlMode::onMessage(const PARI::CMsgPARParameterChanged& /*message*/) { notifyListeners(); }

// Stitch plate.

CUICSewModelStitchPlateAlerted* CUICSewModelStitchPlateAlerted::getInstance()
{
    if (slot<CUICSewModelStitchPlateAlerted>() == nullptr)
        slot<CUICSewModelStitchPlateAlerted>() = new CUICSewModelStitchPlateAlerted();
    return slot<CUICSewModelStitchPlateAlerted>();
}

CUICSewModelStitchPlateAlerted::CUICSewModelStitchPlateAlerted()
{
    subscribe(*this, { PARI::ZEL_STITCH_PLATE_WIDTH_RANGE, PARI::SEW_SCALE_X });
}

CUICSewModelStitchPlateAlerted::~CUICSewModelStitchPlateAlerted() { forget(this); }

// Alerts when no opening of the stitch plate is wide enough for the machine's range at the present
// scale. While one of the three parameters has no value there is no alert.
bool CUICSewModelStitchPlateAlerted::isActive()
{
    const CLatest machine(PARI::SEW_MACHINE_RANGE_X);
    const CLatest scaleX(PARI::SEW_SCALE_X);
    const CLatest plate(PARI::ZEL_STITCH_PLATE_WIDTH_RANGE);
    if (!machine.hasValue() || !scaleX.hasValue() || !plate.hasValue())
        return false;
    double scale = R::asFloat(scaleX.value(), 0.0F);
    // The larger of value and default counts, so scaling below the default does not narrow the
    // width: with a value of 0.5 and a default of 1.0 the scale stays 1.0.
    if (const std::optional<float> d = scaleX.defaultFloat())
        scale = std::max(scale, static_cast<double>(*d));
    const PARI::CVariant* maximum = machine.parameter->getMaxValue();
    const PARI::CVariant* minimum = machine.parameter->getMinValue();
    // Used when the machine range has no numeric maximum. Otherwise the range is maximum minus
    // minimum, with a minimum that is not numeric taken as 0: 4.5 and -4.5 give 9.
    double range = 9.0;
    if (R::isNumeric(maximum) && !maximum->isEmpty())
        range = static_cast<double>(R::asFloat(maximum, 0.0F))
            - (R::isNumeric(minimum) ? R::asFloat(minimum, 0.0F) : 0.0F);
    const double width = range * scale;
    const PARI::CVariant* openings = plate.value();
    // A value is present but is not a list of openings, so nothing shows that the width fits, and
    // the alert is raised.
    if (!openings->isDoubleVector())
        return true;
    const std::vector<double>& pairs = openings->getDoubleVector();
    // The list holds start and end of each opening in turn. For a width of 9, the pair -4.5 and
    // 4.5 fits, as equality is enough, while -2.75 and 2.75 gives 5.5 and does not. One fitting
    // opening ends the search. An unpaired last number is skipped, and an empty list leaves the
    // alert on.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i + 1] - pairs[i] >= width)
            return false;
    return true;
}

void CUICSewModelStitchPlateAlerted::onMessage(const PARI::CMsgPARParameterChanged& /*message*/) { notifyListeners(); }

// Tapering.

CUICSewModelTaperingStyles* CUICSewModelTaperingStyles::getInstance()
{
    if (slot<CUICSewModelTaperingStyles>() == nullptr)
        slot<CUICSewModelTaperingStyles>() = new CUICSewModelTaperingStyles();
    return slot<CUICSewModelTaperingStyles>();
}

CUICSewModelTaperingStyles::CUICSewModelTaperingStyles()
{
    subscribe(*this, { PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, PARI::SEW_PATTERN_TAPERING_ANGLE });
}

CUICSewModelTaperingStyles::~CUICSewModelTaperingStyles() { forget(this); }

void CUICSewModelTaperingStyles::setValue(float value)
{
    const std::int32_t style = SewText::saturatingTrunc(value);
    // Choosing the current style again sends nothing and tells no one.
    if (style == mStyle)
        return;
    mStyle = style;
    struct Shape {
        float centreLine, angle;
    };
    // The index is the style. Styles 1 and 3 share the centre line -1 and differ only in the
    // angle. onMessage holds the reverse of this table, so the two have to change together.
    constexpr Shape kShapes[] = { { 0.0F, 45.0F }, { -1.0F, 45.0F }, { 1.0F, 45.0F }, { -1.0F, 60.0F } };
    // A style outside 0 to 3 is kept and told to the listeners, but leaves both parameters as they
    // are; the check also keeps the index inside the table.
    if (mStyle >= 0 && mStyle < 4) {
        sendFloat(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, kShapes[mStyle].centreLine);
        sendFloat(PARI::SEW_PATTERN_TAPERING_ANGLE, kShapes[mStyle].angle);
    }
    notifyListeners();
}

void CUICSewModelTaperingStyles::onMessage(const PARI::CMsgPARParameterChanged& /*message*/)
{
    const CLatest centreLine(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION);
    const CLatest angle(PARI::SEW_PATTERN_TAPERING_ANGLE);
    // kOwnStyle stays until setValue picks another, even if the parameters happen to match a
    // listed shape.
    if (mStyle != kOwnStyle && centreLine.hasValue() && angle.hasValue()) {
        const std::int32_t degrees = angle.asInt().value_or(0);
        if (degrees == 45) {
            // The 2 used when the centre line is not numeric falls to the default branch, which
            // keeps the present style.
            switch (centreLine.asInt().value_or(2)) {
            case -1:
                mStyle = 1;
                break;
            case 0:
                mStyle = 0;
                break;
            case 1:
                mStyle = 2;
                break;
            default:
                break;
            }
        } else if (degrees == 60) {
            // At 60 degrees the centre line is not looked at, as only one style has that angle.
            mStyle = 3;
        }
    }
    // Sent even when the style came out the same.
    notifyListeners();
}

} // namespace UICSew
