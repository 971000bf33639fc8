#pragma once

#include "frame/mmu/crcptr.h"
#include "frame/mmu/ctypedevent.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/ilogicdevicerequest.h"

#include <string>
#include <utility>

namespace SDDI {
class IDeviceNotificationCB;
class ILogicDeviceClientCB;
} // namespace SDDI

namespace SDD {

// The events of the device registration and the device automata, each from
// its own pool. Nodes, property sets and providers are counted references
// held by the event; names are copies.
using TPropertyPtr = MMU::CRcPtr<SDDI::CPropertySet>;
using TProviderPtr = MMU::CRcPtr<SDDI::ILogicDeviceProvider>;

// A request to a device: answered once through its client callback.
class CSDDRequest {
public:
    explicit CSDDRequest(SDDI::ILogicDeviceClientCB* callback)
        : mCallback(callback)
    {
    }
    virtual ~CSDDRequest() = default;
    SDDI::ILogicDeviceClientCB* mCallback;
};

class evSDDgetKnownDevices : public MMU::CTypedEvent<evSDDgetKnownDevices, 201, 16> {
public:
    ZEL_EVENT(evSDDgetKnownDevices)
    explicit evSDDgetKnownDevices(SDDI::IDeviceNotificationCB* callback)
        : mCallback(callback)
    {
    }
    SDDI::IDeviceNotificationCB* mCallback;
};

class evSDDregisterNotificationCB : public MMU::CTypedEvent<evSDDregisterNotificationCB, 202, 16> {
public:
    ZEL_EVENT(evSDDregisterNotificationCB)
    explicit evSDDregisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
        : mCallback(callback)
    {
    }
    SDDI::IDeviceNotificationCB* mCallback;
};

class evSDDunregisterNotificationCB : public MMU::CTypedEvent<evSDDunregisterNotificationCB, 203, 32> {
public:
    ZEL_EVENT(evSDDunregisterNotificationCB)
    explicit evSDDunregisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
        : mCallback(callback)
    {
    }
    SDDI::IDeviceNotificationCB* mCallback;
};

class evSDDActivate : public MMU::CTypedEvent<evSDDActivate, 204, 16> {
public:
    ZEL_EVENT(evSDDActivate)
    explicit evSDDActivate(SDDI::ILogicDeviceProvider* provider)
        : mProvider(provider)
    {
    }
    TProviderPtr mProvider;
};

class evSDDCreateFolder : public MMU::CTypedEvent<evSDDCreateFolder, 205, 8>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDCreateFolder)
    evSDDCreateFolder(std::string name, PCC::CCatalogNodePtr folder, SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mName(std::move(name))
        , mFolder(std::move(folder))
    {
    }
    std::string mName;
    PCC::CCatalogNodePtr mFolder;
};

class evSDDOpenCatalog : public MMU::CTypedEvent<evSDDOpenCatalog, 206, 16>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDOpenCatalog)
    explicit evSDDOpenCatalog(SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
    {
    }
};

class evSDDOpenCatalogPF : public MMU::CTypedEvent<evSDDOpenCatalogPF, 207, 16>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDOpenCatalogPF)
    evSDDOpenCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mFilter(filter)
    {
    }
    TPropertyPtr mFilter;
};

class evSDDOpenReader : public MMU::CTypedEvent<evSDDOpenReader, 208, 8>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDOpenReader)
    evSDDOpenReader(PCC::CCatalogNodePtr entry, SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mEntry(std::move(entry))
    {
    }
    PCC::CCatalogNodePtr mEntry;
};

class evSDDOpenWriter : public MMU::CTypedEvent<evSDDOpenWriter, 209, 8>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDOpenWriter)
    evSDDOpenWriter(PCC::CCatalogNodePtr entry, SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mEntry(std::move(entry))
    {
    }
    PCC::CCatalogNodePtr mEntry;
};

// A detach burst leaves one passivation queued per device behind the
// detaches (registration and automata share one thread): as many blocks as
// the detaches have.
class evSDDPassivate : public MMU::CTypedEvent<evSDDPassivate, 210, 64> {
public:
    ZEL_EVENT(evSDDPassivate)
    explicit evSDDPassivate(SDDI::ILogicDeviceProvider* provider)
        : mProvider(provider)
    {
    }
    TProviderPtr mProvider;
};

class evSDDregisterObserver : public MMU::CTypedEvent<evSDDregisterObserver, 211, 32> {
public:
    ZEL_EVENT(evSDDregisterObserver)
    evSDDregisterObserver(SDDI::ILogicDeviceClientCB* observer, bool add)
        : mObserver(observer)
        , mAdd(add)
    {
    }
    SDDI::ILogicDeviceClientCB* mObserver;
    bool mAdd;
};

class evSDDgetDeviceByName : public MMU::CTypedEvent<evSDDgetDeviceByName, 212, 16> {
public:
    ZEL_EVENT(evSDDgetDeviceByName)
    evSDDgetDeviceByName(std::string name, SDDI::IDeviceNotificationCB* callback)
        : mName(std::move(name))
        , mCallback(callback)
    {
    }
    std::string mName;
    SDDI::IDeviceNotificationCB* mCallback;
};

class evSDDRegisterDevice : public MMU::CTypedEvent<evSDDRegisterDevice, 213, 64> {
public:
    ZEL_EVENT(evSDDRegisterDevice)
    evSDDRegisterDevice(SDDI::ILogicDeviceProvider* provider, bool attach)
        : mProvider(provider)
        , mAttach(attach)
    {
    }
    TProviderPtr mProvider;
    bool mAttach;
};

class evSDDCreateEntry : public MMU::CTypedEvent<evSDDCreateEntry, 214, 16>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDCreateEntry)
    evSDDCreateEntry(std::string name, SDDI::CPropertySet* properties, PCC::CCatalogNodePtr folder,
        SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mName(std::move(name))
        , mProperties(properties)
        , mFolder(std::move(folder))
    {
    }
    std::string mName;
    TPropertyPtr mProperties;
    PCC::CCatalogNodePtr mFolder;
};

class evSDDdeleteFolder : public MMU::CTypedEvent<evSDDdeleteFolder, 215, 8>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDdeleteFolder)
    evSDDdeleteFolder(std::string name, PCC::CCatalogNodePtr folder, SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mName(std::move(name))
        , mFolder(std::move(folder))
    {
    }
    std::string mName;
    PCC::CCatalogNodePtr mFolder;
};

class evSDDdeleteEntry : public MMU::CTypedEvent<evSDDdeleteEntry, 216, 8>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDdeleteEntry)
    evSDDdeleteEntry(std::string name, PCC::CCatalogNodePtr folder, SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mName(std::move(name))
        , mFolder(std::move(folder))
    {
    }
    std::string mName;
    PCC::CCatalogNodePtr mFolder;
};

class evSDDChangeCatalogEntry : public MMU::CTypedEvent<evSDDChangeCatalogEntry, 225, 16>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDChangeCatalogEntry)
    evSDDChangeCatalogEntry(PCC::CCatalogNodePtr entry, SDDI::CPropertySet* properties, bool deleteFile,
        SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mEntry(std::move(entry))
        , mProperties(properties)
        , mDeleteFile(deleteFile)
    {
    }
    PCC::CCatalogNodePtr mEntry;
    TPropertyPtr mProperties;
    bool mDeleteFile;
};

class evSDDMakeUniqueName : public MMU::CTypedEvent<evSDDMakeUniqueName, 226, 8>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDMakeUniqueName)
    evSDDMakeUniqueName(PCC::CCatalogNodePtr folder, SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mFolder(std::move(folder))
    {
    }
    PCC::CCatalogNodePtr mFolder;
};

class evSDDChangeCatalogFolder : public MMU::CTypedEvent<evSDDChangeCatalogFolder, 228, 16>, public CSDDRequest {
public:
    ZEL_EVENT(evSDDChangeCatalogFolder)
    evSDDChangeCatalogFolder(
        PCC::CCatalogNodePtr folder, SDDI::CPropertySet* properties, SDDI::ILogicDeviceClientCB* callback)
        : CSDDRequest(callback)
        , mFolder(std::move(folder))
        , mProperties(properties)
    {
    }
    PCC::CCatalogNodePtr mFolder;
    TPropertyPtr mProperties;
};

// Pools of the table that no code sends yet.
#define ZEL_SDD_UNSENT_EVENT(Cls, Id, Pool)                                                                            \
    class Cls : public MMU::CTypedEvent<Cls, Id, Pool> {                                                               \
    public:                                                                                                            \
        ZEL_EVENT(Cls)                                                                                                 \
    };
ZEL_SDD_UNSENT_EVENT(evSDDDisconnect, 217, 8)
ZEL_SDD_UNSENT_EVENT(evSDDError, 218, 32)
ZEL_SDD_UNSENT_EVENT(evSDDReceiveEntryName, 219, 8)
ZEL_SDD_UNSENT_EVENT(evSDDReceiveFolder, 220, 16)
ZEL_SDD_UNSENT_EVENT(evSDDSuccess, 221, 8)
ZEL_SDD_UNSENT_EVENT(evSDDreceiveDevice, 222, 16)
ZEL_SDD_UNSENT_EVENT(evSDDreceiveEntry, 223, 16)
ZEL_SDD_UNSENT_EVENT(evSDDreceiveReader, 224, 8)
ZEL_SDD_UNSENT_EVENT(evSDDreceiveWriter, 227, 8)
#undef ZEL_SDD_UNSENT_EVENT

} // namespace SDD
