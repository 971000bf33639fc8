/*
 * Holds the one manager pointer in a file-local slot that registration, lookup and clearing share.
 */
#include "axes/npxi/ineedlepositionxmgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace NPXI {

namespace {
    // Constant initialisation makes the slot ready before any dynamic initialiser runs.
    constinit SYM::CSubSystemInstance<INeedlePositionXMGR> gInstance;
} // namespace

void INeedlePositionXMGR::registerInstance(INeedlePositionXMGR* manager) { gInstance.set(manager); }

INeedlePositionXMGR* INeedlePositionXMGR::getInstance() { return gInstance.get(); }

void INeedlePositionXMGR::clearInstance(INeedlePositionXMGR* manager) { gInstance.clear(manager); }

} // namespace NPXI
