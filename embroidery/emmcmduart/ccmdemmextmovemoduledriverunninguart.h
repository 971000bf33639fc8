#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/emmcmd/ccmdemmextmovemoduledriverunning.h"

namespace EMMCmdUART {

// The drive-running move with a ramp set on the serial link; the move
// judges answers with 0 to 3 only.
class CCmdEMMExtMoveModuleDriveRunningUART
    : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver,
      public EMMCmd::CCmdEMMExtMoveModuleDriveRunning<CCmdEMMExtMoveModuleDriveRunningUART> {
public:
    static constexpr const char* kClassName = "CCmdEMMExtMoveModuleDriveRunning";

    // The system-mode changes stay the base's.
    using EMMCmd::CDriveRunningMoveCmd<CCmdEMMExtMoveModuleDriveRunningUART>::onMessage;
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override;
};

} // namespace EMMCmdUART
