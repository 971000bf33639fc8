#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/emmcmd/ccmdemmgetandsethooptype.h"
#include "embroidery/emmcmd/emovestate.h"

namespace EMMCmdUART {

// The hoop-type query on the serial link: the creator's query judges the
// answer.
class CCmdEMMGetAndSetHoopTypeUART : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver,
                                     public EMMCmd::CCmdEMMGetAndSetHoopType<CCmdEMMGetAndSetHoopTypeUART> {
public:
    static constexpr const char* kClassName = "CCmdEMMGetAndSetHoopType";

    CCmdEMMGetAndSetHoopTypeUART() { detachFromChannel(); }
    void doExecute() override;
    void onTimeout() override;
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override;
};

} // namespace EMMCmdUART
