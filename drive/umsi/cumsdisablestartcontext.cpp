/*
 * Keeps the last request made, so the destructor withdraws a prohibition only if one still stands.
 */
#include "drive/umsi/cumsdisablestartcontext.h"

namespace UMSI {

CUMSDisableStartContext::~CUMSDisableStartContext()
{
    if (mDisabled)
        mSender.send(false);
}

std::uint32_t CUMSDisableStartContext::setDisabled(bool disable)
{
    mDisabled = disable;
    return mSender.send(disable);
}

} // namespace UMSI
