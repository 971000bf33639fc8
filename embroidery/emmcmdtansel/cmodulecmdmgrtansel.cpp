/*
 * Builds the objects that drive the embroidery module, links them and takes them down in a fixed
 * order. createDesign and createCmdCreator may run in either order: whichever comes second
 * connects the selector to the creator. The termination step gives up the creator, and the
 * destructor then clears what is left. Two free functions put the manager into the global slot and
 * take it out.
 */
#include "embroidery/emmcmdtansel/cmodulecmdmgrtansel.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/emmcmd/imoduleeepromparameters.h"
#include "embroidery/emmcmdng/cebyhoopng.h"
#include "embroidery/emmcmdng/cebyhoopstate.h"
#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/emmcmdng/cmoduleeepromparameters.h"
#include "embroidery/emmcmdtansel/cebydesignselector.h"
#include "embroidery/emmcmdtansel/cmodulecmdcreatortansel.h"
#include "persistence/plai/ipersistencemgr.h"

namespace EMMCmdTansel {

CModuleCmdMgrTansel::~CModuleCmdMgrTansel()
{
    // Clears the global slot only if it holds this selector, so that no dangling pointer stays
    // there and another design is left alone.
    if (EBYI::IEbyDesign::getInstance() == mSelector)
        EBYI::IEbyDesign::setInstance(nullptr);
    delete mSelector;
    mSelector = nullptr;
    // The creator is the installed one until the termination step removed it.
    if (mCreator != nullptr)
        EMMCmd::IModuleCmdCreator::removeInstance();
    mCreator = nullptr;
    EMMCmdNG::CEbyHoopState::release();
}

EBYI::IEbyDesign* CModuleCmdMgrTansel::createDesign(OMThread* thread)
{
    // The thread counts only in the first call; later calls ignore it.
    if (mSelector == nullptr) {
        mSelector = new CEbyDesignSelector(thread);
        if (mCreator != nullptr)
            mCreator->setDesign(mSelector);
    }
    return mSelector;
}

EBYI::IEbyHoop* CModuleCmdMgrTansel::createHoop() { return new EMMCmdNG::CEbyHoopNG(); }

void CModuleCmdMgrTansel::createCmdCreator()
{
    mCreator = new CModuleCmdCreatorTansel();
    if (mSelector != nullptr)
        mCreator->setDesign(mSelector);
    EMMCmd::IModuleCmdCreator::setInstance(mCreator);
    EMMCmd::IModuleEepromParameters::setInstance(new EMMCmdNG::CModuleEepromParameters());
    EMMCmdNG::CEbyHoopState::getInstance();
}

void CModuleCmdMgrTansel::doPrepareTermination()
{
    // The base step removes the installed creator, so the pointer is dropped afterwards and the
    // destructor doesn't remove it twice.
    CModuleCmdMgr::doPrepareTermination();
    mCreator = nullptr;
}

bool CModuleCmdMgrTansel::doReadConfiguration()
{
    if (mCreator == nullptr)
        return false;
    // Each result is stored before they are combined, so a failed load doesn't keep the later ones
    // from running.
    const bool base = CModuleCmdMgr::doReadConfiguration();
    const bool strategy = mCreator->loadDriveSpeedStrategy();
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool module = persistence != nullptr && persistence->loadObject(EMMCmdNG::CEbyModule::getInstance());
    return base && strategy && module;
}

bool CModuleCmdMgrTansel::doResolveRelations()
{
    return CModuleCmdMgr::doResolveRelations() && PLAI::IPersistenceMGR::getInstance() != nullptr;
}

void installModuleCmdMgrTansel()
{
    if (EBYI::IModuleCmdMgr* installed = EBYI::getModuleCmdMgr()) {
        EBYI::clearModuleCmdMgr(installed);
        delete installed;
    }
    EBYI::setModuleCmdMgr(new CModuleCmdMgrTansel());
}

void removeModuleCmdMgrTansel()
{
    // The cast gives null for an empty slot and for a manager of another class, and both are left
    // as they are.
    auto* manager = dynamic_cast<CModuleCmdMgrTansel*>(EBYI::getModuleCmdMgr());
    if (manager == nullptr)
        return;
    EBYI::clearModuleCmdMgr(manager);
    delete manager;
}

} // namespace EMMCmdTansel
