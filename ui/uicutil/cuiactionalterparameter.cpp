/*
 * Turns a press into a request to change or increment one parameter. The base class keeps the
 * parameter id, the value and the enabled flag that follows the thing life cycle; the two derived
 * actions check that flag and send the message. A change first builds a value of the parameter's
 * type, while an increment passes its float step on as it is.
 */
#include "ui/uicutil/cuiactionalterparameter.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "trace/tcsi/tcsiassert.h"

#include <cmath>
#include <limits>
#include <utility>

namespace UICUtil {

namespace {

    constexpr const char* kSource = "cuiactionalterparameter";
    constexpr std::int32_t kUnsupportedTypeLine = 60;

} // namespace

CUIActionAlterParameter::CUIActionAlterParameter(std::int32_t parameterId, float value)
    : mParameterId(parameterId)
    , mValue(value)
{
}

std::int32_t CUIActionAlterParameter::truncated(float value)
{
    if (std::isnan(value))
        return 0;
    // A double holds both 32-bit limits exactly, which a float cannot, so the value is clamped
    // before the cast and the cast stays in range. 3.9 gives 3, -3.9 gives -3 and 1e10 gives
    // 2147483647.
    const double whole = std::trunc(static_cast<double>(value));
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole < kLow ? kLow : whole > kHigh ? kHigh : whole);
}

bool CUIActionAlterParameter::create()
{
    // Off until the owner's initialize.
    mEnabled = false;
    // A repeated create takes no second reference, since terminate gives back just one.
    if (!mCreated) {
        mCreated = true;
        addRef();
    }
    return true;
}

void CUIActionAlterParameter::initialize(UICI::CUIConfirmationTokenPtr token)
{
    mEnabled = true;
    IUIThing::initialize(std::move(token));
}

void CUIActionAlterParameter::deinitialize(UICI::CUIConfirmationTokenPtr token)
{
    mEnabled = false;
    IUIThing::deinitialize(std::move(token));
}

void CUIActionAlterParameter::terminate()
{
    mEnabled = false;
    IUIThing::terminate();
    if (mCreated) {
        mCreated = false;
        release(); // may be the last reference: nothing after it
    }
}

void CUIActionChangeParameter::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (!mEnabled)
        return;
    PARI::CVariant* value = nullptr;
    // The variant's type follows the parameter, not the float: 2.7 becomes true for BOOL, 2 for
    // LONG and stays 2.7 for FLOAT.
    switch (PARI::getParameterType(mParameterId)) {
    case PARI::BOOL:
        value = new PARI::CVariant(mValue > 0.0F);
        break;
    case PARI::LONG:
        value = new PARI::CVariant(truncated(mValue));
        break;
    case PARI::FLOAT:
        value = new PARI::CVariant(mValue);
        break;
    default:
        // Nothing is sent for any other type.
        TCSI::assertFailed(kSource, kUnsupportedTypeLine);
        return;
    }
    send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(mParameterId), value)));
}

void CUIActionIncrementParameter::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mEnabled)
        sendIncrement(mParameterId, mValue);
}

} // namespace UICUtil
