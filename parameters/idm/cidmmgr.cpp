/*
 * Owns the serial-number control from doCreateSubSystem to doTerminate and runs its reconcile step
 * in between.
 */
#include "parameters/idm/cidmmgr.h"

#include "parameters/idm/cserialnumbercontrol.h"
#include "trace/tcsi/tcsiassert.h"

namespace IDM {

CIdmMGR::CIdmMGR() = default;

CIdmMGR::~CIdmMGR()
{
    mControl.reset();
    clearInstance(this);
}

void CIdmMGR::doCreateSubSystem() { mControl = std::make_unique<CSerialNumberControl>(); }

bool CIdmMGR::doReadConfiguration()
{
    if (!mControl) {
        // Reached when this step runs before doCreateSubSystem or after doTerminate.
        TCSI::assertFailed("cidmmgr", __LINE__);
        return false;
    }
    return mControl->reconcile();
}

void CIdmMGR::doTerminate() { mControl.reset(); }

} // namespace IDM
