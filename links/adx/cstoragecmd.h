#pragma once

#include "links/adx/ccmdbase.h"
#include "persistence/pcc/icatalogvisitor.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"

#include <cstdint>
#include <string>

namespace PCC {
class CCatalogFolder;
}

namespace PLAI {
class IPersistenceMGR;
}

namespace SDDI {
class ILogicDevice;
}

namespace ADX {

// A command that works on a storage device: it asks for the device, opens
// its catalogue and walks the folder path down to the folder it works in.
// Every answer comes on a storage thread; while a request is open the
// command holds itself, so a late answer never meets a deleted command.
class CStorageCmd : public CCmdBase,
                    public SDDI::IDeviceNotificationCB,
                    public SDDI::ILogicDeviceClientCB,
                    public PCC::IConstCatalogVisitor {
public:
    static constexpr std::uint32_t kNoDevice = 20;
    static constexpr std::uint32_t kFolderMissing = 17;
    static constexpr std::uint32_t kFileMissing = 16;

    bool isAsynchronous() const override { return true; }

    void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) override;
    void deviceNotificationOnActivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationOnPassivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;
    void logicDeviceError() override;
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) override;
    void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry) override;
    void logicDeviceSuccess() override;

    // Walks the rest of the folder path.
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;
    void visitEntry(const PCC::CCatalogNodePtr& entry) override;

    const std::string& getDeviceName() const { return mDeviceName; }

protected:
    explicit CStorageCmd(PLAI::IPersistenceMGR* persistence = nullptr)
        : mPersistence(persistence)
    {
    }

    // "Path" into mPath.
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;
    // Splits the normalised path into device, folder path and name.
    void takePath(const std::string& path);
    // Without "Path" false; else the path is split, the name upper-cased and
    // the device asked for.
    bool requestUpperCasedPath();
    // Asks the device manager for mDeviceName; the answer opens the catalogue.
    void requestDevice();
    // Ends the command with the code; the hold on itself goes.
    void finish(std::uint32_t code);
    // Holds the command until the next answer.
    void holdSelf() { mSelf = shared_from_this(); }
    // Taken by each answer, which holds the command while it runs.
    CCmdBasePtr takeHold() { return std::move(mSelf); }

    // The device answered: by default its catalogue is opened.
    virtual void onDevice(SDDI::ILogicDevice& device);
    // The catalogue's top folder, stored in mCatalogRoot: by default the
    // folder path is walked.
    virtual void onCatalog(const PCC::CCatalogNodePtr& root);
    // The folder path is used up at this folder.
    virtual void onTargetFolder(const PCC::CCatalogNodePtr& folder) = 0;
    // The code of a folder of the path that is missing.
    virtual std::uint32_t missingFolderCode() const { return kFolderMissing; }
    // A visit met no folder.
    virtual void onNoFolder() { finish(kFileMissing); }
    // A request was refused.
    virtual void onRefused() { finish(kFolderMissing); }
    virtual void onReader(SDDI::CDeviceCatalogReader& /*reader*/) { finish(kFolderMissing); }
    virtual void onEntry(const PCC::CCatalogNodePtr& /*entry*/) { finish(kFolderMissing); }
    virtual void onSuccess() { finish(kFolderMissing); }

    // The status record, built as a failure when nothing was built.
    std::string statusOrFailure();
    static PCC::CCatalogFolder* asFolder(const PCC::CCatalogNodePtr& node);
    static std::string upper(std::string text);

    PLAI::IPersistenceMGR* mPersistence;
    std::string mPath;
    bool mPathGiven = false;
    std::string mDeviceName;
    std::string mFolderPath;
    std::string mTargetName;
    bool mTopFolder = false;
    SDDI::ILogicDevice* mDevice = nullptr;

private:
    CCmdBasePtr mSelf;
};

} // namespace ADX
