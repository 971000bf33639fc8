/*
 * Owns the key input control from the create step until termination; outside that span the getter
 * gives null.
 */
#include "machine/kics/ckeyinputcontrolmgr.h"

#include "machine/kics/ckeyinputcontrol.h"

#include <new>

namespace KICS {

CKeyInputControlMGR::CKeyInputControlMGR() = default;

CKeyInputControlMGR::~CKeyInputControlMGR()
{
    // Covers a manager destroyed without termination; after one, the reset finds null.
    doTerminate();
    clearInstance(this);
}

KICI::IKeyInputControl* CKeyInputControlMGR::getKeyInputControl() { return mControl.get(); }

// When memory runs out, the getter keeps giving null.
void CKeyInputControlMGR::doCreateSubSystem() { mControl.reset(new (std::nothrow) CKeyInputControl()); }

void CKeyInputControlMGR::doTerminate() { mControl.reset(); }

} // namespace KICS
