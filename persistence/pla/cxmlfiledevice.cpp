/*
 * Answers catalogue requests for a device whose entries are files below the folder named after the
 * device. A request that passes the callback check is answered even when it fails, so a client is
 * not left without a reply. Opening the catalogue gives the client a root folder that carries a
 * node factory, and the create, remove and naming requests work through the factory of the folder
 * they are given. Readers and writers hold just a file name and reach the file when read or write
 * is called.
 */
#include "persistence/pla/cxmlfiledevice.h"

#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pla/cdevicerequest.h"
#include "persistence/pla/cxmlfilenodefactory.h"
#include "persistence/sdd/centrychange.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace PLA {

namespace {

    // Passed on together with the line, so that a shared check can name the place in this file
    // that called it.
    constexpr const char* kSource = "cxmlfiledevice";

} // namespace

CXMLFileDevice::CXMLFileDevice(std::string deviceName)
    : mDeviceName(std::move(deviceName))
    , mProperties(new SDDI::CPropertySet)
{
    if (!mProperties)
        TCSI::assertFailed(kSource, __LINE__);
}

CXMLFileDevice::~CXMLFileDevice() = default;

// The entry's name goes into the path as it is, so both callers check it with isPlainName first.
std::string CXMLFileDevice::getEntryFile(const PCC::CCatalogNode& entry) const
{
    // The device's root folder is the device's folder itself, as for the
    // factory's removals.
    std::string folders = entry.getFolderPath();
    // Drops the first folder, the root, and puts the device name in its place. For a device Dev
    // and an entry e, the path Root\A\B gives Dev\A\B\e, and the path Root, having no backslash,
    // gives Dev\e.
    const std::size_t first = folders.find('\\');
    folders = first == std::string::npos ? std::string() : folders.substr(first + 1);
    return mDeviceName + "\\" + (folders.empty() ? std::string() : folders + "\\") + entry.getName();
}

// Changes the entry first and then, if asked, deletes the file under the changed entry's name. An
// error answer after a failed deletion does not take the change back.
void CXMLFileDevice::changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties,
    bool deleteFile, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    SDD::CEntryChange change;
    const PCC::CCatalogNodePtr changed = entry ? change.change(entry, properties) : PCC::CCatalogNodePtr();
    bool answered = static_cast<bool>(changed);
    if (answered && deleteFile) {
        FSAI::IAbstractFactory* access = FSAI::IAbstractFactory::getInstance();
        if (access == nullptr)
            TCSI::assertFailed(kSource, __LINE__);
        // The order matters: the null test guards the call, as the assertion above may return, and
        // the name is checked before a path is built from it.
        answered
            = access != nullptr && SDDI::isPlainName(changed->getName()) && access->deleteFile(getEntryFile(*changed));
    }
    if (answered)
        callback->logicDeviceReceiveEntry(changed);
    else
        callback->logicDeviceError();
}

void CXMLFileDevice::createCatalogEntry(const std::string& name, SDDI::CPropertySet* /*properties*/,
    const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    // A name that is not plain, or a folder without a factory, leaves the entry empty, and the
    // request is still answered with that.
    const PCC::CCatalogNodePtr entry
        = factory != nullptr && SDDI::isPlainName(name) ? factory->createEntry(name) : PCC::CCatalogNodePtr();
    CDeviceRequest::answerEntry(*callback, entry);
}

void CXMLFileDevice::createCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    const PCC::CCatalogNodePtr made = factory != nullptr ? factory->createFolder(name) : PCC::CCatalogNodePtr();
    CDeviceRequest::answerFolder(*callback, made);
}

void CXMLFileDevice::deleteCatalogEntry(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    // A missing factory counts as a failed removal, so the client gets an answer in that case too.
    CDeviceRequest::answerDone(*callback, factory != nullptr && factory->removeEntry(name));
}

void CXMLFileDevice::deleteCatalogFolder(
    const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    CDeviceRequest::answerDone(*callback, factory != nullptr && factory->removeFolder(name));
}

// Offers the number after the largest one in use: 8 when the largest is 7, and 1 when there is no
// factory. Nothing is created or reserved, so asking twice before creating the entry gives the
// same name.
void CXMLFileDevice::makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    PCC::IChildNodeFactory* factory = CDeviceRequest::factoryOf(folder, kSource, __LINE__);
    const std::int32_t largest = factory != nullptr ? CDeviceRequest::largestNumber(*factory, std::string()) : 0;
    // Sixteen characters suffice, as a 32-bit number needs at most eleven plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(largest + 1));
    callback->logicDeviceReceiveEntryName(text);
}

// The properties may be null, which is how openCatalog asks for a catalogue without a filter.
void CXMLFileDevice::open(SDDI::CPropertySet* properties, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    const PCC::CCatalogNodePtr root(
        new PCC::CCatalogFolder(mDeviceName, nullptr, new CXMLFileNodeFactory(mDeviceName, properties)));
    callback->logicDeviceReceiveFolder(root);
}

void CXMLFileDevice::openCatalog(SDDI::ILogicDeviceClientCB* callback) { open(nullptr, callback); }

void CXMLFileDevice::openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback)
{
    // Copies the filter into the device's own set, so the root is built on properties that live as
    // long as the device and not on the caller's. A null filter leaves the set as the previous
    // call made it, and passing the device's own set skips a copy onto itself.
    if (filter != nullptr && filter != mProperties.get())
        mProperties->assign(*filter);
    open(mProperties.get(), callback);
}

void CXMLFileDevice::openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    if (!entry) {
        callback->logicDeviceError();
        return;
    }
    // This pointer holds the reader only until the method ends, so a client that wants to keep it
    // must take its own reference during the callback.
    const MMU::CRcPtr<CXMLFileDeviceReader> reader(new CXMLFileDeviceReader(entry->getName()));
    callback->logicDeviceReceiveReader(reader.get());
}

void CXMLFileDevice::openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (!CDeviceRequest::answerable(callback, kSource, __LINE__))
        return;
    // Only a plain name stays inside the device's folder.
    if (!entry || !SDDI::isPlainName(entry->getName())) {
        callback->logicDeviceError();
        return;
    }
    // Creating the writer does not touch the file, so a path that cannot be written shows up only
    // when write is called. As with the reader, the client must take its own reference to keep it.
    const MMU::CRcPtr<CXMLFileDeviceWriter> writer(new CXMLFileDeviceWriter(getEntryFile(*entry)));
    callback->logicDeviceReceiveWriter(writer.get());
}

CXMLFileDeviceReader::CXMLFileDeviceReader(std::string fileName)
    : mFileName(std::move(fileName))
{
}

void CXMLFileDeviceReader::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &mFileName, true);
    sink.addSimpleAttribute(fileName);
}

// The format has to stay the same as in the writer's write, or entries written by this device
// could not be read back.
bool CXMLFileDeviceReader::read(SERI::ISerializable& object)
{
    return CDeviceRequest::readObject(mFileName, SERI::CTextFileOutput::eCompactXml, object);
}

CXMLFileDeviceWriter::CXMLFileDeviceWriter(std::string fileName)
    : mFileName(std::move(fileName))
{
}

void CXMLFileDeviceWriter::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> fileName("FileName", &mFileName, true);
    sink.addSimpleAttribute(fileName);
}

// Opens the file anew on each call through the shared helper, since the writer keeps no stream
// between calls.
bool CXMLFileDeviceWriter::write(SERI::ISerializable& object)
{
    return CDeviceRequest::writeObject(mFileName, SERI::CTextFileOutput::eCompactXml, object);
}

} // namespace PLA
