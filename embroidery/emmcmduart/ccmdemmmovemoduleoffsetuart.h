#pragma once

#include "embroidery/emmcmd/ccmdemmmovemoduleoffset.h"
#include "embroidery/emmcmduart/cuartmovecmd.h"

namespace EMMCmdUART {

// The offset move on the serial link: ends on the offset move's verdict.
class CCmdEMMMoveModuleOffsetUART : public CUartMoveCmd<CCmdEMMMoveModuleOffsetUART, EMMCmd::CCmdEMMMoveModuleOffset> {
public:
    static constexpr const char* kClassName = "CCmdEMMMoveModuleOffset";

    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override
    {
        if (!isRunning())
            return;
        EMMCmd::IMoveModuleOffset* move = getMove();
        endOn(move != nullptr ? move->evaluateResponse(answer.getDataReceived(), answer.getSenderId())
                              : static_cast<std::int32_t>(EMMCmd::eFailed));
    }
};

} // namespace EMMCmdUART
