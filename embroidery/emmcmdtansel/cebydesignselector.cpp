/*
 * Keeps two embroidery design drivers side by side and passes calls on to the one that mActive
 * points at. Configuration, relations, initialisation and termination go to both drivers, so
 * either can take over later; the queue, stitch and layer calls go to the active one alone.
 * selectModuleGeneration() moves mActive and hands listening from one driver to the other. Each
 * forwarder fetches its target through active() and returns a neutral value when there is none.
 */
#include "embroidery/emmcmdtansel/cebydesignselector.h"

#include "embroidery/emmcmdng/cebydesignng.h"
#include "embroidery/emmcmduart/cspeedstitchlength.h"
#include "embroidery/emmcmdtansel/cebydesigntansel.h"
#include "embroidery/emmcmdtansel/emmcmdtanseltrace.h"
#include "frame/ossi/ossiassert.h"
#include "persistence/plai/ipersistencemgr.h"

#include <new>

namespace EMMCmdTansel {

// Allocation failure yields null pointers instead of an exception, so each later use of a driver
// or the table checks for null. mActive is initialised from mFirst, which works because the class
// declares mFirst before it.
CEbyDesignSelector::CEbyDesignSelector(OMThread* thread)
    : mFirst(new (std::nothrow) CEbyDesignTansel(thread))
    , mNext(new (std::nothrow) EMMCmdNG::CEbyDesignNG(thread))
    , mTable(new (std::nothrow) EMMCmdUART::CSpeedStitchLength())
    , mActive(mFirst.get())
{
    // Only the active driver listens: both would write the layer times of
    // the one stitch data they share.
    if (mNext)
        mNext->deactivate();
}

CEbyDesignSelector::~CEbyDesignSelector() = default;

EBYI::IEbyDesign* CEbyDesignSelector::active(bool assertion) const
{
    // With assertion set, a missing driver is traced and also asserted; without it, it is only
    // traced. The calls that change or walk the speed queue pass true, the status queries pass
    // false. Null is returned in both cases, so callers must still check.
    if (mActive == nullptr) {
        traceText(TCSI::eTraceError, "No Embroidery module Selected");
        if (assertion)
            ZEL_ASSERT(false);
    }
    return mActive;
}

// Choosing the generation that is already active deactivates the other driver again and activates
// this one again. If the chosen driver could not be allocated, mActive becomes null and the
// forwarders fall back to their neutral values.
void CEbyDesignSelector::selectModuleGeneration(bool firstGeneration)
{
    EBYI::IEbyDesign* leaving = firstGeneration ? static_cast<EBYI::IEbyDesign*>(mNext.get()) : mFirst.get();
    EBYI::IEbyDesign* coming = firstGeneration ? static_cast<EBYI::IEbyDesign*>(mFirst.get()) : mNext.get();
    if (leaving != nullptr)
        leaving->deactivate();
    if (coming != nullptr)
        coming->activate();
    mActive = coming;
}

std::int32_t CEbyDesignSelector::updateDriveSpeeds()
{
    EBYI::IEbyDesign* design = active(true);
    return design != nullptr ? design->updateDriveSpeeds() : 0;
}

void CEbyDesignSelector::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    // Both drivers get the token, not just the active one, before the selector gives up its own
    // pointer to it.
    if (mFirst)
        mFirst->doInitialize(token);
    if (mNext)
        mNext->doInitialize(token);
    token.reset();
}

void CEbyDesignSelector::doPrepareTermination(SYMI::CConfirmationTokenPtr token)
{
    if (mFirst)
        mFirst->doPrepareTermination(token);
    if (mNext)
        mNext->doPrepareTermination(token);
    token.reset();
}

bool CEbyDesignSelector::doReadConfiguration()
{
    // Each result goes into its own variable before they are combined, so a failure in one part
    // does not keep the others from loading.
    const bool first = mFirst != nullptr && mFirst->doReadConfiguration();
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool table = mTable != nullptr && persistence != nullptr && persistence->loadObject(*mTable);
    // The next generation's driver gets the table before it reads its configuration, even if
    // loading the table failed. The selector keeps ownership.
    if (mNext)
        mNext->setSpeedStitchLength(mTable.get());
    const bool next = mNext != nullptr && mNext->doReadConfiguration();
    return first && table && next;
}

bool CEbyDesignSelector::doResolveRelations()
{
    const bool first = mFirst != nullptr && mFirst->doResolveRelations();
    const bool next = mNext != nullptr && mNext->doResolveRelations();
    return first && next;
}

void CEbyDesignSelector::clearDriveSpeedItems()
{
    if (EBYI::IEbyDesign* design = active(true))
        design->clearDriveSpeedItems();
}

EBYI::IDriveSpeedItem* CEbyDesignSelector::getDriveSpeedItem(std::int32_t index)
{
    EBYI::IEbyDesign* design = active(true);
    return design != nullptr ? design->getDriveSpeedItem(index) : nullptr;
}

EBYI::IDriveSpeedItem* CEbyDesignSelector::getFirstDriveSpeedItem()
{
    EBYI::IEbyDesign* design = active(true);
    return design != nullptr ? design->getFirstDriveSpeedItem() : nullptr;
}

bool CEbyDesignSelector::isCalibrationAllowedHoop()
{
    EBYI::IEbyDesign* design = active(false);
    return design != nullptr && design->isCalibrationAllowedHoop();
}

bool CEbyDesignSelector::isCalibrationCheckHoop()
{
    EBYI::IEbyDesign* design = active(false);
    return design != nullptr && design->isCalibrationCheckHoop();
}

// Without a driver the layer index and the remaining layer time are -1, which sets them apart from
// a real 0; the counts, coordinates and remaining design time fall back to 0.
std::int32_t CEbyDesignSelector::getCurrentLayerIndex()
{
    EBYI::IEbyDesign* design = active(false);
    return design != nullptr ? design->getCurrentLayerIndex() : -1;
}

std::int32_t CEbyDesignSelector::getRemainingLayerTime()
{
    EBYI::IEbyDesign* design = active(false);
    return design != nullptr ? design->getRemainingLayerTime() : -1;
}

std::int32_t CEbyDesignSelector::getStitchCount()
{
    EBYI::IEbyDesign* design = active(false);
    return design != nullptr ? design->getStitchCount() : 0;
}

std::int32_t CEbyDesignSelector::getCurrentStitchIndex()
{
    EBYI::IEbyDesign* design = active(false);
    return design != nullptr ? design->getCurrentStitchIndex() : 0;
}

std::int32_t CEbyDesignSelector::getStitchX(std::int32_t index)
{
    EBYI::IEbyDesign* design = active(false);
    return design != nullptr ? design->getStitchX(index) : 0;
}

std::int32_t CEbyDesignSelector::getStitchY(std::int32_t index)
{
    EBYI::IEbyDesign* design = active(false);
    return design != nullptr ? design->getStitchY(index) : 0;
}

std::int32_t CEbyDesignSelector::getRemainingDesignTime()
{
    EBYI::IEbyDesign* design = active(false);
    return design != nullptr ? design->getRemainingDesignTime() : 0;
}

bool CEbyDesignSelector::insertDriveSpeedItem(std::int32_t index, EBYI::IDriveSpeedItem* item)
{
    EBYI::IEbyDesign* design = active(true);
    return design != nullptr && design->insertDriveSpeedItem(index, item);
}

void CEbyDesignSelector::LoadDataBuffer()
{
    if (EBYI::IEbyDesign* design = active(true))
        design->LoadDataBuffer();
}

std::int32_t CEbyDesignSelector::loadNextDriveSpeedItem()
{
    EBYI::IEbyDesign* design = active(true);
    return design != nullptr ? design->loadNextDriveSpeedItem() : 0;
}

void CEbyDesignSelector::pushFrontDriveSpeedItem(EBYI::IDriveSpeedItem* item)
{
    if (EBYI::IEbyDesign* design = active(true))
        design->pushFrontDriveSpeedItem(item);
}

} // namespace EMMCmdTansel
