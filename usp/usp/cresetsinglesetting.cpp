#include "usp/usp/cresetsinglesetting.h"

#include "parameters/pari/paramid.h"

namespace USP {

CResetSingleSetting::CResetSingleSetting(std::int32_t setting)
    : mSetting(setting)
{
}

// Stored streams hold User settings.
bool CResetSingleSetting::apply() { return mStream.removeSetting(mSetting, PARI::LAYER_USER); }

} // namespace USP
