/*
 * Installs itself as the process's item factory and makes or copies items of the generation chosen
 * by a flag. First-generation items share one kernel state, made with the first such item and held
 * by raw pointer, so the factory must outlive their calculations.
 */
#include "embroidery/emmcmdtansel/cdrivespeeditemfactorytansel.h"

#include "embroidery/emmcmd/cdrivespeeditem.h"
#include "embroidery/emmcmdtansel/cdrivespeeditemtansel.h"
#include "embroidery/emmcmdtansel/ctanselembstrategyloader.h"
#include "persistence/plai/ipersistencemgr.h"

#include <typeinfo>

namespace EMMCmdTansel {

CDriveSpeedItemFactoryTansel::CDriveSpeedItemFactoryTansel()
    : mLoader(std::make_unique<CTanselEMBStrategyLoader>())
{
    // The old factory goes first; after setInstance, deleteInstance would hit this object.
    EBYI::IDriveSpeedItemFactory::deleteInstance();
    EBYI::IDriveSpeedItemFactory::setInstance(this);
}

CDriveSpeedItemFactoryTansel::~CDriveSpeedItemFactoryTansel()
{
    mLoader.reset();
    // A factory installed later keeps its place.
    if (EBYI::IDriveSpeedItemFactory::getInstance() == this)
        EBYI::IDriveSpeedItemFactory::setInstance(nullptr);
}

EBYI::IDriveSpeedItem* CDriveSpeedItemFactoryTansel::cloneItem(EBYI::IDriveSpeedItem* item)
{
    if (item == nullptr)
        return nullptr;
    // Exact types are compared, so an item of a derived class gives null and not a sliced copy.
    if (mFirstGeneration)
        return typeid(*item) == typeid(CDriveSpeedItemTansel)
            ? new CDriveSpeedItemTansel(static_cast<const CDriveSpeedItemTansel&>(*item))
            : nullptr;
    return typeid(*item) == typeid(EMMCmd::CDriveSpeedItem)
        ? new EMMCmd::CDriveSpeedItem(static_cast<const EMMCmd::CDriveSpeedItem&>(*item))
        : nullptr;
}

EBYI::IDriveSpeedItem* CDriveSpeedItemFactoryTansel::createItem()
{
    if (!mFirstGeneration)
        return new EMMCmd::CDriveSpeedItem();
    if (!mKernel) {
        mKernel = createKernelState();
        // A fresh block knows no hoop yet: the first step loads one.
        resetKernelState(*mKernel);
    }
    return new CDriveSpeedItemTansel(mKernel.get());
}

bool CDriveSpeedItemFactoryTansel::loadStrategy()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*mLoader) || mLoader->getTable() == nullptr)
        return false;
    // The table is in place before the reset; without a kernel yet, createItem does the reset when
    // it makes one.
    setKernelTable(*mLoader->getTable());
    if (mKernel)
        resetKernelState(*mKernel);
    return true;
}

} // namespace EMMCmdTansel
