#pragma once

#include "frame/mmu/ctypedevent.h"
#include "persistence/fsai/iarchiveaccess.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace SERI {
class IComplexType;
class IComplexTypeFactory;
} // namespace SERI

namespace PLAI {
class IInstanceUpdateOperator;
class IReceiveDataCB;
} // namespace PLAI

namespace PLA {

// The requests of the storage handler, each from its own pool. Texts are
// copies; an empty class name stands for "the object's own".

// What every request with an answer carries: the callback it is answered
// through, once. A request that ends unanswered (refused, purged, or never
// executed after shut-down) answers status 2 as it goes, so that no waiting
// caller is left behind.
class CPALRequest {
public:
    explicit CPALRequest(PLAI::IReceiveDataCB* callback)
        : mCallback(callback)
    {
    }
    virtual ~CPALRequest();
    CPALRequest(const CPALRequest&) = delete;
    CPALRequest& operator=(const CPALRequest&) = delete;
    PLAI::IReceiveDataCB* getCallback() const { return mCallback; }
    // The worker has given its answer (or meant to give none).
    void markAnswered() { mAnswered = true; }

private:
    PLAI::IReceiveDataCB* mCallback;
    bool mAnswered = false;
};

class evPALSelectObject : public MMU::CTypedEvent<evPALSelectObject, 4601, 8>, public CPALRequest {
public:
    ZEL_EVENT(evPALSelectObject)
    evPALSelectObject(std::string className, std::uint16_t objectId, SERI::IComplexTypeFactory* creator,
        PLAI::IReceiveDataCB* callback)
        : CPALRequest(callback)
        , mClassName(std::move(className))
        , mObjectId(objectId)
        , mCreator(creator)
    {
    }
    std::string mClassName;
    std::uint16_t mObjectId;
    SERI::IComplexTypeFactory* mCreator;
};

class evPALDeleteObject : public MMU::CTypedEvent<evPALDeleteObject, 4602, 8>, public CPALRequest {
public:
    ZEL_EVENT(evPALDeleteObject)
    evPALDeleteObject(std::string className, std::uint16_t objectId, PLAI::IReceiveDataCB* callback)
        : CPALRequest(callback)
        , mClassName(std::move(className))
        , mObjectId(objectId)
    {
    }
    std::string mClassName;
    std::uint16_t mObjectId;
};

class evPALStoreObject : public MMU::CTypedEvent<evPALStoreObject, 4603, 32>, public CPALRequest {
public:
    ZEL_EVENT(evPALStoreObject)
    evPALStoreObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback, std::string className)
        : CPALRequest(callback)
        , mObject(object)
        , mClassName(std::move(className))
    {
    }
    SERI::IComplexType* mObject;
    std::string mClassName;
};

class evPALRegisterCreator : public MMU::CTypedEvent<evPALRegisterCreator, 4604, 8> {
public:
    ZEL_EVENT(evPALRegisterCreator)
    evPALRegisterCreator(std::string className, SERI::IComplexTypeFactory* creator)
        : mClassName(std::move(className))
        , mCreator(creator)
    {
    }
    std::string mClassName;
    SERI::IComplexTypeFactory* mCreator;
};

class evPALShutDown : public MMU::CTypedEvent<evPALShutDown, 4605, 4> {
public:
    ZEL_EVENT(evPALShutDown)
};

class evPALLoadObject : public MMU::CTypedEvent<evPALLoadObject, 4606, 32>, public CPALRequest {
public:
    ZEL_EVENT(evPALLoadObject)
    evPALLoadObject(
        SERI::IComplexType* object, PLAI::IReceiveDataCB* callback, std::string className, std::string sourceFileName)
        : CPALRequest(callback)
        , mObject(object)
        , mClassName(std::move(className))
        , mSourceFileName(std::move(sourceFileName))
    {
    }
    SERI::IComplexType* mObject;
    std::string mClassName;
    std::string mSourceFileName;
};

class evPALassignNewObjectId : public MMU::CTypedEvent<evPALassignNewObjectId, 4607, 4>, public CPALRequest {
public:
    ZEL_EVENT(evPALassignNewObjectId)
    evPALassignNewObjectId(std::string className, std::uint16_t* objectId, PLAI::IReceiveDataCB* callback)
        : CPALRequest(callback)
        , mClassName(std::move(className))
        , mObjectId(objectId)
    {
    }
    std::string mClassName;
    std::uint16_t* mObjectId;
};

class evPALstoreSerializable : public MMU::CTypedEvent<evPALstoreSerializable, 4608, 4>, public CPALRequest {
public:
    ZEL_EVENT(evPALstoreSerializable)
    evPALstoreSerializable(SERI::ISerializable* object, std::string path, PLAI::IReceiveDataCB* callback)
        : CPALRequest(callback)
        , mObject(object)
        , mPath(std::move(path))
    {
    }
    SERI::ISerializable* mObject;
    std::string mPath;
};

class evPALloadSerializable : public MMU::CTypedEvent<evPALloadSerializable, 4609, 4>, public CPALRequest {
public:
    ZEL_EVENT(evPALloadSerializable)
    evPALloadSerializable(
        SERI::ISerializable* object, std::string fileName, std::string folder, PLAI::IReceiveDataCB* callback)
        : CPALRequest(callback)
        , mObject(object)
        , mFileName(std::move(fileName))
        , mFolder(std::move(folder))
    {
    }
    SERI::ISerializable* mObject;
    std::string mFileName;
    std::string mFolder;
};

class evPALStoreCatalog : public MMU::CTypedEvent<evPALStoreCatalog, 4610, 4>, public CPALRequest {
public:
    ZEL_EVENT(evPALStoreCatalog)
    explicit evPALStoreCatalog(PLAI::IReceiveDataCB* callback)
        : CPALRequest(callback)
    {
    }
};

// Holds a reference on the operator for its whole life.
class evPALUpdateAllOfClass : public MMU::CTypedEvent<evPALUpdateAllOfClass, 4611, 4>, public CPALRequest {
public:
    ZEL_EVENT(evPALUpdateAllOfClass)
    evPALUpdateAllOfClass(
        std::string className, PLAI::IInstanceUpdateOperator* updater, PLAI::IReceiveDataCB* callback);
    ~evPALUpdateAllOfClass() override;
    std::string mClassName;
    PLAI::IInstanceUpdateOperator* mUpdater;
};

class evPALdeleteAllOfClass : public MMU::CTypedEvent<evPALdeleteAllOfClass, 4612, 4>, public CPALRequest {
public:
    ZEL_EVENT(evPALdeleteAllOfClass)
    evPALdeleteAllOfClass(std::string className, PLAI::IReceiveDataCB* callback)
        : CPALRequest(callback)
        , mClassName(std::move(className))
    {
    }
    std::string mClassName;
};

class evPALxchangeObject : public MMU::CTypedEvent<evPALxchangeObject, 4613, 4>, public CPALRequest {
public:
    ZEL_EVENT(evPALxchangeObject)
    evPALxchangeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback, std::string className)
        : CPALRequest(callback)
        , mObject(object)
        , mClassName(std::move(className))
    {
    }
    SERI::IComplexType* mObject;
    std::string mClassName;
};

class evPALPatchObjectIds : public MMU::CTypedEvent<evPALPatchObjectIds, 4614, 8>, public CPALRequest {
public:
    ZEL_EVENT(evPALPatchObjectIds)
    evPALPatchObjectIds(std::string className, FSAI::TObjectIdPairs pairs, PLAI::IReceiveDataCB* callback)
        : CPALRequest(callback)
        , mClassName(std::move(className))
        , mPairs(std::move(pairs))
    {
    }
    std::string mClassName;
    FSAI::TObjectIdPairs mPairs;
};

class evPALgetObjIdsOfClass : public MMU::CTypedEvent<evPALgetObjIdsOfClass, 4615, 8>, public CPALRequest {
public:
    ZEL_EVENT(evPALgetObjIdsOfClass)
    evPALgetObjIdsOfClass(std::string className, std::vector<std::uint16_t>* objectIds, PLAI::IReceiveDataCB* callback)
        : CPALRequest(callback)
        , mClassName(std::move(className))
        , mObjectIds(objectIds)
    {
    }
    std::string mClassName;
    std::vector<std::uint16_t>* mObjectIds;
};

} // namespace PLA
