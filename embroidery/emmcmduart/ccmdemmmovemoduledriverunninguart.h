#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/emmcmd/ccmdemmmovemoduledriverunning.h"

namespace EMMCmdUART {

// The drive-running move on the serial link. Its receiver stays attached
// for its life and takes answers only while it runs.
class CCmdEMMMoveModuleDriveRunningUART
    : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver,
      public EMMCmd::CCmdEMMMoveModuleDriveRunning<CCmdEMMMoveModuleDriveRunningUART> {
public:
    static constexpr const char* kClassName = "CCmdEMMMoveModuleDriveRunning";

    // The system-mode changes stay the base's.
    using EMMCmd::CDriveRunningMoveCmd<CCmdEMMMoveModuleDriveRunningUART>::onMessage;
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override;
};

} // namespace EMMCmdUART
