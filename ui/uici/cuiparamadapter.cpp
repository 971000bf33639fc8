/*
 * Value model for machine parameters whose limits, rounding, selection and text follow rules tied
 * to the parameter id. onParameter stores what is published, marks the text dirty and notifies
 * listeners; getText later calls formatText, which may consult isSelected and getMax for its
 * wording. setValue rounds or wraps the input, clamps it and passes it to the owner without
 * touching the stored parameter. An id can appear in several of these methods, so a change to its
 * rule in one should be compared with the others.
 */
#include "ui/uici/cuiparamadapter.h"

#include "frame/bti/numerichelpers.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uici/uiciparamreads.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace UICI {

namespace R = ParamReads;

namespace {

    // The thread tension's setting on the knob's scale.
    std::int64_t tensionStep(float value)
    {
        // A value from outside may lie beyond any step: held to the range,
        // and stepped where the ends still hold a step.
        const std::int64_t x = BTI::saturatedInt32(static_cast<double>(value) * -1000.0);
        // Integer division drops the remainder, which puts the value on a multiple of 25: 0.1
        // becomes (12 + 100) / 25 * 25 = 100, and 0.12 becomes 125. The 64-bit type leaves room
        // for the subtraction at the ends of the 32-bit range.
        return (12 - x) / 25 * 25;
    }

    using R::printf;
    // Both parts are padded to two digits: 125 gives "02:05".
    std::string minutesAndSeconds(int value) { return printf("%02d:%02d", value / 60, value % 60); }

    bool isAngle(std::int32_t id) { return id == 334 || id == 338; }

} // namespace

CUIParamAdapter::CValueTextProvider::CValueTextProvider(CUIParamAdapter* adapter)
    : mAdapter(adapter)
{
    ZEL_ASSERT(adapter != nullptr);
}

const char* CUIParamAdapter::CValueTextProvider::getText()
{
    // Formats after a change only; the cached string backs the returned pointer between requests.
    if (mDirty) {
        mText = mAdapter != nullptr ? mAdapter->formatText() : std::string();
        mDirty = false;
    }
    return mText.c_str();
}

CUIParamAdapter::CUIParamAdapter(std::int32_t id)
    : mId(id)
{
}

CUIParamAdapter::~CUIParamAdapter()
{
    if (mOwner != nullptr)
        mOwner->removeAdapter(this);
    if (mTextProvider != nullptr) {
        // The provider may still be referenced elsewhere, so its pointer back to this adapter is
        // cleared before the reference is dropped.
        mTextProvider->detach();
        UIF::dropReference(mTextProvider);
    }
}

void CUIParamAdapter::onParameter(const PARI::CParameterPtr& parameter)
{
    // The parameter and the dirty mark come before the notification, since listeners may ask for
    // the text at once.
    mParameter = parameter;
    if (mTextProvider != nullptr)
        mTextProvider->setDirty();
    notifyListeners();
}

float CUIParamAdapter::getValue() { return R::getValue(mParameter); }

float CUIParamAdapter::getDefault() { return R::getDefault(mParameter); }

float CUIParamAdapter::getMax()
{
    // An override wins for this id; without one it goes on to the published maximum, whereas 216
    // is fixed at 1.
    if (mId == 215) {
        if (const std::optional<float> maximum = getScaleXMaxOverride())
            return *maximum;
    }
    if (mId == 3 || mId == 4 || mId == 216)
        return 1.0f;
    if (isAngle(mId))
        return 361.0f;
    if (R::hasMax(mParameter))
        return R::asFloat(mParameter->getMaxValue(), 1.0f);
    const PARI::CVariant* v = R::value(mParameter);
    // The last element serves as maximum and getMin takes the first, so a list of doubles has to
    // be in ascending order.
    if (v != nullptr && v->isDoubleVector() && !v->getDoubleVector().empty())
        return static_cast<float>(v->getDoubleVector().back());
    return 1.0f;
}

float CUIParamAdapter::getMin()
{
    if (mId == 3 || mId == 4 || mId == 215 || mId == 216)
        return 0.0f;
    // The range reaches one past a full turn on both sides. setValue can thus receive 360 or -1
    // and wrap it instead of having it stopped at the limit.
    if (isAngle(mId))
        return -361.0f;
    if (R::hasMin(mParameter))
        return R::asFloat(mParameter->getMinValue(), 0.0f);
    const PARI::CVariant* v = R::value(mParameter);
    if (v != nullptr && v->isDoubleVector() && !v->getDoubleVector().empty())
        return static_cast<float>(v->getDoubleVector().front());
    return 0.0f;
}

void CUIParamAdapter::setValue(float value)
{
    double x = value;
    // Angles are shifted by one turn at most: -10 becomes 350 and 370 becomes 10. This has to
    // precede the clamp, which works on the wrapped value.
    if (mId == 14 || mId == 131)
        x = R::roundToStep(x, 0.025);
    else if (mId == 214)
        x = R::roundToStep(x, 0.2);
    else if (isAngle(mId))
        x = x < 0 ? x + 360 : (x >= 360 ? x - 360 : x);
    x = R::clampToLimits(mParameter, x, getMax(), getMin());
    if (mOwner != nullptr)
        mOwner->sendChange(mId, static_cast<float>(x));
}

bool CUIParamAdapter::isActive()
{
    // A negative value counts as active for this id, before the shared check is asked.
    if (mId == 316 && R::hasValue(mParameter) && R::getValue(mParameter) < 0)
        return true;
    return R::isActive(mParameter);
}

bool CUIParamAdapter::isEnabled()
{
    if (!R::isEnabled(mParameter, getMax(), getMin()))
        return false;
    return !((mId == 215 || mId == 216) && isActive());
}

// Id 54 is shown even before a value has arrived.
bool CUIParamAdapter::isVisible() { return mId == 54 || R::hasValue(mParameter); }

bool CUIParamAdapter::isSelected()
{
    if (!R::hasValue(mParameter))
        return false;
    const PARI::CVariant* v = R::value(mParameter);
    // Booleans are answered here, so the id rules below apply to the other value types.
    if (v->isBool())
        return v->getBool();
    const float value = R::getValue(mParameter);
    switch (mId) {
    case 14:
    case 131:
        // Both sides are multiples of 25, so a difference above 24 means that they lie on
        // different steps; smaller deviations from the default do not count.
        return std::llabs(tensionStep(value) - tensionStep(R::getDefault(mParameter))) > 24;
    case 25:
    case 26:
        // A value that differs from its default but becomes 0 as an integer is not selected.
        return R::differsFromDefault(mParameter) && BTI::saturatedInt32(value) != 0;
    case 85:
    case 86:
    case 87:
    case 93:
    case 94:
    case 95:
    case 96:
    case 101:
    case 110:
        return value != 0;
    case 160:
        // With a receiver registered for this id, a difference from the default is enough. Without
        // one, the deviation must exceed 5: for a default of 100, 105 is not selected and 106 is.
        if (PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::getReceiverCount(160) > 0)
            return R::differsFromDefault(mParameter);
        return std::fabs(value - R::getDefault(mParameter)) > 5;
    case 167:
        // The reading is optional, and an absent one is not equal to false, so an unknown state
        // leaves this unselected.
        return R::latestBool(122) == false;
    case 313:
        return value >= 9 && value <= 13;
    case 337: {
        const std::optional<bool> monitor = R::latestBool(89);
        const std::optional<bool> threadless = R::latestBool(440);
        // Here an unknown state works the other way: a missing reading passes both tests, and the
        // value alone decides.
        return value <= 25 && monitor != false && threadless != true;
    }
    case 395:
        return R::latestBool(314) == false;
    case 525:
    case 534: {
        const PARI::CVariant* d = R::defaultValue(mParameter);
        return v->isString() && d != nullptr && d->isString() && v->getString() != d->getString();
    }
    default:
        return R::differsFromDefault(mParameter);
    }
}

UIF::IUIFTextProvider* CUIParamAdapter::getTextProvider()
{
    if (mTextProvider == nullptr)
        UIF::assignReference(mTextProvider, new CValueTextProvider(this));
    return mTextProvider;
}

std::string CUIParamAdapter::formatText()
{
    if (!R::hasValue(mParameter))
        return {};
    const PARI::CVariant* v = R::value(mParameter);
    if (v->isBool())
        return printf("%d", v->getBool() ? 1 : 0);
    if (v->isInt()) {
        const int value = v->getInt();
        switch (mId) {
        case 22:
        case 23:
            // Zero and negative values show no number: an "x" when the parameter is selected,
            // otherwise nothing.
            return value > 0 ? printf("%d", value) : (isSelected() ? "x" : "");
        case 213:
            return getMax() > 1 ? printf("%d", value) : "";
        case 337:
            // The value 8 itself also reads "<8"; numbers start at 9.
            return value <= 8 ? "<8" : printf("%d", value);
        case 382:
        case 383:
        case 404:
        case 405:
            return printf("%.1f", value / 1000.0);
        case 450:
        case 451:
        case 452:
        case 468:
        case 469:
        case 470:
        case 471:
        case 472:
        case 473:
            return minutesAndSeconds(value);
        case 769:
            // Up to and including 60 the value stays in the seconds, so 60 reads "00:60" and 61
            // reads "01:01".
            return value <= 60 ? printf("%02d:%02d", 0, value) : minutesAndSeconds(value);
        default:
            return printf("%d", value);
        }
    }
    if (v->isFloat()) {
        // NaN and the infinities a PC may publish show no text.
        float read = 0.0f;
        if (!v->readFloat(read))
            return {};
        const double value = read;
        switch (mId) {
        case 12:
        case 13:
        case 316:
            // Shown as a whole number of hundredths: 0.25 reads "25".
            return printf("%d", BTI::saturatedInt32(R::roundToStep(value * 100, 1)));
        case 14:
        case 15:
        case 16:
        case 131: {
            // A quarter of the shown unit, half away from zero.
            const double t = std::trunc((value * 10 + (value < 0 ? -0.125 : 0.125)) * 4) * 0.25;
            // The second decimal appears only when it is needed. For 0.33, (3.3 + 0.125) * 4
            // truncates to 13, so t is 3.25 and reads "3.25"; for 0.35, t is 3.5 and reads "3.5".
            return std::fmod(std::trunc(t * 100), 10) != 0 ? printf("%.2f", t) : printf("%.1f", t);
        }
        case 117:
        case 167:
        case 395:
            return printf("%.1f", R::roundToStep(value, 0.5));
        case 128:
        case 327:
        case 552:
            return printf("%.1f", value);
        case 175:
            return R::wholeOrHundredths(value);
        case 300:
            return printf("%.4f", value);
        case 500:
            return printf("%.3f", value);
        case 304:
            return printf("%d", BTI::saturatedInt32(value));
        case 334:
        case 338: {
            // The shown angle is turned by half a circle and wrapped once: 0 reads "180.0", and
            // 200 gives 380 - 360, so "20.0".
            const double shown = value + 180 >= 360 ? value + 180 - 360 : value + 180;
            return printf("%.1f", shown);
        }
        default:
            return printf("%.2f", value);
        }
    }
    // Strings go through the name lookup together with the id; value types not handled above yield
    // an empty text.
    if (v->isString())
        return R::presserFootName(mId, v->getString());
    return {};
}

} // namespace UICI
