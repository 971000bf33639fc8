#pragma once

#include "frame/ver/cversioninfo.h"
#include "persistence/pla/cflashfilearchive.h"
#include "persistence/pla/iclassclass.h"

#include <string>

namespace PLA {

// A read-only view of the class catalogue for a look-up outside the
// storage handler: reads the catalogue from its one-time import file
// "v:\Zel_V39.09.14_1.xml" when that exists (moving it into
// "ClassCatalog.oba"), else from the archive. Its records carry no
// archives: they serve for names and settings only.
class CClassCatalog {
public:
    static constexpr const char* kArchiveName = "ClassCatalog.oba";

    CClassCatalog();
    virtual ~CClassCatalog();
    CClassCatalog(const CClassCatalog&) = delete;
    CClassCatalog& operator=(const CClassCatalog&) = delete;

    // Reads the catalogue again.
    virtual void reload();

    // The first record whose name equals the upper-cased name, or null.
    IClassClass* findClass(const std::string& name) const;
    const IClassClass::TClassList& getClassList() const { return mClasses; }

    // The version text with the build name and "_": what the catalogue's
    // import file name begins with; empty until a catalogue was built.
    static std::string getImportPrefix();
    // Sets the prefix from the program's version and returns it.
    static std::string makeImportPrefix();

private:
    void read();

    CFlashFileArchive mArchive;
    VER::Cversioninfo mVersion;
    IClassClass::TClassList mClasses;
};

} // namespace PLA
