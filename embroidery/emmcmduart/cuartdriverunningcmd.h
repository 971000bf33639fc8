#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/emmcmd/emovestate.h"

#include <cstdint>

namespace EMMCmdUART {

// A drive-running move on the serial link. Its receiver stays attached for
// the command's life and takes answers only while the command runs; an
// acknowledgement keeps it waiting in that state.
template <class Derived, template <class> class Base>
class CUartDriveRunningCmd : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver, public Base<Derived> {
public:
    // The system-mode changes stay the base's.
    using Base<Derived>::onMessage;
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override
    {
        if (!this->isRunning())
            return;
        EMMCmd::IMoveModuleDriveRunning* move = this->getMove();
        if (move == nullptr) {
            this->notifyFailed();
            return;
        }
        const std::int32_t verdict = move->evaluateResponse(answer.getDataReceived(), answer.getSenderId());
        if (verdict == EMMCmd::eDone || verdict == EMMCmd::eFailed || verdict == EMMCmd::eAcknowledged)
            this->setMoveState(verdict);
        if (verdict == EMMCmd::eDone)
            this->notifySuccessful();
        else if (verdict == EMMCmd::eFailed)
            this->notifyFailed();
        else if (verdict != EMMCmd::eAcknowledged)
            static_cast<Derived&>(*this).checkPendingResult(verdict);
    }
};

} // namespace EMMCmdUART
