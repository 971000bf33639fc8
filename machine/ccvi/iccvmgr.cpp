#include "machine/ccvi/iccvmgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace CCVI {

namespace {
    constinit SYM::CSubSystemInstance<ICCVMGR> gInstance;
} // namespace

void ICCVMGR::registerInstance(ICCVMGR* manager) { gInstance.set(manager); }

ICCVMGR* ICCVMGR::getInstance() { return gInstance.get(); }

void ICCVMGR::clearInstance(ICCVMGR* manager) { gInstance.clear(manager); }

} // namespace CCVI
