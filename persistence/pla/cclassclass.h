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
    std::uint16_t getObjectId() const override { return m_classId; }
    void setObjectId(std::uint16_t id) override { m_classId = id; }

    bool deleteAllObjects() override;
    bool loadObject(std::uint16_t objectId, SERI::IComplexType& object) override;
    const std::string& getArchiveName() const override { return m_archiveName; }
    const std::string& getName() const override { return m_name; }
    std::uint16_t allocateObjectId() override;
    const std::string& getImportFileName() const override { return m_importFileName; }
    bool getObjectIds(std::vector<std::uint16_t>& objectIds) override;
    bool patchObjectIds(const FSAI::TObjectIdPairs& pairs) override;
    bool deleteObject(std::uint16_t objectId, bool recycle) override;
    bool importOrLoadObject(SERI::IComplexType*& object, std::uint16_t objectId, SERI::IComplexTypeFactory* factory,
                            const std::string& fileName) override;
    void setArchive(FSAI::IArchiveAccess* archive) override { m_archive = archive; }
    void setDependentClass(IClassClass* dependent) override { m_dependentClass = dependent; }
    bool updateAllObjects(PLAI::IInstanceUpdateOperator* updater) override;
    bool storeObject(SERI::IComplexType& object) override;

    std::uint16_t getClassId() const { return m_classId; }
    FSAI::IArchiveAccess* getArchive() const { return m_archive; }
    bool isStoreCompressed() const { return m_storeCompressed; }
    void setStoreCompressed(bool compressed) { m_storeCompressed = compressed; }
    const std::string& getImportFileExt() const { return m_importFileExt; }
    void setImportFile(const std::string& name, const std::string& extension)
    {
        m_importFileName = name;
        m_importFileExt = extension;
    }
    std::deque<std::uint16_t>& getNextObjectIds() { return m_nextObjectIds; }

    // Reads the object from its import file below "v:\", stores it (and the
    // objects it refers to) and deletes the file.
    bool importFromFile(SERI::IComplexType& object, SERI::IComplexTypeFactory* factory, const std::string& fileName);

private:
    std::int16_t archiveClassId() const { return static_cast<std::int16_t>(m_classId); }

    std::string m_archiveName;
    IClassClass* m_dependentClass = nullptr;
    std::uint16_t m_classId;
    std::string m_importFileExt = ".xml";
    std::string m_importFileName;
    std::string m_name;
    std::deque<std::uint16_t> m_nextObjectIds;
    bool m_storeCompressed = true;
    FSAI::IArchiveAccess* m_archive = nullptr;
};

} // namespace PLA
