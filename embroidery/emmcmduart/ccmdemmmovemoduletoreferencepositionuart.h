#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/emmcmd/ccmdemmmovemoduletoreferenceposition.h"

namespace EMMCmdUART {

// The reference-position move on the serial link: the module's answers
// keep the move state and end the command.
class CCmdEMMMoveModuleToReferencePositionUART
    : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver,
      public EMMCmd::CCmdEMMMoveModuleToReferencePosition<CCmdEMMMoveModuleToReferencePositionUART> {
public:
    static constexpr const char* kClassName = "CCmdEMMMoveModuleToReferencePosition";

    CCmdEMMMoveModuleToReferencePositionUART() { detachFromChannel(); }
    void doExecute() override;
    void onTimeout() override;
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override;
};

} // namespace EMMCmdUART
