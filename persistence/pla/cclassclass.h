#pragma once

#include "persistence/pla/iclassclass.h"

#include <deque>

namespace PLA {

// The record of a class whose objects are kept in an object archive. The
// record's object id is its class id.
class CClassClass : public IClassClass {
public:
    static constexpr const char* kClassName = "CClassClass";
    static constexpr const char* kImportFolder = "v:\\";

    CClassClass(std::uint16_t classId = 0, const std::string& name = std::string(),
        const std::string& archiveName = std::string(), void* context = nullptr);

    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mClassId; }
    void setObjectId(std::uint16_t id) override { mClassId = id; }

    bool deleteAllObjects() override;
    bool loadObject(std::uint16_t objectId, SERI::IComplexType& object) override;
    const std::string& getArchiveName() const override { return mArchiveName; }
    const std::string& getName() const override { return m_name; }
    std::uint16_t allocateObjectId() override;
    const std::string& getImportFileName() const override { return mImportFileName; }
    bool getObjectIds(std::vector<std::uint16_t>& objectIds) override;
    bool patchObjectIds(const FSAI::TObjectIdPairs& pairs) override;
    bool deleteObject(std::uint16_t objectId, bool recycle) override;
    bool importOrLoadObject(SERI::IComplexType*& object, std::uint16_t objectId, SERI::IComplexTypeFactory* factory,
        const std::string& fileName) override;
    void setArchive(FSAI::IArchiveAccess* archive) override { mArchive = archive; }
    void setDependentClass(IClassClass* dependent) override { mDependentClass = dependent; }
    bool updateAllObjects(PLAI::IInstanceUpdateOperator* updater) override;
    bool storeObject(SERI::IComplexType& object) override;

    std::uint16_t getClassId() const { return mClassId; }
    FSAI::IArchiveAccess* getArchive() const { return mArchive; }
    bool isStoreCompressed() const { return mStoreCompressed; }
    void setStoreCompressed(bool compressed) { mStoreCompressed = compressed; }
    const std::string& getImportFileExt() const { return mImportFileExt; }
    void setImportFile(const std::string& name, const std::string& extension)
    {
        mImportFileName = name;
        mImportFileExt = extension;
    }
    std::deque<std::uint16_t>& getNextObjectIds() { return mNextObjectIds; }

    // Reads the object from its import file below "v:\", stores it (and the
    // objects it refers to) and deletes the file.
    bool importFromFile(SERI::IComplexType& object, SERI::IComplexTypeFactory* factory, const std::string& fileName);

private:
    void archiveObjectIds(std::vector<std::uint16_t>& objectIds) const;
    // The ids of the class's import files waiting below "v:\".
    void importObjectIds(std::vector<std::uint16_t>& objectIds) const;
    std::int16_t archiveClassId() const { return static_cast<std::int16_t>(mClassId); }

    std::string mArchiveName;
    IClassClass* mDependentClass = nullptr;
    std::uint16_t mClassId;
    std::string mImportFileExt = ".xml";
    std::string mImportFileName;
    std::string m_name;
    std::deque<std::uint16_t> mNextObjectIds;
    bool mStoreCompressed = true;
    FSAI::IArchiveAccess* mArchive = nullptr;
};

} // namespace PLA
