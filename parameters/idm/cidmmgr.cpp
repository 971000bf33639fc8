#include "parameters/idm/cidmmgr.h"

#include "parameters/idm/cserialnumbercontrol.h"
#include "trace/tcsi/tcsiassert.h"

namespace IDM {

CIdmMGR::CIdmMGR() = default;

CIdmMGR::~CIdmMGR()
{
    m_control.reset();
    clearInstance(this);
}

void CIdmMGR::doCreateSubSystem()
{
    m_control = std::make_unique<CSerialNumberControl>();
}

bool CIdmMGR::doReadConfiguration()
{
    if (!m_control) {
        TCSI::assertFailed("cidmmgr", __LINE__);
        return false;
    }
    return m_control->reconcile();
}

void CIdmMGR::doTerminate()
{
    m_control.reset();
}

} // namespace IDM
