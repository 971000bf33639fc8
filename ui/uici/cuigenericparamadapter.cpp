/*
 * Presents one machine parameter to the user interface as a value model, with text made by one of
 * two providers. A published parameter enters through onParameter, which stores it, marks the
 * existing providers dirty and then notifies the listeners; the text is formatted again at the
 * next request. Values set by the user go the other way: setValue rounds and clamps them and hands
 * them to the owner, leaving the stored parameter alone. Adapter and providers point at each
 * other, so the destructor has to cut that link.
 */
#include "ui/uici/cuigenericparamadapter.h"

#include "frame/bti/numerichelpers.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uici/uiciparamreads.h"

#include <cmath>
#include <utility>

namespace UICI {

namespace R = ParamReads;
using R::printf;

CUIGenericTextProviderBase::CUIGenericTextProviderBase(CUIGenericParamAdapter* adapter)
    : mAdapter(adapter)
{
    ZEL_ASSERT(adapter != nullptr);
}

const char* CUIGenericTextProviderBase::getText()
{
    // The text is cached in mText so that the returned pointer stays valid after the call, until a
    // later getText formats again. The value check here is what lets both format overrides
    // dereference the value without testing it.
    if (mDirty) {
        mText = mAdapter != nullptr && R::hasValue(mAdapter->getParameter()) ? format(*mAdapter) : std::string();
        mDirty = false;
    }
    return mText.c_str();
}

CUIGenericParamTextProvider::CUIGenericParamTextProvider(CUIGenericParamAdapter* adapter, const std::string& format)
    : CUIGenericTextProviderBase(adapter)
    , mFormat(format)
{
}

std::string CUIGenericParamTextProvider::format(CUIGenericParamAdapter& adapter)
{
    const PARI::CVariant* v = R::value(adapter.getParameter());
    // Booleans and strings bypass the layout's format; integers and floats go through it.
    if (v->isBool())
        return printf("%d", v->getBool() ? 1 : 0);
    if (v->isInt())
        return mFormat.format(static_cast<long long>(v->getInt()));
    if (v->isFloat())
        return mFormat.format(static_cast<double>(v->getFloat()));
    if (v->isString())
        return v->getString();
    return {};
}

CValueTextProvider::CValueTextProvider(CUIGenericParamAdapter* adapter)
    : CUIGenericTextProviderBase(adapter)
{
}

std::string CValueTextProvider::format(CUIGenericParamAdapter& adapter)
{
    const std::int32_t id = adapter.getParameterId();
    const PARI::CVariant* v = R::value(adapter.getParameter());
    if (v->isBool())
        return printf("%d", v->getBool() ? 1 : 0);
    if (v->isInt()) {
        const int value = v->getInt();
        // Minutes and seconds without padding: 125 gives "2:5".
        if (id >= 468 && id <= 471)
            return printf("%d:%d", value / 60, value % 60);
        return printf("%d", value);
    }
    if (v->isFloat()) {
        const double value = v->getFloat();
        if (id == 175)
            return R::wholeOrHundredths(value);
        if (id == 300)
            return printf("%.4f", value);
        if (id == 316) {
            // NaN, the infinities and numbers beyond 32 bits show no text.
            std::int32_t step = 0;
            // A value of 1 shows as 6.
            return BTI::toInt32(value * 5 + 1, step) ? printf("%d", step) : std::string();
        }
        // The shown number is ten times the stored one, so 0.25 reads "2.5"; setValue rounds these
        // ids to 0.01, which is one step of 0.1 here.
        if (id >= 722 && id <= 726)
            return printf("%.1f", R::roundToStep(value * 10, 0.1));
        if (id == 727)
            return printf("%.1f", value);
        return printf("%.2f", value);
    }
    if (v->isString())
        return R::presserFootName(id, v->getString());
    return {};
}

CUIGenericParamAdapter::CUIGenericParamAdapter(std::int32_t id, std::string format)
    : mId(id)
    , mFormat(std::move(format))
{
}

CUIGenericParamAdapter::~CUIGenericParamAdapter()
{
    // The owner's map holds a plain pointer, so the adapter must take itself out before it is
    // destroyed.
    if (mOwner != nullptr)
        mOwner->removeAdapter(this);
    if (mFormatProvider != nullptr) {
        // A provider can outlive the adapter through a reference held elsewhere; detaching keeps a
        // later getText from reaching the destroyed adapter.
        mFormatProvider->detach();
        UIF::dropReference(mFormatProvider);
    }
    if (mValueProvider != nullptr) {
        mValueProvider->detach();
        UIF::dropReference(mValueProvider);
    }
}

void CUIGenericParamAdapter::onParameter(const PARI::CParameterPtr& parameter)
{
    // Listeners may read values and text during the notification, so the new parameter and the
    // dirty marks have to be in place first.
    mParameter = parameter;
    if (mFormatProvider != nullptr)
        mFormatProvider->setDirty();
    if (mValueProvider != nullptr)
        mValueProvider->setDirty();
    notifyListeners();
}

float CUIGenericParamAdapter::getValue() { return R::getValue(mParameter); }

float CUIGenericParamAdapter::getDefault() { return R::getDefault(mParameter); }

float CUIGenericParamAdapter::getMax()
{
    if (!mParameter)
        return 1.0f;
    // A published maximum wins. Without one, a vector or byte array reports its number of
    // elements, so a list of 5 entries gives 5; other types give 1.
    if (R::hasMax(mParameter))
        return R::asFloat(mParameter->getMaxValue(), 1.0f);
    const PARI::CVariant* v = R::value(mParameter);
    if (v == nullptr || v->isEmpty())
        return 1.0f;
    switch (mParameter->getValueType()) {
    case PARI::VECT_LONG:
        return v->isIntVector() ? static_cast<float>(v->getIntVector().size()) : 1.0f;
    case PARI::VECT_DOUBLE:
        return v->isDoubleVector() ? static_cast<float>(v->getDoubleVector().size()) : 1.0f;
    case PARI::VECT_STRING:
        return v->isStringVector() ? static_cast<float>(v->getStringVector().size()) : 1.0f;
    case PARI::BYTE_ARRAY:
        return v->isByteArray() ? static_cast<float>(v->getByteArray().getLength()) : 1.0f;
    default:
        return 1.0f;
    }
}

float CUIGenericParamAdapter::getMin()
{
    if (!mParameter)
        return 0.0f;
    if (R::hasMin(mParameter))
        return R::asFloat(mParameter->getMinValue(), 0.0f);
    const PARI::CVariant* v = R::value(mParameter);
    // Without a published minimum, a list of doubles gives its first element; an empty list falls
    // through to 0.
    if (v != nullptr && v->isDoubleVector() && !v->getDoubleVector().empty())
        return static_cast<float>(v->getDoubleVector().front());
    return 0.0f;
}

void CUIGenericParamAdapter::setValue(float value)
{
    double x = value;
    // Rounding comes before clamping, so that the limits have the last word even when they do not
    // lie on a step.
    if (mId == 307 || mId == 770)
        x = R::roundToStep(x, 10);
    else if (mId >= 722 && mId <= 726)
        x = R::roundToStep(x, 0.01);
    else if (mId == 727)
        x = R::roundToStep(x, 0.1);
    x = R::clampToLimits(mParameter, x, getMax(), getMin());
    // Without an owner the value is dropped. mParameter keeps the old value until onParameter
    // replaces it.
    if (mOwner != nullptr)
        mOwner->sendChange(mId, static_cast<float>(x));
}

bool CUIGenericParamAdapter::isActive() { return R::isActive(mParameter); }

bool CUIGenericParamAdapter::isEnabled()
{
    if (!R::isEnabled(mParameter, getMax(), getMin()))
        return false;
    // These two ids are locked while they are active; other ids depend on the shared check alone.
    return !((mId == 215 || mId == 216) && isActive());
}

bool CUIGenericParamAdapter::isSelected()
{
    if (!R::hasValue(mParameter))
        return false;
    const PARI::CVariant* v = R::value(mParameter);
    // A boolean is selected when it is true, whatever its default; other types are selected when
    // they differ from it.
    if (v->isBool())
        return v->getBool();
    return R::differsFromDefault(mParameter);
}

bool CUIGenericParamAdapter::isVisible() { return R::hasValue(mParameter); }

UIF::IUIFTextProvider* CUIGenericParamAdapter::getTextProvider()
{
    // The format decides which provider serves the adapter. It is made at the first request and
    // then kept until the destructor drops it, so repeated calls return the same object.
    if (!mFormat.empty()) {
        if (mFormatProvider == nullptr)
            UIF::assignReference(mFormatProvider, new CUIGenericParamTextProvider(this, mFormat));
        return mFormatProvider;
    }
    if (mValueProvider == nullptr)
        UIF::assignReference(mValueProvider, new CValueTextProvider(this));
    return mValueProvider;
}

} // namespace UICI
