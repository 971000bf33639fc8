#pragma once

#include "persistence/fsai/iarchiveaccess.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SERI {
class IComplexTypeFactory;
}

namespace PLAI {
class IInstanceUpdateOperator;
}

namespace PLA {

// The record of one persistent class in the class catalogue: its name and
// ids, where its objects are kept and imported from, and the work on them.
class IClassClass : public SERI::IComplexType {
public:
    using TClassList = std::vector<IClassClass*>;

    explicit IClassClass(void* context = nullptr)
        : mContext(context)
    {
    }

    virtual bool deleteAllObjects() { return false; }
    virtual bool loadObject(std::uint16_t /*objectId*/, SERI::IComplexType& /*object*/) { return false; }
    virtual const std::string& getArchiveName() const = 0;
    virtual const std::string& getName() const = 0;
    virtual std::uint16_t allocateObjectId() { return 0; }
    virtual const std::string& getImportFileName() const = 0;
    virtual bool getObjectIds(std::vector<std::uint16_t>& /*objectIds*/) { return false; }
    virtual bool patchObjectIds(const FSAI::TObjectIdPairs& /*pairs*/) { return true; }
    virtual bool deleteObject(std::uint16_t /*objectId*/, bool /*recycle*/) { return false; }
    // Creates the object by the record's name when the pointer is null (the
    // caller owns it then), imports it from its file or else loads it.
    virtual bool importOrLoadObject(SERI::IComplexType*& /*object*/, std::uint16_t /*objectId*/,
        SERI::IComplexTypeFactory* /*factory*/, const std::string& /*fileName*/)
    {
        return false;
    }
    virtual void setArchive(FSAI::IArchiveAccess* /*archive*/) {}
    virtual void setDependentClass(IClassClass* /*dependent*/) {}
    virtual bool updateAllObjects(PLAI::IInstanceUpdateOperator* /*updater*/) { return false; }
    virtual bool storeObject(SERI::IComplexType& /*object*/) { return false; }

    // The record's objects live in the EEPROM's service data: they are
    // streamed without the object header.
    bool isEepromArchive() const { return getArchiveName() == "Eeprom"; }

    // The factory objects of the class are made with when a request names
    // none; not owned.
    void setCreator(SERI::IComplexTypeFactory* creator) { mCreator = creator; }
    SERI::IComplexTypeFactory* getCreator() const { return mCreator; }

    void setCascadeStore(bool cascade) { mCascadeStore = cascade; }
    bool isCascadeStore() const { return mCascadeStore; }
    void* getContext() const { return mContext; }

    // The one process-wide list of records; a second registration is a
    // program error.
    static void registerClassList(TClassList* list);
    static void unregisterClassList();
    // The first record whose name equals the upper-cased name; null when
    // there is none (asking with no list registered is a program error).
    static IClassClass* findClass(const std::string& name);
    // Byte-wise on unsigned bytes, a prefix first.
    static bool lessByName(const IClassClass* a, const IClassClass* b);
    // The first record of the list whose name equals the upper-cased name.
    static IClassClass* findIn(const TClassList& list, const std::string& name);

protected:
    // The object importOrLoadObject works on: created by the record's name
    // when null (a null factory is then a program error), given the id when
    // it has none.
    bool prepareObject(SERI::IComplexType*& object, std::uint16_t objectId, SERI::IComplexTypeFactory* factory);

private:
    void* mContext;
    SERI::IComplexTypeFactory* mCreator = nullptr;
    bool mCascadeStore = false;
};

} // namespace PLA
