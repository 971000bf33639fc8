#include "persistence/pla/cflatdevice.h"

#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pla/cflatdevicenodefactory.h"
#include "trace/tcsi/tcsiassert.h"

#include <utility>

namespace PLA {

namespace {

    constexpr const char* kSource = "cflatdevice";

    // The flat list cannot be changed: every such request is refused.
    void refuse(SDDI::ILogicDeviceClientCB* callback)
    {
        if (callback == nullptr) {
            TCSI::assertFailed(kSource, __LINE__);
            return;
        }
        callback->logicDeviceError();
    }

} // namespace

CFlatDevice::CFlatDevice(std::string deviceName, SDDI::ILogicDeviceProvider* underlying)
    : mDeviceName(std::move(deviceName))
    , mUnderlying(underlying)
    , mFilter(new SDDI::CPropertySet)
{
}

CFlatDevice::~CFlatDevice()
{
    mRoot.reset();
    mUnderlyingRoot.reset();
}

void CFlatDevice::changeCatalogEntry(
    const PCC::CCatalogNodePtr&, SDDI::CPropertySet*, bool, SDDI::ILogicDeviceClientCB* callback)
{
    refuse(callback);
}

void CFlatDevice::createCatalogEntry(
    const std::string&, SDDI::CPropertySet*, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback)
{
    refuse(callback);
}

void CFlatDevice::createCatalogFolder(
    const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback)
{
    refuse(callback);
}

void CFlatDevice::deleteCatalogEntry(
    const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback)
{
    refuse(callback);
}

void CFlatDevice::deleteCatalogFolder(
    const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback)
{
    refuse(callback);
}

void CFlatDevice::makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback)
{
    refuse(callback);
}

void CFlatDevice::openCatalogEntryWriter(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback)
{
    refuse(callback);
}

float CFlatDevice::getFreeSpace() { return mUnderlying ? mUnderlying->getFreeSpace() : 0.0F; }

float CFlatDevice::getFreeUserSpace() { return mUnderlying ? mUnderlying->getFreeUserSpace() : 0.0F; }

float CFlatDevice::getTotalSpace() { return mUnderlying ? mUnderlying->getTotalSpace() : 0.0F; }

void CFlatDevice::openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback)
{
    if (filter != nullptr && filter != mFilter.get())
        mFilter->assign(*filter);
    if (callback == nullptr || !mUnderlying) {
        refuse(callback);
        return;
    }
    // The underlying devices answer before they return.
    CFlatDeviceCallbackWrapper wrapper(callback, this);
    if (filter != nullptr)
        mUnderlying->openCatalogPF(mFilter.get(), &wrapper);
    else
        mUnderlying->openCatalog(&wrapper);
}

void CFlatDevice::receiveRoot(const PCC::CCatalogNodePtr& root, SDDI::ILogicDeviceClientCB* client)
{
    mUnderlyingRoot = root;
    mFactory = new CFlatDeviceNodeFactory(mFilter.get(), mUnderlyingRoot, this);
    mRoot = PCC::CCatalogNodePtr(new PCC::CCatalogFolder(mDeviceName, nullptr, mFactory));
    client->logicDeviceReceiveFolder(mRoot);
}

void CFlatDevice::openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback)
{
    if (callback == nullptr) {
        refuse(callback);
        return;
    }
    const PCC::CCatalogNodePtr underlying
        = entry && mFactory != nullptr ? mFactory->getUnderlyingEntry(*entry) : PCC::CCatalogNodePtr();
    if (!underlying || !mUnderlying) {
        callback->logicDeviceError();
        return;
    }
    CFlatDeviceCallbackWrapper wrapper(callback, this);
    mUnderlying->openCatalogEntryReader(underlying, &wrapper);
}

CFlatDeviceCallbackWrapper::CFlatDeviceCallbackWrapper(SDDI::ILogicDeviceClientCB* client, CFlatDevice* device)
    : mClient(client)
    , mDevice(device)
{
}

void CFlatDeviceCallbackWrapper::logicDeviceError() { mClient->logicDeviceError(); }

void CFlatDeviceCallbackWrapper::logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder)
{
    mDevice->receiveRoot(folder, mClient);
}

void CFlatDeviceCallbackWrapper::logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader)
{
    mClient->logicDeviceReceiveReader(reader);
}

} // namespace PLA
