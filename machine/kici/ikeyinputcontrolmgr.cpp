/*
 * Keeps the process's one key input manager in a file-local slot, which registration fills, lookup
 * reads and the manager's destruction empties.
 */
#include "machine/kici/ikeyinputcontrolmgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace KICI {

namespace {
    constinit SYM::CSubSystemInstance<IKeyInputControlMGR> gInstance;
} // namespace

void IKeyInputControlMGR::registerInstance(IKeyInputControlMGR* manager)
{
    // 56 is the line reported for a second manager, 57 the one for null.
    gInstance.set(manager, "ikeyinputcontrolmgr", 56, 57);
}

IKeyInputControlMGR* IKeyInputControlMGR::getInstance() { return gInstance.get(); }

void IKeyInputControlMGR::clearInstance(IKeyInputControlMGR* manager) { gInstance.clear(manager); }

} // namespace KICI
