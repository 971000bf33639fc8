#pragma once

#include "embroidery/ebyi/cmsgebyloadstitchdata.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/pcc/icatalogvisitor.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace SDDI {
class IDeviceMGR;
class ILogicDevice;
} // namespace SDDI

namespace EBYI {

class IEBYStitchCatalog;

// Finds a design file on a storage device by its path ("device/folder/
// file", the file name in any case) and publishes CMsgEBYLoadStitchData
// with its catalogue node and a reader of its bytes. One request at a
// time; the answers come on the threads the device manager and the device
// answer on.
class CEBYStitchCatalog : public SDDI::IDeviceNotificationCB,
                          public SDDI::ILogicDeviceClientCB,
                          public PCC::IConstCatalogVisitor,
                          public CMsgEBYLoadStitchData::CMsgEBYLoadStitchDataSender {
public:
    enum EReason : std::int32_t { eNoDevice = 0, eDeviceError = 1, eNoFolder = 2, eNoFile = 3 };

    CEBYStitchCatalog() = default;
    ~CEBYStitchCatalog() override = default;
    CEBYStitchCatalog(const CEBYStitchCatalog&) = delete;
    CEBYStitchCatalog& operator=(const CEBYStitchCatalog&) = delete;

    // False when busy, when the path has no "/" or without a storage-device
    // manager; otherwise the callback hears the end.
    bool load(const std::string& path, IEBYStitchCatalog* callback);
    bool isBusy() const { return mBusy.load(); }
    // The file found last.
    const PCC::CCatalogNodePtr& getFileNode() const { return mFileNode; }

    void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) override;
    void deviceNotificationOnActivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationOnPassivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;

    void logicDeviceError() override;
    void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry) override { visitEntry(entry); }
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override { visitFolder(folder); }
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) override;

    void visitEntry(const PCC::CCatalogNodePtr& entry) override;
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;

private:
    void fail(std::int32_t reason);
    void succeed();
    // The next component of the folder path, taken off it.
    std::string takeFolder();

    PCC::CCatalogNodePtr mFileNode;
    std::string mDeviceName;
    bool mFound = false;
    std::string mFileName;
    std::atomic<bool> mBusy { false };
    std::string mFolderPath;
    bool mAtRoot = false;
    SDDI::IDeviceMGR* mManager = nullptr;
    IEBYStitchCatalog* mCallback = nullptr;
    SDDI::ILogicDevice* mDevice = nullptr;
};

} // namespace EBYI
