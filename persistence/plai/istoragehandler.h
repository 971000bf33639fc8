#pragma once

#include "persistence/fsai/iarchiveaccess.h"

#include <cstdint>
#include <vector>

namespace SERI {
class IComplexType;
class IComplexTypeFactory;
} // namespace SERI

namespace PLAI {

class IInstanceUpdateOperator;
class IReceiveDataCB;

// The requests on stored objects. Each one is queued to the storage
// handler's thread and executed there in arrival order; the posting ones
// answer through their callback, the waiting ones block their caller until
// the answer came (never call them on the handler's own thread). Texts are
// copied into the request.
class IStorageHandler {
public:
    virtual ~IStorageHandler() = default;
    virtual void deleteAllOfClass(const char* className, IReceiveDataCB* callback) = 0;
    virtual void deleteObject(const char* className, std::uint16_t objectId, IReceiveDataCB* callback) = 0;
    virtual bool getObjIdsOfClass(const char* className, std::vector<std::uint16_t>& objectIds) = 0;
    // Looked up on the caller's thread.
    virtual bool hasClass(const char* className) = 0;
    virtual bool loadObject(SERI::IComplexType& object, const char* className) = 0;
    virtual bool loadObject(SERI::IComplexType& object) = 0;
    virtual void patchObjectIds(const char* className, const FSAI::TObjectIdPairs& pairs, IReceiveDataCB* callback) = 0;
    virtual void registerCreator(const char* className, SERI::IComplexTypeFactory* creator) = 0;
    virtual void selectObject(
        const char* className, std::uint16_t objectId, SERI::IComplexTypeFactory* creator, IReceiveDataCB* callback)
        = 0;
    virtual void shutDown() = 0;
    // Null class name: the object's own.
    virtual void storeObject(SERI::IComplexType& object, IReceiveDataCB* callback, const char* className) = 0;
    virtual void storeObject(SERI::IComplexType& object, IReceiveDataCB* callback) = 0;
    // The request holds a reference on the operator while it lives.
    virtual void updateAllOfClass(const char* className, IInstanceUpdateOperator* updater, IReceiveDataCB* callback)
        = 0;
    virtual void xchangeObject(SERI::IComplexType& object, IReceiveDataCB* callback, const char* className) = 0;
};

} // namespace PLAI
