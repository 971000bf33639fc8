#pragma once

#include "embroidery/ebyi/cmsgebyloadstitchdata.h"
#include "links/adx/cadxemmreader.h"
#include "links/adx/storagequerycommands.h"
#include "swc/swci/cmsgswcloadnewcombination.h"

#include <cstdint>
#include <string>

namespace ADX {

// Byte properties carry a 16-bit length: a longer "Bitmap" or "DesignInfo"
// is refused as a value of the wrong length.
inline constexpr std::uint32_t kBadValueLength = 5;
inline constexpr std::size_t kMaxByteProperty = 65535;

// "StoreFile" with "Path", "DesignInfo", "Bitmap" and "Action": the file's
// bytes follow the element block. An existing file is never overwritten.
class CCmdStoreFile : public CStorageCmd,
                      public IAdxEmmReaderDoneCallback,
                      public EBYI::CMsgEBYLoadStitchData::CMsgEBYLoadStitchDataSender {
public:
    static constexpr std::uint32_t kNotRead = 25;
    // A ".USD" file whose bytes do not read as a stitch pattern: the
    // streamer's format error.
    static constexpr std::uint32_t kNoPattern = 2;
    static constexpr std::uint32_t kNoSpace = 8;
    static constexpr std::uint32_t kReadOnly = 13;
    static constexpr std::uint32_t kExists = 14;
    static constexpr std::uint32_t kNoDevicePart = 21;

    class CDesignLoader;

    CCmdStoreFile(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "StoreFile"; }
    std::string getStatus() override { return statusOrFailure(); }

    const std::string& getLoadFolder() const { return mLoadFolder; }

    void onReadFailed() override;
    void onReadDone() override;

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;
    void onNoFolder() override { finish(kFolderMissing); }
    void onEntry(const PCC::CCatalogNodePtr& entry) override;
    void logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter* writer) override;

private:
    // Everything the frame holds after the element block, read on the
    // service's thread; false when the message ended before the frame did.
    bool readFileData();
    // Hands the design to the embroidery control, not stored.
    void stitchOut();

    std::string mAction;
    std::string mBitmap;
    std::string mDesignInfo;
    bool mCreateRequested = false;
    float mFreeSpace = -1.0f;
    std::string mLoadFolder;
    CCmdLoadFile::CDesignData mData;
    bool mDataWhole = false;
};

// Loads a stitch pattern just stored below a folder of its device into the
// sewing controller; nothing is reported to the PC. It ends itself once the
// pattern is sent or nothing can be loaded; loaders still waiting for a
// device are deleted when the data exchange ends.
class CCmdStoreFile::CDesignLoader : public SDDI::ILogicDeviceClientCB,
                                     public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationSender,
                                     public SDDI::IDeviceNotificationCB,
                                     public PCC::IConstCatalogVisitor {
public:
    // Starts itself: asks for the device.
    static void start(const std::string& deviceName, const std::string& folderPath, const std::string& fileName);
    // The loaders still living, deleted.
    static void deleteAll();
    static std::size_t getLivingCount();

    void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) override;
    void deviceNotificationOnActivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationOnPassivated(SDDI::ILogicDevice*) override {}
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;
    void logicDeviceError() override { end(); }
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) override;
    void visitEntry(const PCC::CCatalogNodePtr& entry) override;
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;

private:
    CDesignLoader(std::string deviceName, std::string folderPath, std::string fileName);
    ~CDesignLoader() override = default;
    void end();

    std::string mDeviceName;
    std::string mFileName;
    std::string mFolderPath;
    SDDI::ILogicDevice* mDevice = nullptr;
};

// "StoreFolder" with "Path" and "Bitmap": a folder on the embroidery card;
// an existing one of that name gets the thumbnail.
class CCmdStoreFolder : public CStorageCmd {
public:
    static constexpr std::uint32_t kNoDevicePart = 21;
    static constexpr std::uint32_t kWrongDevice = 25;

    CCmdStoreFolder(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "StoreFolder"; }
    std::string getStatus() override { return statusOrFailure(); }

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;
    void onNoFolder() override { finish(kFolderMissing); }

private:
    void update(PCC::CCatalogNode& folder);

    std::string mBitmap;
    bool mCreateRequested = false;
    bool mUpdated = false;
};

// "RenameFile" with "SourcePath" and "DestinationName".
class CCmdRenameFile : public CStorageCmd {
public:
    static constexpr std::uint32_t kExists = 14;
    static constexpr std::uint32_t kRefused = 15;
    static constexpr std::uint32_t kFolderNotFound = 23;

    CCmdRenameFile(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "RenameFile"; }
    std::string getStatus() override { return statusOrFailure(); }

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;
    void visitFolder(const PCC::CCatalogNodePtr& top) override;
    void onNoFolder() override { finish(kFolderNotFound); }
    void onRefused() override { finish(kRefused); }
    void onEntry(const PCC::CCatalogNodePtr& entry) override;

private:
    std::string mDestinationName;
    bool mFound = false;
    bool mRenamed = false;
};

// A parameter of the id holding the bytes as a byte array.
PARI::CParameterPtr byteProperty(std::int32_t id, const std::string& bytes);

} // namespace ADX
