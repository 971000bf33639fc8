/*
 * Moves the class catalogue between a stored object and a list of raw record pointers. The loader
 * is at once the object being streamed and the factory of its elements: describe passes the loader
 * itself to the collection, which gets its records from create. A read empties the list, leaves
 * the streaming to the base class and then sorts what came in.
 */
#include "persistence/pla/ccatalogloader.h"

#include "persistence/pla/cclassclass.h"
#include "persistence/pla/czipclassclass.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cstring>

namespace PLA {

namespace {

    // An element of a class the catalogue does not hold: nothing of it is
    // read, and the collection drops it as no class record.
    class CSkippedElement : public SERI::IComplexType {
    public:
        explicit CSkippedElement(const char* className)
            : mClassName(className != nullptr ? className : "")
        {
        }
        const char* getClassName() const override { return mClassName.c_str(); }
        void describe(SERI::ISerContext&) override {}
        std::uint16_t getObjectId() const override { return 0; }
        void setObjectId(std::uint16_t) override {}

    private:
        std::string mClassName;
    };

} // namespace

CCatalogLoader::CCatalogLoader(IClassClass::TClassList* classes)
    : mClasses(classes)
{
}

// The list owns its records, so a record pointer taken from it before this call dangles
// afterwards.
void CCatalogLoader::clear(IClassClass::TClassList& classes)
{
    for (IClassClass* record : classes)
        delete record;
    classes.clear();
}

void CCatalogLoader::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<IClassClass::TClassList> collection(kClassName, mClasses, this);
    sink.addCollection(collection);
}

void CCatalogLoader::readFrom(SERI::IInputStreamer& streamer)
{
    if (mClasses == nullptr)
        return;
    // A catalogue read again replaces what it held.
    clear(*mClasses);
    SERI::IComplexType::readFrom(streamer);
    std::sort(mClasses->begin(), mClasses->end(), &IClassClass::lessByName);
}

// Makes a new object on each call and answers no null, even for a null name, so that an unknown
// element can be passed over and those after it still read.
SERI::IComplexType* CCatalogLoader::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CClassClass::kClassName) == 0)
        return new CClassClass;
    if (className != nullptr && std::strcmp(className, CZIPClassClass::kClassName) == 0)
        return new CZIPClassClass;
    return new CSkippedElement(className);
}

} // namespace PLA
