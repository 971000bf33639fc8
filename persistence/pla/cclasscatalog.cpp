#include "persistence/pla/cclasscatalog.h"

#include "persistence/pla/ccatalogloader.h"
#include "persistence/pla/cclassclass.h"

#include <mutex>

namespace PLA {

namespace {

struct CImportPrefix {
    std::mutex lock;
    std::string text;
};

CImportPrefix& importPrefix()
{
    static CImportPrefix prefix;
    return prefix;
}

void setImportPrefix(const std::string& text)
{
    CImportPrefix& prefix = importPrefix();
    std::lock_guard<std::mutex> guard(prefix.lock);
    prefix.text = text;
}

} // namespace

std::string CClassCatalog::getImportPrefix()
{
    CImportPrefix& prefix = importPrefix();
    std::lock_guard<std::mutex> guard(prefix.lock);
    return prefix.text;
}

std::string CClassCatalog::makeImportPrefix()
{
    setImportPrefix(VER::Cversioninfo().getVersionString(true) + "_");
    return getImportPrefix();
}

CClassCatalog::CClassCatalog() : m_archive(kArchiveName)
{
    read();
}

CClassCatalog::~CClassCatalog()
{
    CCatalogLoader::clear(m_classes);
}

void CClassCatalog::reload()
{
    read();
}

void CClassCatalog::read()
{
    setImportPrefix(m_version.getVersionString(true) + "_");
    CCatalogLoader loader(&m_classes);
    CClassClass record(loader.getObjectId(), CCatalogLoader::kClassName, kArchiveName);
    record.setImportFile(getImportPrefix(), ".xml");
    record.setArchive(&m_archive);
    SERI::IComplexType* object = &loader;
    if (!record.importOrLoadObject(object, CCatalogLoader::kCatalogId, &loader, std::string()))
        CCatalogLoader::clear(m_classes);
}

IClassClass* CClassCatalog::findClass(const std::string& name) const
{
    return IClassClass::findIn(m_classes, name);
}

} // namespace PLA
