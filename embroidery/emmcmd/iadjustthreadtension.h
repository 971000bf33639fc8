#pragma once

#include "embroidery/ebyi/cmsgebyincreasethreadtensiononebystart.h"
#include "frame/symi/cconfirmationtoken.h"
#include "trace/seri/icomplextype.h"

namespace EMMCmd {

// A generation's thread-tension adjuster: it raises the tension as
// embroidering starts and sets the tension the design driver asks for.
class IAdjustThreadTension
    : public EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart::CMsgEBYIncreaseThreadTensionOnEbyStartReceiver,
      public SERI::IComplexType {
public:
    // The initialise step of the design driver; the token goes at once
    // unless the adjuster keeps it.
    virtual void startBehavior(SYMI::CConfirmationTokenPtr token) { token.reset(); }
    virtual void setThreadTension(double value) = 0;
};

} // namespace EMMCmd
