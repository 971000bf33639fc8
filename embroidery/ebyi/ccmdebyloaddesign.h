#pragma once

#include "embroidery/ebyi/cebystitchcatalog.h"
#include "embroidery/ebyi/iebystitchcatalog.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace EBYI {

// Hands the design file at Path ("device/folders/file") to the embroidery
// control through its own stitch catalogue: succeeds once the load message
// is out, fails when the catalogue refuses the path or reports a failure.
// There is no timeout.
class CCmdEBYLoadDesign : public CMDI::CTypedCmd<CCmdEBYLoadDesign>, public IEBYStitchCatalog {
public:
    ZEL_COMMAND(CCmdEBYLoadDesign)

    static auto attributes() { return std::make_tuple(CMDI::attribute("Path", &CCmdEBYLoadDesign::mPath)); }

    void doExecute() override;
    void onStitchDataLoaded() override;
    void onStitchDataLoadFailed(std::int32_t reason) override;

    std::string mPath;

private:
    CEBYStitchCatalog mCatalog;
};

} // namespace EBYI
