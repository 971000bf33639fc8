#pragma once

#include "asl/asl/ivsrparts.h"
#include "asl/asl/ivsrupdatecheck.h"

namespace ASL {

// The foot's firmware download.
class IVsrDownload : public IVsrPart, public IVsrUpdateCheck {
public:
    virtual bool loadUpdateTable() = 0;
};

} // namespace ASL
