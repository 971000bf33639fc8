/*
 * Keeps the modes to return to in a deque whose back is the top, without duplicates and bounded.
 */
#include "machine/mac/cpreviousmodestack.h"

#include "frame/symi/erunmodes.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace MAC {

void CPreviousModeStack::push(std::int32_t runMode, std::int32_t subMode)
{
    const CMode mode { runMode, subMode };
    mModes.erase(std::remove(mModes.begin(), mModes.end(), mode), mModes.end());
    mModes.push_back(mode);
    // With 29 modes held, a new one makes 30 and the oldest is dropped, so 29 remain.
    if (mModes.size() >= kLimit)
        mModes.pop_front();
}

CPreviousModeStack::CMode CPreviousModeStack::pop()
{
    if (mModes.empty()) {
        TCSI::assertFailed("cpreviousmodestack", __LINE__);
        return { static_cast<std::int32_t>(SYMI::ERunModes::LAST_RUNMODE),
            static_cast<std::int32_t>(SYMI::ESYMISubModes::LAST_SUBMODE) };
    }
    const CMode mode = mModes.back();
    mModes.pop_back();
    return mode;
}

} // namespace MAC
