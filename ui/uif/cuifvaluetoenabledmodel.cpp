/*
 * Turns a value model's value into an enabled state, compared afresh on each call.
 */
#include "ui/uif/cuifvaluetoenabledmodel.h"

#include "frame/ossi/ossiassert.h"

namespace UIF {

CUIFValueToEnabledModel::CUIFValueToEnabledModel(CUIFValueModel* source, std::int32_t mode, float constant)
    : mSource(source, this)
    , mMode(mode)
    , mConstant(constant)
{
}

bool CUIFValueToEnabledModel::isEnabled()
{
    // Without a source the answer is false in either mode, even for eDiffers.
    if (!mSource)
        return false;
    switch (mMode) {
    case eEqual:
        // The comparison is exact, so a value only close to the constant counts as different.
        return mSource->getValue() == mConstant;
    case eDiffers:
        return mSource->getValue() != mConstant;
    default:
        ::OSSI::assertFailed("cuifvaluetoenabledmodel", 74);
        return false;
    }
}

bool CUIFValueToEnabledModel::isVisible() { return mSource && mSource->isVisible(); }

} // namespace UIF
