/*
 * Signs itself on and off as power-down callback when the running permission changes, and hands a
 * power-down to the EEPROM writer. mRegistered tells the destructor whether it must still sign
 * off.
 */
#include "embroidery/eby/cebymachineobserver.h"

#include "embroidery/eby/cebywritetoeeprom.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"

namespace EBY {

namespace {

    // Looked up anew at each use; null if either the manager or its observer is missing.
    PDOI::IPowerDownObserver* observer()
    {
        PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance();
        return manager != nullptr ? manager->getPowerDownObserver() : nullptr;
    }

} // namespace

CEbyMachineObserver::CEbyMachineObserver(CEbyWriteToEeprom* writer, OMThread* thread)
    : mWriter(writer)
    , mThread(thread)
{
}

CEbyMachineObserver::~CEbyMachineObserver()
{
    if (!mRegistered)
        return;
    if (PDOI::IPowerDownObserver* powerDown = observer())
        powerDown->unregisterPowerDownCB(this);
}

void CEbyMachineObserver::onMessage(const EBYI::CMsgEBYRunningIsAllowed& message)
{
    PDOI::IPowerDownObserver* powerDown = observer();
    if (powerDown == nullptr)
        return;
    if (message.getIsAllowed())
        powerDown->registerPowerDownCB(this);
    else
        powerDown->unregisterPowerDownCB(this);
    // Reached only when an observer was there, so the flag stays unchanged if the message could
    // not be acted on.
    mRegistered = message.getIsAllowed();
}

void CEbyMachineObserver::onPowerDown()
{
    if (mWriter != nullptr)
        mWriter->writeStitchIndexOnPowerDown();
}

} // namespace EBY
