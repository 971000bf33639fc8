#pragma once

#include "links/adx/cstoragecmd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace SDDI {
class CPropertySet;
}

namespace ADX {

class CADXParamHandler;

// "ParameterRequest" with "ParameterId" (4 bytes) and "Action" ("notify" or
// "remove"): switches the reports of one parameter's changes to the PC.
class CCmdParameterRequest : public CCmdBase {
public:
    static constexpr std::uint32_t kNoAction = 1;
    static constexpr std::uint32_t kBadId = 5;

    CCmdParameterRequest(const CADXInputStreamPtr& stream, std::uint32_t blockLength, CADXParamHandler* handler);
    bool execute() override;
    const char* getName() const override { return "ParameterRequest"; }
    std::string getStatus() override { return makeStatus(mExecuted, getMessageCode()); }

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;

private:
    int mAction = 0;
    bool mValid = false;
    std::uint32_t mParameterId = 0;
    bool mExecuted = false;
    CADXParamHandler* mParamHandler;
    bool mBadId = false;
};

// "LoadIcon" with "Path": the thumbnail of a stored file.
class CCmdLoadIcon : public CStorageCmd {
public:
    static constexpr std::uint32_t kNoThumbnail = 18;

    CCmdLoadIcon(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "LoadIcon"; }
    std::string getStatus() override;

protected:
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;

private:
    bool mFound = false;
};

// "LoadObject" with "ClassName" (the device), "ObjectName" and "ObjectId"
// (4 bytes): an object folder with its data items as XML text.
class CCmdLoadObject : public CStorageCmd {
public:
    static constexpr std::uint32_t kBadId = 5;
    static constexpr std::uint32_t kNoObject = 7;

    CCmdLoadObject(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "LoadObject"; }
    std::string getStatus() override { return makeStatus(false, getMessageCode()); }
    std::string getReplyHeader() override;
    bool hasReplyData() const override { return true; }
    void writeReplyData(const SPDI::CTypedWriterPtr& writer) override;

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;
    void onCatalog(const PCC::CCatalogNodePtr& root) override;
    void onTargetFolder(const PCC::CCatalogNodePtr&) override {}
    void onNoFolder() override { finish(kNoObject); }

private:
    bool mComplete = false;
    bool mObjectFound = false;
    std::uint32_t mObjectId = 0;
    // Without an id given, only the name matches.
    bool mIdGiven = false;
    std::string mObjectName;
    std::string mObjectText;
};

// "StoreObject" with "ClassName" and "ObjectName"; the object text follows
// the block. Each data item of the text whose entry exists sets that
// entry's properties.
class CCmdStoreObject : public CStorageCmd {
public:
    static constexpr std::uint32_t kNoObject = 7;

    CCmdStoreObject(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "StoreObject"; }
    std::string getStatus() override { return statusOrFailure(); }

    // The property text of the entry's data item; false without one.
    static bool findPropertyText(const std::string& objectText, const std::string& entryName, std::string& out);

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;
    void onCatalog(const PCC::CCatalogNodePtr& root) override;
    void onTargetFolder(const PCC::CCatalogNodePtr&) override {}
    void onNoFolder() override { finish(kNoObject); }
    void onEntry(const PCC::CCatalogNodePtr& entry) override;
    void onRefused() override;

private:
    using Change = std::pair<PCC::CCatalogNodePtr, SDDI::CPropertySet*>;
    // The changes of the folder's entries and those of its sub-folders.
    void collectChanges(PCC::CCatalogFolder& folder, std::vector<Change>& changes) const;
    void answered();

    bool mComplete = false;
    bool mObjectFound = false;
    std::string mObjectName;
    std::string mObjectText;
    int mOutstanding = 0;
    bool mRefused = false;
};

// The object text of a folder: its entries' data items and its folders.
void appendObjectText(PCC::CCatalogNode& folder, std::string& out);

} // namespace ADX
