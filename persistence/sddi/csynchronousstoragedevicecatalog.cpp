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
    PCC::CCatalogFolder::CCatalogConstIterator children = static_cast<PCC::CCatalogFolder&>(*folder).getConstIterator();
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

CSynchronousStorageDeviceCatalog::CDeleteEntries::CDeleteEntries(ILogicDevice* device,
                                                                  const PCC::CCatalogNodePtr& folder, bool recursive)
    : m_flag(makeFlag()), m_descend(recursive), m_recursive(recursive), m_device(device)
{
    visitChildren(folder, *this);
}

CSynchronousStorageDeviceCatalog::CDeleteEntries::~CDeleteEntries() = default;

void CSynchronousStorageDeviceCatalog::CDeleteEntries::visitEntry(const PCC::CCatalogNodePtr& entry)
{
    m_pairs.emplace_back(entry->getName(), entry->getParent());
}

void CSynchronousStorageDeviceCatalog::CDeleteEntries::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (!m_descend)
        return;
    if (!m_recursive)
        m_descend = false;
    visitChildren(folder, *this);
}

bool CSynchronousStorageDeviceCatalog::CDeleteEntries::deleteNext()
{
    if (m_pairs.empty() || m_device == nullptr || !mayWait())
        return false;
    m_device->deleteCatalogEntry(m_pairs.front().first, m_pairs.front().second, this);
    m_flag->wait(-1);
    m_pairs.erase(m_pairs.begin());
    return !m_pairs.empty();
}

void CSynchronousStorageDeviceCatalog::CDeleteEntries::logicDeviceError()
{
    m_flag->signal();
}

void CSynchronousStorageDeviceCatalog::CDeleteEntries::logicDeviceSuccess()
{
    m_flag->signal();
}

std::int32_t CSynchronousStorageDeviceCatalog::CCountEntries::count(const PCC::CCatalogNodePtr& folder, bool recursive)
{
    m_count = 0;
    m_descend = recursive;
    m_recursive = recursive;
    visitChildren(folder, *this);
    return m_count;
}

void CSynchronousStorageDeviceCatalog::CCountEntries::visitEntry(const PCC::CCatalogNodePtr&)
{
    ++m_count;
}

void CSynchronousStorageDeviceCatalog::CCountEntries::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (!m_descend)
        return;
    if (!m_recursive)
        m_descend = false;
    visitChildren(folder, *this);
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::CFindFolder::find(const PCC::CCatalogNodePtr& start,
                                                                         const PARI::CParameterPtr& parameter)
{
    m_found.reset();
    m_parameter = parameter;
    start->accept(*this);
    m_parameter = PARI::CParameterPtr();
    return std::exchange(m_found, PCC::CCatalogNodePtr());
}

void CSynchronousStorageDeviceCatalog::CFindFolder::visitEntry(const PCC::CCatalogNodePtr&)
{
}

void CSynchronousStorageDeviceCatalog::CFindFolder::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    const PARI::PARAM_ID id = m_parameter->getId();
    if (folder->hasProperty(id)) {
        PARI::CParameterPtr own = folder->getProperty(id);
        if (own && own->getId() == id && own->hasSameValue(m_parameter.get()))
            m_found = folder;
    }
    if (!m_found)
        visitChildren(folder, *this);
}

CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(const std::string& deviceName) : m_flag(makeFlag())
{
    IDeviceMGR* manager = IDeviceMGR::getInstance();
    if (manager == nullptr) {
        getTraceArea().traceText(TCSI::eTraceError, "CUIStorageDevice: no SDDI::IDeviceMGR available!");
        return;
    }
    if (!mayWait())
        return;
    manager->requestDevice(deviceName, this);
    wait();
    if (m_device == nullptr)
        return;
    m_device->openCatalog(this);
    wait();
    if (!m_root)
        getTraceArea().traceText(TCSI::eTraceError, "StorageDevice: " + deviceName + " not available");
}

CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(ILogicDevice* device,
                                                                   const PCC::CCatalogNodePtr& root)
    : m_flag(makeFlag()), m_root(root), m_device(device)
{
    if (device == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
}

CSynchronousStorageDeviceCatalog::~CSynchronousStorageDeviceCatalog() = default;

void CSynchronousStorageDeviceCatalog::releaseAnswers()
{
    m_entry.reset();
    m_folder.reset();
    m_reader.reset();
    m_writer.reset();
    m_succeeded = false;
}

void CSynchronousStorageDeviceCatalog::wait()
{
    m_flag->wait(-1);
}

void CSynchronousStorageDeviceCatalog::deleteEntries(const PCC::CCatalogNodePtr& folder, bool recursive)
{
    releaseAnswers();
    if (!folder || !m_root || m_device == nullptr || !mayWait())
        return;
    CDeleteEntries deletion(m_device, folder, recursive);
    while (deletion.deleteNext()) {
    }
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::findNodeByIndex(const PCC::CCatalogNodePtr& start,
                                                                       std::int32_t index)
{
    releaseAnswers();
    if (!start || !m_root)
        return {};
    const PARI::CParameterPtr wanted(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_INDEX, new PARI::CVariant(index)));
    PCC::CCatalogWalker walker;
    return walker.findByProperty(*start, wanted);
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::findNodeByProperty(const PCC::CCatalogNodePtr& start,
                                                                          const PARI::CParameterPtr& parameter)
{
    releaseAnswers();
    if (!start || !parameter || !m_root)
        return {};
    PCC::CCatalogWalker walker;
    return walker.findByProperty(*start, parameter);
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::findFolder(const PCC::CCatalogNodePtr& start,
                                                                  const PARI::CParameterPtr& parameter)
{
    releaseAnswers();
    if (!start || !m_root || !parameter || !parameter.hasValue(PARI::LAYER_TEMP, true))
        return {};
    CFindFolder search;
    return search.find(start, parameter);
}

CSynchronousStorageDeviceCatalog::TReaderPtr
CSynchronousStorageDeviceCatalog::openReader(const PCC::CCatalogNodePtr& entry)
{
    releaseAnswers();
    if (!entry || !m_root || m_device == nullptr || !mayWait())
        return {};
    m_device->openCatalogEntryReader(entry, this);
    wait();
    return std::exchange(m_reader, TReaderPtr());
}

CSynchronousStorageDeviceCatalog::TWriterPtr
CSynchronousStorageDeviceCatalog::openWriter(const PCC::CCatalogNodePtr& entry)
{
    releaseAnswers();
    if (!entry || !m_root || m_device == nullptr || !mayWait())
        return {};
    m_device->openCatalogEntryWriter(entry, this);
    wait();
    return std::exchange(m_writer, TWriterPtr());
}

std::int32_t CSynchronousStorageDeviceCatalog::countEntries(const PCC::CCatalogNodePtr& folder, bool recursive)
{
    releaseAnswers();
    if (!folder || !m_root)
        return 0;
    CCountEntries counter;
    return counter.count(folder, recursive);
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::changeFolder(const PCC::CCatalogNodePtr& folder,
                                                                    CPropertySet* properties)
{
    releaseAnswers();
    if (!folder || !m_root || m_device == nullptr || !mayWait())
        return {};
    m_device->changeCatalogFolder(folder, properties, this);
    wait();
    return std::exchange(m_folder, PCC::CCatalogNodePtr());
}

PCC::CCatalogNodePtr CSynchronousStorageDeviceCatalog::createEntry(const PCC::CCatalogNodePtr& folder,
                                                                   const std::string& name, CPropertySet* properties)
{
    releaseAnswers();
    if (!folder || !m_root || m_device == nullptr || !mayWait())
        return {};
    m_device->createCatalogEntry(name, properties, folder, this);
    wait();
    return std::exchange(m_entry, PCC::CCatalogNodePtr());
}

bool CSynchronousStorageDeviceCatalog::deleteNode(const PCC::CCatalogNodePtr& entry)
{
    releaseAnswers();
    if (!entry || !m_root || m_device == nullptr || !mayWait())
        return false;
    m_device->deleteCatalogEntry(entry->getName(), entry->getParent(), this);
    wait();
    return std::exchange(m_succeeded, false);
}

void CSynchronousStorageDeviceCatalog::deviceNotificationCurrentDevices(CDeviceEnumerator* devices)
{
    delete devices;
}

void CSynchronousStorageDeviceCatalog::deviceNotificationOnActivated(ILogicDevice*)
{
}

void CSynchronousStorageDeviceCatalog::deviceNotificationOnPassivated(ILogicDevice*)
{
}

void CSynchronousStorageDeviceCatalog::deviceNotificationReceiveDevice(ILogicDevice* device)
{
    m_device = device;
    m_flag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceError()
{
    m_succeeded = false;
    m_flag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry)
{
    m_entry = entry;
    m_flag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    if (!m_root)
        m_root = folder;
    else
        m_folder = folder;
    m_flag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveReader(CDeviceCatalogReader* reader)
{
    m_reader = reader;
    m_flag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveWriter(CDeviceCatalogWriter* writer)
{
    m_writer = writer;
    m_flag->signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceSuccess()
{
    m_succeeded = true;
    m_flag->signal();
}

} // namespace SDDI
