#pragma once

#include "drive/ussi/cmsgussset.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifpresentationmodel.h"

namespace UIMRX {

// Visible while sewing has left the beginning of the pattern or
// combination, so that the button back to the beginning shows only when
// there is somewhere to return from; never while the upper-shaft security
// is on. One instance at a time, made on first request and freed with its
// last holder. UI thread.
class CUISewModelPatternNotAtBegin : public UIF::CUIFPresentationModel,
                                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                     public USSI::CMsgUSSSet::CMsgUSSSetReceiver {
public:
    static CUISewModelPatternNotAtBegin* getInstance();
    ~CUISewModelPatternNotAtBegin() override;

    bool isVisible() override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const USSI::CMsgUSSSet& message) override;

private:
    CUISewModelPatternNotAtBegin();
    static CUISewModelPatternNotAtBegin* sInstance;
    bool mSecurityActive = false;
};

} // namespace UIMRX
