#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <string>

namespace SWCI {

// An error or warning text of the sewing controller or its processor. The
// only one of the package's messages that is dropped while its pool is
// empty.
class CMsgSWCException : public MSGI::CTypedMessage<CMsgSWCException> {
public:
    ZEL_MESSAGE(CMsgSWCException)
    static constexpr bool kMayDrop = true;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Argument1", &CMsgSWCException::mArgument1)); }

    const std::string& getArgument1() const { return mArgument1; }

    std::string mArgument1;
};

} // namespace SWCI
