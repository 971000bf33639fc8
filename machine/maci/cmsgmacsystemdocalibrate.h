#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// The machine controller's calibrate (PostCalibrate false) or
// post-calibrate step, passed on to scripts. It holds the step open until
// it is destroyed; a receiver that needs longer takes a reference of its own
// from getToken.
class CMsgMACSystemDoCalibrate : public MSGI::CTypedMessage<CMsgMACSystemDoCalibrate> {
public:
    ZEL_MESSAGE(CMsgMACSystemDoCalibrate)
    static constexpr std::uint16_t kPoolSize = 8;

    CMsgMACSystemDoCalibrate() = default;
    CMsgMACSystemDoCalibrate(SYMI::CConfirmationTokenPtr token, bool postCalibrate)
        : mPostCalibrate(postCalibrate)
        , mToken(std::move(token))
    {
    }

    // The token is not serialised.
    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("PostCalibrate", &CMsgMACSystemDoCalibrate::mPostCalibrate));
    }

    // A new reference to the step's token, or none.
    SYMI::CConfirmationTokenPtr getToken() const { return mToken; }

    bool mPostCalibrate = false;

private:
    SYMI::CConfirmationTokenPtr mToken;
};

} // namespace MACI
