#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/emmcmd/ccmdemmmovemoduleoffset.h"

namespace EMMCmdUART {

// The offset move on the serial link: ends on the offset move's verdict.
class CCmdEMMMoveModuleOffsetUART : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver,
                                    public EMMCmd::CCmdEMMMoveModuleOffset<CCmdEMMMoveModuleOffsetUART> {
public:
    static constexpr const char* kClassName = "CCmdEMMMoveModuleOffset";

    CCmdEMMMoveModuleOffsetUART() { detachFromChannel(); }
    void doExecute() override;
    void onTimeout() override;
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override;
};

} // namespace EMMCmdUART
