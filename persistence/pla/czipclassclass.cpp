#include "persistence/pla/czipclassclass.h"

#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pla/platrace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/icomplextypefactory.h"
#include "trace/seri/isercontext.h"

namespace PLA {

namespace {
    constexpr const char* kSource = "czipclassclass";
} // namespace

namespace {

    // The object from the file or container member at the path.
    bool readXml(SERI::IComplexType& object, const std::string& path)
    {
        SERI::CTextFileInput input(path, std::string(), SERI::CTextFileOutput::eCompactXml);
        if (!input.isGood())
            return false;
        input.streamObject(object);
        return input.getState() == SERI::IStreamer::eGood;
    }

} // namespace

void CZIPClassClass::set(const std::string& name, const std::string& directory, const std::string& archiveName,
    const std::string& fileExt, const std::string& importFileName)
{
    m_name = name;
    mDirectory = directory;
    mArchiveName = archiveName;
    mFileExt = fileExt;
    mImportFileName = importFileName;
}

void CZIPClassClass::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> name("Name", &m_name, true);
    sink.addSimpleAttribute(name);
    SERI::CSimpleAttribute<std::string> directory("Directory", &mDirectory, true);
    sink.addSimpleAttribute(directory);
    SERI::CSimpleAttribute<std::string> archive("ArchiveName", &mArchiveName, true);
    sink.addSimpleAttribute(archive);
    SERI::CSimpleAttribute<std::string> importName("ImportFileName", &mImportFileName, true);
    sink.addSimpleAttribute(importName);
    SERI::CSimpleAttribute<std::string> extension("FileExt", &mFileExt, true);
    sink.addSimpleAttribute(extension);
}

void CZIPClassClass::readFrom(SERI::IInputStreamer& streamer)
{
    IClassClass::readFrom(streamer);
    SERI::CUtilities::toUpper(m_name);
}

std::string CZIPClassClass::makeFileName(const SERI::IComplexType& object) const
{
    return std::string(object.getClassName()) + std::to_string(object.getObjectId()) + mFileExt;
}

bool CZIPClassClass::importOrLoadObject(SERI::IComplexType*& object, std::uint16_t objectId,
    SERI::IComplexTypeFactory* factory, const std::string& fileName)
{
    if (!prepareObject(object, objectId, factory))
        return false;
    return loadFromFile(*object, fileName);
}

bool CZIPClassClass::loadFromFile(SERI::IComplexType& object, const std::string& fileName)
{
    const std::string name = !fileName.empty() ? fileName : makeFileName(object);
    std::string path = name;
    if (!mDirectory.empty() && mDirectory.front() != '\\') {
        if (mDirectory.back() != '\\')
            mDirectory += '\\';
        path = mDirectory + name;
    }
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    ZEL_ASSERT_AS(kSource, files != nullptr);
    if (files != nullptr && files->exists(path) && readXml(object, path))
        return true;
    path = mArchiveName + "|" + name;
    if (readXml(object, path))
        return true;
    traceText(TCSI::eTraceError, "Failed to load File: " + path);
    return false;
}

bool CZIPClassClass::storeObject(SERI::IComplexType& object)
{
    SERI::CTextFileOutput output(makeFileName(object), SERI::CTextFileOutput::eCompactXml);
    output.streamObject(object);
    output.flush();
    return output.getState() == SERI::IStreamer::eGood;
}

} // namespace PLA
