#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <cstdint>
#include <vector>

namespace SERI {
class IComplexType;
class IComplexTypeFactory;
} // namespace SERI

namespace PLAI {

class IReceiveDataCB;
class IStorageHandler;

// The persistence manager: stored objects by class and object id. Each
// operation hands its request to the storage handler; the loads and the id
// list wait for its answer, the others report through the callback.
class IPersistenceMGR : public SYMI::ISubSystemMGR {
public:
    virtual void deleteObject(const char* className, std::uint16_t objectId, IReceiveDataCB* callback) = 0;
    // False when there is no storage handler yet.
    virtual bool getObjIdsOfClass(const char* className, std::vector<std::uint16_t>& objectIds) = 0;
    // Null when there is none yet.
    virtual IStorageHandler* getStorageHandler() = 0;
    virtual bool hasClass(const char* className) = 0;
    // The object of its own id, stored under the class name.
    virtual bool loadObject(SERI::IComplexType& object, const char* className) = 0;
    // The same under the object's class name.
    virtual bool loadObject(SERI::IComplexType& object) = 0;
    virtual void selectObject(
        const char* className, std::uint16_t objectId, SERI::IComplexTypeFactory* creator, IReceiveDataCB* callback)
        = 0;
    virtual void storeObject(SERI::IComplexType& object, IReceiveDataCB* callback) = 0;

    // Stores the manager once and registers it as a subsystem; a second
    // one or null is a program error.
    static void setInstance(IPersistenceMGR* instance);
    // The manager, or null; handing it out resolves a relation to it.
    static IPersistenceMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IPersistenceMGR* instance);
};

} // namespace PLAI
