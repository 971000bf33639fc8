#pragma once

#include "links/adx/cstoragecmd.h"
#include "trace/seri/iserializable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ADX {

// "GetDeviceList": every known device with its free and total space.
class CCmdGetDeviceList : public CStorageCmd {
public:
    struct CDevice {
        std::string name;
        bool available = false;
        std::string freeSpace;
        std::string totalSpace;
    };

    CCmdGetDeviceList(const CADXInputStreamPtr& stream, std::uint32_t blockLength);
    bool execute() override;
    const char* getName() const override { return "GetDeviceList"; }
    std::string getStatus() override;
    void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) override;

protected:
    void onTargetFolder(const PCC::CCatalogNodePtr&) override {}

private:
    std::vector<CDevice> mDevices;
};

// "DirectoryRequest" with "Path": the folders and files of one folder.
class CCmdGetDirectory : public CStorageCmd {
public:
    struct CFile {
        std::string name;
        std::string type;
        std::string size;
        bool readOnly = false;
    };

    CCmdGetDirectory(const CADXInputStreamPtr& stream, std::uint32_t blockLength);
    bool execute() override;
    const char* getName() const override { return "DirectoryRequest"; }
    std::string getStatus() override;

protected:
    void onDevice(SDDI::ILogicDevice& device) override;
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;
    void onNoFolder() override;

private:
    // Written in descending byte order of the names.
    std::map<std::string, bool, std::greater<>> mDirectories;
    std::map<std::string, CFile, std::greater<>> mFiles;
    bool mListed = false;
};

// "FileExist" with "FileName" and "Path": whether the path's folder holds a
// file of that name, letter case aside; answered with "FileExistResult", a
// request without either element with a refused status.
class CCmdFileExist : public CStorageCmd {
public:
    CCmdFileExist(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "FileExist"; }
    std::string getStatus() override;

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;

private:
    bool mFileNameGiven = false;
    bool mFileFound = false;
    bool mRefused = false;
    // The walk uses the folder path up; the answer names it.
    std::string mShownFolder;
};

// "DeleteFile" with "Path".
class CCmdDeleteFile : public CStorageCmd {
public:
    static constexpr std::uint32_t kRefused = 11;

    CCmdDeleteFile(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "DeleteFile"; }
    std::string getStatus() override { return statusOrFailure(); }

protected:
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;
    void onRefused() override { finish(kRefused); }
    void onSuccess() override;

private:
    PCC::CCatalogNodePtr mFolder;
    bool mFound = false;
};

// "DeleteFolder" with "Path": only empty folders of "EBY_PC_CARD".
class CCmdDeleteFolder : public CStorageCmd {
public:
    static constexpr std::uint32_t kNoDevicePart = 21;
    static constexpr std::uint32_t kFolderNotFound = 23;
    static constexpr std::uint32_t kNotEmpty = 24;
    static constexpr std::uint32_t kWrongDevice = 25;

    CCmdDeleteFolder(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "DeleteFolder"; }
    std::string getStatus() override { return statusOrFailure(); }

protected:
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;
    void onNoFolder() override { finish(kFolderNotFound); }
    void onSuccess() override;

private:
    bool mDeleting = false;
};

// "LoadFile" with "Path": the "LoadResult" record followed by the file's
// bytes unchanged.
class CCmdLoadFile : public CStorageCmd {
public:
    // A stored file's bytes as they are.
    class CDesignData : public SERI::ISerializable {
    public:
        void readFrom(SERI::IInputStreamer& streamer) override;
        const char* getClassName() const override { return "CDesignData"; }
        void writeTo(SERI::IOutputStreamer& streamer) override;

        std::string data;
        std::uint32_t length = 0;
    };

    CCmdLoadFile(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "LoadFile"; }
    std::string getStatus() override { return makeStatus(false, getMessageCode()); }
    std::string getReplyHeader() override { return mStatus; }
    bool hasReplyData() const override { return true; }
    void writeReplyData(const SPDI::CTypedWriterPtr& writer) override;

protected:
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;
    void onReader(SDDI::CDeviceCatalogReader& reader) override;

private:
    CDesignData mDesignData;
    std::string mDesignInfo;
    bool mFound = false;
    std::string mFileName;
    std::string mType;
    bool mReadOnly = true;
};

// The bytes of a node's property (a byte array or a text); empty without it.
std::string propertyBytes(PCC::CCatalogNode& node, std::int32_t id);

} // namespace ADX
