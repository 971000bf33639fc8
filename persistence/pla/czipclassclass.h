#pragma once

#include "persistence/pla/iclassclass.h"

namespace PLA {

// The record of a class whose objects are XML files: in its directory, or
// else members of the container named by its archive name.
class CZIPClassClass : public IClassClass {
public:
    static constexpr const char* kClassName = "CZIPClassClass";

    explicit CZIPClassClass(void* context = nullptr)
        : IClassClass(context)
    {
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}

    const std::string& getArchiveName() const override { return mArchiveName; }
    const std::string& getName() const override { return m_name; }
    const std::string& getImportFileName() const override { return mImportFileName; }
    bool importOrLoadObject(SERI::IComplexType*& object, std::uint16_t objectId, SERI::IComplexTypeFactory* factory,
        const std::string& fileName) override;
    bool storeObject(SERI::IComplexType& object) override;

    // Class name, object id, file extension: "CFoo12.xml".
    std::string makeFileName(const SERI::IComplexType& object) const;
    bool loadFromFile(SERI::IComplexType& object, const std::string& fileName);

    void set(const std::string& name, const std::string& directory, const std::string& archiveName,
        const std::string& fileExt, const std::string& importFileName = std::string());
    const std::string& getDirectory() const { return mDirectory; }
    const std::string& getFileExt() const { return mFileExt; }

private:
    std::string mArchiveName;
    std::string m_name;
    std::string mDirectory;
    std::string mFileExt;
    std::string mImportFileName;
};

} // namespace PLA
