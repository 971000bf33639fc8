#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/emmcmd/ccmdemmextmovemoduletoreferenceposition.h"

namespace EMMCmdUART {

// The reference-position move with a ramp set on the serial link.
class CCmdEMMExtMoveModuleToReferencePositionUART
    : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver,
      public EMMCmd::CCmdEMMExtMoveModuleToReferencePosition<CCmdEMMExtMoveModuleToReferencePositionUART> {
public:
    static constexpr const char* kClassName = "CCmdEMMExtMoveModuleToReferencePosition";

    CCmdEMMExtMoveModuleToReferencePositionUART() { detachFromChannel(); }
    void doExecute() override;
    void onTimeout() override;
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override;
};

} // namespace EMMCmdUART
