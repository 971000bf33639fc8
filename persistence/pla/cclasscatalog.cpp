/*
 * Builds the list of class records by treating the catalogue itself as an object of a temporary
 * class record. The constructor and reload both go through read, which imports or loads the
 * catalogue into the list. The import prefix it sets on the way is shared by the whole process and
 * guarded by a lock.
 */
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

// Returns a copy made under the lock, so the caller's text does not change when another catalogue
// sets the prefix.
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

CClassCatalog::CClassCatalog()
    : mArchive(kArchiveName)
{
    read();
}

CClassCatalog::~CClassCatalog() { CCatalogLoader::clear(mClasses); }

void CClassCatalog::reload() { read(); }

void CClassCatalog::read()
{
    // Has to come before setImportFile below, which takes the prefix as the start of the file
    // name.
    setImportPrefix(mVersion.getVersionString(true) + "_");
    CCatalogLoader loader(&mClasses);
    CClassClass record(loader.getObjectId(), CCatalogLoader::kClassName, kArchiveName);
    record.setImportFile(getImportPrefix(), ".xml");
    record.setArchive(&mArchive);
    SERI::IComplexType* object = &loader;
    // A failed read may have left some records behind; they are deleted so that the list is either
    // complete or empty.
    if (!record.importOrLoadObject(object, CCatalogLoader::kCatalogId, &loader, std::string()))
        CCatalogLoader::clear(mClasses);
}

IClassClass* CClassCatalog::findClass(const std::string& name) const { return IClassClass::findIn(mClasses, name); }

} // namespace PLA
