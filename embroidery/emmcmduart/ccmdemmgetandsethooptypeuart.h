#pragma once

#include "embroidery/emmcmd/ccmdemmgetandsethooptype.h"
#include "embroidery/emmcmduart/cuartmovecmd.h"

namespace EMMCmdUART {

// The hoop-type query on the serial link: the query that asked judges the
// answer, and a done one stores the hoop type.
class CCmdEMMGetAndSetHoopTypeUART
    : public CUartMoveCmd<CCmdEMMGetAndSetHoopTypeUART, EMMCmd::CCmdEMMGetAndSetHoopType> {
public:
    static constexpr const char* kClassName = "CCmdEMMGetAndSetHoopType";

    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override
    {
        if (!isRunning())
            return;
        const std::int32_t verdict = mQuery != nullptr
            ? mQuery->evaluateResponse(answer.getDataReceived(), answer.getSenderId())
            : static_cast<std::int32_t>(EMMCmd::eFailed);
        if (verdict == EMMCmd::eDone)
            storeHoopType();
        endOn(verdict);
    }
};

} // namespace EMMCmdUART
