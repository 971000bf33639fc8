#pragma once

#include "messaging/msgi/ctypedmessage.h"

namespace IOPI {

// Whether the bobbin was recognised. No class of the package sends it: a
// component or a PC tool publishes it by class name.
class CMsgIOPBobbinRecognition : public MSGI::CTypedMessage<CMsgIOPBobbinRecognition> {
public:
    ZEL_MESSAGE(CMsgIOPBobbinRecognition)
    using CMsgIOPBobbinRecognisedReceiver = CMsgIOPBobbinRecognitionReceiver;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("BobbinRecognised", &CMsgIOPBobbinRecognition::mBobbinRecognised));
    }

    bool isBobbinRecognised() const { return mBobbinRecognised; }

    bool mBobbinRecognised = false;
};

} // namespace IOPI
