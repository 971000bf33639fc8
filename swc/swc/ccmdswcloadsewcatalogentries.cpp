/*
 * Walks a storage device's catalogue as a chain of asynchronous steps, with mStep naming the
 * answer awaited. The device is requested, then its catalogue, and walk() asks for one entry's
 * reader at a time; the reader is sent to the controller, the following snapshot starts the nested
 * command, and its end calls walk() again. Answers come on several threads, so mMutex guards the
 * step and the iterators, and an expected kind of answer that comes in the wrong step is dropped.
 * A cyclic watch ends the walk when a snapshot stays away.
 */
#include "swc/swc/ccmdswcloadsewcatalogentries.h"

#include "messaging/cmdi/ccmdsession.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevicerequest.h"
#include "trace/tcsi/tracetypes.h"

namespace SWC {

// The counter is set to zero before the base class handles the session, so a nested command can
// calculate with it from the first entry on.
void CCmdSWCLoadSewCatalogEntries::onSessionSet()
{
    if (CMDI::CCmdSession* session = getSession())
        if (CMDI::CCmdSession::CVariableContext* variables = session->getVariableContext(true))
            variables->setVariable("combination_number", 0.0);
    CTypedSingleCmdHolder::onSessionSet();
}

void CCmdSWCLoadSewCatalogEntries::doExecute()
{
    SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
    if (manager == nullptr) {
        trace("no storage-device manager", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        mIterators.clear();
        mDevice = nullptr;
        mStep = EStep::eDevice;
    }
    // Execution runs on the session's thread, which made the command.
    if (!mWatch.isArmed())
        mWatch.startTimerCyclic(kWatchTickMs);
    trace("opening device:" + mDeviceName, TCSI::eTraceInfo);
    // Called after the step is set and the lock released: an answer that comes at once must find
    // eDevice, or it would be dropped and the walk would stand still.
    manager->requestDevice(mDeviceName, this);
}

void CCmdSWCLoadSewCatalogEntries::onCancel()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        // Idle makes answers still under way go unheeded. The watch is left running here and stops
        // itself at its next tick.
        mStep = EStep::eIdle;
        mIterators.clear();
    }
    CTypedSingleCmdHolder::onCancel();
}

// Callers hold mMutex. The step turns idle before the notification, so a later answer cannot end
// the command a second time.
void CCmdSWCLoadSewCatalogEntries::fail()
{
    mStep = EStep::eIdle;
    mIterators.clear();
    notifyFailed();
}

void CCmdSWCLoadSewCatalogEntries::unexpected(const char* notification)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // A notice that comes when no walk is under way is no error; during a walk it ends the command
    // as failed.
    if (mStep == EStep::eIdle)
        return;
    trace(std::string("unecpected CDeviceSewDataReader::") + notification, TCSI::eTraceError);
    fail();
}

void CCmdSWCLoadSewCatalogEntries::deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices)
{
    // The enumerator belongs to the receiver and is deleted even when the command is idle.
    delete devices;
    unexpected("deviceNotificationCurrentDevices()");
}

void CCmdSWCLoadSewCatalogEntries::deviceNotificationOnActivated(SDDI::ILogicDevice*)
{
    unexpected("deviceNotificationOnActivated()");
}

void CCmdSWCLoadSewCatalogEntries::deviceNotificationOnPassivated(SDDI::ILogicDevice*)
{
    unexpected("deviceNotificationOnPassivated()");
}

void CCmdSWCLoadSewCatalogEntries::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mStep != EStep::eDevice)
        return;
    if (device == nullptr) {
        trace("could not open device " + mDeviceName, TCSI::eTraceError);
        fail();
        return;
    }
    mDevice = device;
    // The step changes before the call, since the folder is accepted in eCatalog alone.
    mStep = EStep::eCatalog;
    device->openCatalog(this);
}

void CCmdSWCLoadSewCatalogEntries::logicDeviceCatalogChanged(const PCC::CCatalogNodePtr&)
{
    unexpected("logicDeviceCatalogChanged()");
}

void CCmdSWCLoadSewCatalogEntries::logicDeviceError() { unexpected("logicDeviceError()"); }

void CCmdSWCLoadSewCatalogEntries::logicDeviceReceiveEntry(const PCC::CCatalogNodePtr&)
{
    unexpected("logicDeviceReceiveEntry()");
}

void CCmdSWCLoadSewCatalogEntries::logicDeviceReceiveEntryName(const std::string&)
{
    unexpected("logicDeviceReceiveEntryName()");
}

void CCmdSWCLoadSewCatalogEntries::logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter*)
{
    unexpected("logicDeviceReceiveWriter()");
}

void CCmdSWCLoadSewCatalogEntries::logicDeviceSuccess() { unexpected("logicDeviceSuccess()"); }

void CCmdSWCLoadSewCatalogEntries::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mStep != EStep::eCatalog)
        return;
    if (!folder || folder->isEntry()) {
        trace("could not open device " + mDeviceName, TCSI::eTraceError);
        fail();
        return;
    }
    mIterators.push_back(static_cast<PCC::CCatalogFolder&>(*folder).getConstIterator(PARI::ZEL_CATALOG_NODE_NAME));
    walk();
}

// Runs with mMutex held and keeps one iterator per open folder, the deepest on top. If Mine holds
// first.usd and second.usd, the first call enters Mine, asks for first.usd and returns; the next
// finds Mine's iterator still on top and takes second.usd. The call after that pops the exhausted
// iterators and reports success.
void CCmdSWCLoadSewCatalogEntries::walk()
{
    while (!mIterators.empty() && mStep != EStep::eIdle) {
        // This reference must not be used after visitFolder, whose push_back may move the
        // iterators; the loop fetches it anew.
        PCC::CCatalogFolder::CCatalogConstIterator& top = mIterators.back();
        if (!top.hasMore()) {
            mIterators.pop_back();
            continue;
        }
        const PCC::CCatalogNodePtr child = top.next();
        if (child->isEntry()) {
            visitEntry(child);
            return;
        }
        visitFolder(child);
    }
    if (mStep == EStep::eIdle)
        return;
    mStep = EStep::eIdle;
    notifySuccessful();
}

void CCmdSWCLoadSewCatalogEntries::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    trace("go into folder: " + folder->getName(), TCSI::eTraceInfo);
    mIterators.push_back(static_cast<PCC::CCatalogFolder&>(*folder).getConstIterator(PARI::ZEL_CATALOG_NODE_NAME));
}

void CCmdSWCLoadSewCatalogEntries::visitEntry(const PCC::CCatalogNodePtr& entry)
{
    trace("catalog entry name: " + entry->getName(), TCSI::eTraceInfo);
    // Kept for the watch, which names the entry if its snapshot stays away.
    mEntryName = entry->getName();
    mStep = EStep::eReader;
    mDevice->openCatalogEntryReader(entry, this);
}

void CCmdSWCLoadSewCatalogEntries::logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mStep != EStep::eReader)
        return;
    // Step and load number are set before sending, so a prompt snapshot is accepted and the watch
    // can tell this wait from the one before.
    mStep = EStep::eSnapshot;
    ++mLoads;
    send(reader);
}

void CCmdSWCLoadSewCatalogEntries::onMessage(const SWCI::CMsgSWCStitchSnapShot&)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Only the snapshot that follows a load counts.
    if (mStep != EStep::eSnapshot)
        return;
    mStep = EStep::eNested;
    // False means that no nested command was started, so no end will come and the walk goes on
    // from here.
    if (!runNested()) {
        mStep = EStep::eCatalog;
        walk();
    }
}

void CCmdSWCLoadSewCatalogEntries::onNestedEnd(bool)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mStep != EStep::eNested)
        return;
    mStep = EStep::eCatalog;
    walk();
}

} // namespace SWC

namespace SWC {

// Measures the wait for a snapshot and no other step. The first tick that sees a new load number
// starts at 0, and each further one adds 500 ms; the tenth reaches 5000 and fails the walk. A
// missing snapshot is thus noticed 5000 to 5500 ms after its load.
void CCmdSWCLoadSewCatalogEntries::onWatchTick()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mStep == EStep::eIdle) {
        mWatch.stopTimer();
        return;
    }
    if (mStep != EStep::eSnapshot || mWatchedLoad != mLoads) {
        mWatchedLoad = mLoads;
        mWaitedMs = 0;
        return;
    }
    mWaitedMs += kWatchTickMs;
    if (mWaitedMs < kSnapshotWaitMs)
        return;
    trace("could not open entry " + mEntryName + " for reading", TCSI::eTraceError);
    fail();
}

} // namespace SWC
