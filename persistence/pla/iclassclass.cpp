/*
 * Finds class records by name in one registered list and readies objects for use. The list belongs
 * to the caller, and only its pointer is kept here, so it must outlive its registration.
 * findClass() needs a registered list and returns null without one.
 */
#include "persistence/pla/iclassclass.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/icomplextypefactory.h"

#include <atomic>

namespace PLA {

namespace {
    constexpr const char* kSource = "iclassclass";
} // namespace

namespace {
    std::atomic<IClassClass::TClassList*> gClassList { nullptr };
}

void IClassClass::registerClassList(TClassList* list)
{
    TClassList* expected = nullptr;
    const bool first = gClassList.compare_exchange_strong(expected, list);
    // A second list is not taken over; the first stays until unregisterClassList().
    ZEL_ASSERT_AS(kSource, first);
}

void IClassClass::unregisterClassList() { gClassList.store(nullptr); }

IClassClass* IClassClass::findIn(const TClassList& list, const std::string& name)
{
    std::string wanted = name;
    // Only the wanted name is converted, so a record is found only if its own name is in upper
    // case.
    SERI::CUtilities::toUpper(wanted);
    for (IClassClass* record : list) {
        if (record != nullptr && record->getName() == wanted)
            return record;
    }
    return nullptr;
}

IClassClass* IClassClass::findClass(const std::string& name)
{
    TClassList* list = gClassList.load();
    ZEL_ASSERT_AS(kSource, list != nullptr);
    return list != nullptr ? findIn(*list, name) : nullptr;
}

bool IClassClass::prepareObject(SERI::IComplexType*& object, std::uint16_t objectId, SERI::IComplexTypeFactory* factory)
{
    if (object == nullptr) {
        ZEL_ASSERT_AS(kSource, factory != nullptr);
        if (factory == nullptr)
            return false;
        object = factory->create(getName().c_str());
        if (object == nullptr)
            return false;
    }
    // An id of 0 counts as unset. An object that arrives with id 5 keeps it, whatever objectId
    // says.
    if (object->getObjectId() == 0)
        object->setObjectId(objectId);
    return true;
}

bool IClassClass::lessByName(const IClassClass* a, const IClassClass* b)
{
    // std::string compares as unsigned bytes, a prefix first.
    return a->getName() < b->getName();
}

} // namespace PLA
