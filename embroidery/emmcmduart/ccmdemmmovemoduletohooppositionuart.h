#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/emmcmd/ccmdemmmovemoduletohoopposition.h"

namespace EMMCmdUART {

// The hoop-position move on the serial link: the module's answers keep
// the move state and end the command.
class CCmdEMMMoveModuleToHoopPositionUART
    : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver,
      public EMMCmd::CCmdEMMMoveModuleToHoopPosition<CCmdEMMMoveModuleToHoopPositionUART> {
public:
    static constexpr const char* kClassName = "CCmdEMMMoveModuleToHoopPosition";

    CCmdEMMMoveModuleToHoopPositionUART() { detachFromChannel(); }
    void doExecute() override;
    void onTimeout() override;
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override;
};

} // namespace EMMCmdUART
