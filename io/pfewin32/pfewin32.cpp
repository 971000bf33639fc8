#include "io/pfewin32/pfewin32.h"

#include "io/pfe/cplatformemulatormgr.h"
#include "io/pfewin32/cregistry.h"
#include "trace/tcsi/tcsiassert.h"

namespace PFEWin32 {

void createPlatformEmulator()
{
    if (PFE::CPlatformEmulatorMGR::getInstance() != nullptr) {
        TCSI::assertFailed("pfewin32/pfewin32", 12);
        return;
    }
    PFEI::IRegistry::setInstance(new CRegistry());
    PFE::CPlatformEmulatorMGR::setInstance(new PFE::CPlatformEmulatorMGR());
}

void destroyPlatformEmulator()
{
    PFE::CPlatformEmulatorMGR* manager = PFE::CPlatformEmulatorMGR::getInstance();
    if (manager == nullptr) {
        TCSI::assertFailed("pfewin32/pfewin32", 24);
        return;
    }
    manager->shutDown();
    PFE::CPlatformEmulatorMGR::setInstance(nullptr);
    delete manager;
    PFEI::IRegistry* registry = PFEI::IRegistry::getInstance();
    PFEI::IRegistry::setInstance(nullptr);
    delete registry;
}

} // namespace PFEWin32
