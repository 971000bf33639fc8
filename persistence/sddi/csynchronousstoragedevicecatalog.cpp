#include "persistence/sddi/csynchronousstoragedevicecatalog.h"

#include "oxf/OMOSFactory.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ccatalogwalker.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevicerequest.h"
#include "persistence/sddi/sdditrace.h"
#include "trace/tcsi/tcsiassert.h"

namespace SDDI {

namespace {

    constexpr const char* kSource = "csynchronousstoragedevicecatalog";

    std::unique_ptr<OMOSEventFlag> makeFlag()
    {
        std::unique_ptr<OMOSEventFlag> flag(OMOSFactory::instance()->createEventFlag());
        flag->reset();
        return flag;
    }

    // The children of a folder, each accepting the visitor in listing order.
    void visitChildren(const PCC::CCatalogNodePtr& folder, PCC::IConstCatalogVisitor& visitor)
    {
        if (!folder || folder->isEntry())
            return;
        PCC::CCatalogFolder::CCatalogConstIterator children
            = static_cast<PCC::CCatalogFolder&>(*folder).getConstIterator();
        while (children.hasMore())
            children.next()->accept(visitor);
    }

} // namespace

bool CSynchronousStorageDeviceCatalog::mayWait()
{
    IDeviceMGR* manager = IDeviceMGR::getInstance();
    if (manager == nullptr || !manager->hasThread() || OMThread::current() != manager->getThread())
        return true;
    TCSI::assertFailed(kSource, __LINE__);
    return false;
}

CSynchronousStorageDeviceCatalog::CDeleteEntries::CDeleteEntries(
    ILogicDevice* device, const PCC::CCatalogNodePtr& folder, bool recursive)
    : mFlag(makeFlag())
    , mDescend(recursive)
    , mRecursive(recursive)
    , mDevice(device)
{
    visitChildren(folder, *this);
}

CSynchronousStorageDeviceCatalog::CDeleteEntries::~CDeleteEntries() = default;

void CSynchronousStorageDeviceCatalog::CDeleteEntries::visitEntry(const PCC::CCatalogNodePtr& entry)
{
    mPairs.emplace_back(entry->getName(), entry->getParent());
}

void CSynchronousStorageDeviceCatalog::CDeleteEntries::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (!mDescend)
        return;
    if (!mRecursive)
        mDescend = false;
    visitChildren(folder, *this);
}

bool CSynchronousStorageDeviceCatalog::CDeleteEntries::deleteNext()
{
    if (mPairs.empty() || mDevice == nullptr || !mayWait())
        return false;
    mDevice->deleteCatalogEntry(mPairs.front().first, mPairs.front().second, this);
    mFlag->wait(-1);
    mPairs.erase(mPairs.begin());
    return !mPairs.empty();
}

void CSynchronousStorageDeviceCatalog::CDeleteEntries::logicDeviceError() { mFlag->signal(); }

void CSynchronousStorageDeviceCatalog::CDeleteEntries::logicDeviceSuccess() { mFlag->signal(); }

std::int32_t CSynchronousStorageDeviceCatalog::CCountEntries::count(const PCC::CCatalogNodePtr& folder, bool recursive)
{
    mCount = 0;
    mDescend = recursive;
    mRecursive = recursive;
    visitChildren(folder, *this);
    return mCount;
}

void CSynchronousStorageDeviceCatalog::CCountEntries::visitEntry(const PCC::CCatalogNodePtr&) { ++mCount; }

void CSynchronousStorageDeviceCatalog::CCountEntries::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (!mDescend)
        return;
    if (!mRecursive)
        mDescend = false;
    visitChildren(folder, *this);
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::CFindFolder::find(
    const PCC::CCatalogNodePtr& start, const PARI::CParameterPtr& parameter)
{
    mFound.reset();
    mParameter = parameter;
    start->accept(*this);
    mParameter = PARI::CParameterPtr();
    return std::exchange(mFound, PCC::CCatalogNodePtr());
}

void CSynchronousStorageDeviceCatalog::CFindFolder::visitEntry(const PCC::CCatalogNodePtr&) {}

void CSynchronousStorageDeviceCatalog::CFindFolder::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    const PARI::PARAM_ID id = mParameter->getId();
    if (folder->hasProperty(id)) {
        PARI::CParameterPtr own = folder->getProperty(id);
        if (own && own->getId() == id && own->hasSameValue(mParameter.get()))
            mFound = folder;
    }
    if (!mFound)
        visitChildren(folder, *this);
}

CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(const std::string& deviceName, int waitLimitMs)
    : mFlag(makeFlag())
    , mWaitLimitMs(waitLimitMs)
{
    IDeviceMGR* manager = IDeviceMGR::getInstance();
    if (manager == nullptr) {
        getTraceArea().traceText(TCSI::eTraceError, "CUIStorageDevice: no SDDI::IDeviceMGR available!");
        return;
    }
    if (!mayWait())
        return;
    manager->requestDevice(deviceName, this);
    if (!wait() || mDevice == nullptr)
        return;
    mDevice->openCatalog(this);
    if (!wait())
        return;
    if (!mRoot)
        getTraceArea().traceText(TCSI::eTraceError, "StorageDevice: " + deviceName + " not available");
}

CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(
    ILogicDevice* device, const PCC::CCatalogNodePtr& root)
    : mFlag(makeFlag())
    , mRoot(root)
    , mDevice(device)
{
    if (device == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
}

CSynchronousStorageDeviceCatalog::~CSynchronousStorageDeviceCatalog() = default;

void CSynchronousStorageDeviceCatalog::releaseAnswers()
{
    mEntry.reset();
    mFolder.reset();
    mReader.reset();
    mWriter.reset();
    mSucceeded = false;
}

bool CSynchronousStorageDeviceCatalog::wait()
{
    if (mTimedOut)
        return false;
    if (!mFlag->wait(mWaitLimitMs))
        mTimedOut = true;
    return !mTimedOut;
}

bool CSynchronousStorageDeviceCatalog::hasLateAnswerCome()
{
    if (!mTimedOut || mLateAnswerCame)
        return true;
    mLateAnswerCame = mFlag->wait(0);
    return mLateAnswerCame;
}

void CSynchronousStorageDeviceCatalog::deleteEntries(const PCC::CCatalogNodePtr& folder, bool recursive)
{
    releaseAnswers();
    if (!folder || !mRoot || mDevice == nullptr || !mayWait())
        return;
    CDeleteEntries deletion(mDevice, folder, recursive);
    while (deletion.deleteNext()) {}
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::findNodeByIndex(
    const PCC::CCatalogNodePtr& start, std::int32_t index)
{
    releaseAnswers();
    if (!start || !mRoot)
        return {};
    const PARI::CParameterPtr wanted(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_INDEX, new PARI::CVariant(index)));
    PCC::CCatalogWalker walker;
    return walker.findByProperty(*start, wanted);
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::findNodeByProperty(
    const PCC::CCatalogNodePtr& start, const PARI::CParameterPtr& parameter)
{
    releaseAnswers();
    if (!start || !parameter || !mRoot)
        return {};
    PCC::CCatalogWalker walker;
    return walker.findByProperty(*start, parameter);
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::findFolder(
    const PCC::CCatalogNodePtr& start, const PARI::CParameterPtr& parameter)
{
    releaseAnswers();
    if (!start || !mRoot || !parameter || !parameter.hasValue(PARI::LAYER_TEMP, true))
        return {};
    CFindFolder search;
    return search.find(start, parameter);
}

CSynchronousStorageDeviceCatalog::TReaderPtr CSynchronousStorageDeviceCatalog::openReader(
    const PCC::CCatalogNodePtr& entry)
{
    releaseAnswers();
    if (!entry || !mRoot || mDevice == nullptr || !mayWait())
        return {};
    mDevice->openCatalogEntryReader(entry, this);
    wait();
    return std::exchange(mReader, TReaderPtr());
}

CSynchronousStorageDeviceCatalog::TWriterPtr CSynchronousStorageDeviceCatalog::openWriter(
    const PCC::CCatalogNodePtr& entry)
{
    releaseAnswers();
    if (!entry || !mRoot || mDevice == nullptr || !mayWait())
        return {};
    mDevice->openCatalogEntryWriter(entry, this);
    wait();
    return std::exchange(mWriter, TWriterPtr());
}

std::int32_t CSynchronousStorageDeviceCatalog::countEntries(const PCC::CCatalogNodePtr& folder, bool recursive)
{
    releaseAnswers();
    if (!folder || !mRoot)
        return 0;
    CCountEntries counter;
    return counter.count(folder, recursive);
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::changeFolder(
    const PCC::CCatalogNodePtr& folder, CPropertySet* properties)
{
    releaseAnswers();
    if (!folder || !mRoot || mDevice == nullptr || !mayWait())
        return {};
    mDevice->changeCatalogFolder(folder, properties, this);
    wait();
    return std::exchange(mFolder, PCC::CCatalogNodePtr());
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::createEntry(
    const PCC::CCatalogNodePtr& folder, const std::string& name, CPropertySet* properties)
{
    releaseAnswers();
    if (!folder || !mRoot || mDevice == nullptr || !mayWait())
        return {};
    mDevice->createCatalogEntry(name, properties, folder, this);
    wait();
    return std::exchange(mEntry, PCC::CCatalogNodePtr());
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::changeEntry(
    const PCC::CCatalogNodePtr& entry, CPropertySet* properties)
{
    releaseAnswers();
    if (!entry || !mRoot || mDevice == nullptr || !mayWait())
        return {};
    mDevice->changeCatalogEntry(entry, properties, false, this);
    wait();
    return std::exchange(mEntry, PCC::CCatalogNodePtr());
}

bool CSynchronousStorageDeviceCatalog::deleteNode(const PCC::CCatalogNodePtr& entry)
{
    releaseAnswers();
    if (!entry || !mRoot || mDevice == nullptr || !mayWait())
        return false;
    mDevice->deleteCatalogEntry(entry->getName(), entry->getParent(), this);
    wait();
    return std::exchange(mSucceeded, false);
}

void CSynchronousStorageDeviceCatalog::deviceNotificationCurrentDevices(CDeviceEnumerator* devices) { delete devices; }

void CSynchronousStorageDeviceCatalog::deviceNotificationOnActivated(ILogicDevice*) {}

void CSynchronousStorageDeviceCatalog::deviceNotificationOnPassivated(ILogicDevice*) {}

void CSynchronousStorageDeviceCatalog::deviceNotificationReceiveDevice(ILogicDevice* device)
{
    mDevice = device;
    mFlag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceError()
{
    mSucceeded = false;
    mFlag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry)
{
    mEntry = entry;
    mFlag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    if (!mRoot)
        mRoot = folder;
    else
        mFolder = folder;
    mFlag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveReader(CDeviceCatalogReader* reader)
{
    mReader = reader;
    mFlag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveWriter(CDeviceCatalogWriter* writer)
{
    mWriter = writer;
    mFlag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceSuccess()
{
    mSucceeded = true;
    mFlag->signal();
}

} // namespace SDDI
