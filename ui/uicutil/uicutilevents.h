#pragma once

#include "frame/mmu/crcptr.h"
#include "frame/mmu/ctypedevent.h"
#include "parameters/pari/cparameter.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cpropertyset.h"
#include "ui/uici/cmsguicmessageboxshow.h"
#include "ui/uici/cuiconfirmationtoken.h"

#include <string>
#include <utility>

namespace SDDI {
class ILogicDevice;
}

namespace UICUtil {

// A show request the message-bus message box takes up once the box being
// closed has unwound; it holds one reference on the message.
class evUICUtilMessageBoxShow : public MMU::CTypedEvent<evUICUtilMessageBoxShow, 13030, 0> {
public:
    ZEL_EVENT(evUICUtilMessageBoxShow)
    explicit evUICUtilMessageBoxShow(const UICI::CMsgUICMessageBoxShow* message)
        : mMessage(message)
    {
        if (mMessage != nullptr)
            mMessage->addRef();
    }
    ~evUICUtilMessageBoxShow() override
    {
        if (mMessage != nullptr)
            mMessage->release();
    }
    evUICUtilMessageBoxShow(const evUICUtilMessageBoxShow&) = delete;
    evUICUtilMessageBoxShow& operator=(const evUICUtilMessageBoxShow&) = delete;
    const UICI::CMsgUICMessageBoxShow* getMessage() const { return mMessage; }

private:
    const UICI::CMsgUICMessageBoxShow* mMessage;
};

// The events of the storage-device catalogue's chart. The number of them in
// flight follows the device traffic, so they come from paged pools. Nodes,
// parameters, property sets, readers, writers and tokens are counted
// references held for the event's life.
using TPropertySetPtr = MMU::CRcPtr<SDDI::CPropertySet>;

template <class Derived, OMEventId Id>
class CUICUtilSignal : public MMU::CTypedEvent<Derived, Id, MMU::kPagedEventPool> {
};

template <class Derived, OMEventId Id>
class CUICUtilTokenEvent : public MMU::CTypedEvent<Derived, Id, MMU::kPagedEventPool> {
public:
    explicit CUICUtilTokenEvent(UICI::CUIConfirmationTokenPtr token)
        : mToken(std::move(token))
    {
    }
    UICI::CUIConfirmationTokenPtr mToken;
};

template <class Derived, OMEventId Id>
class CUICUtilNodeEvent : public MMU::CTypedEvent<Derived, Id, MMU::kPagedEventPool> {
public:
    explicit CUICUtilNodeEvent(PCC::CCatalogNodePtr node)
        : mNode(std::move(node))
    {
    }
    PCC::CCatalogNodePtr mNode;
};

template <class Derived, OMEventId Id>
class CUICUtilNameEvent : public MMU::CTypedEvent<Derived, Id, MMU::kPagedEventPool> {
public:
    explicit CUICUtilNameEvent(std::string name)
        : mName(std::move(name))
    {
    }
    std::string mName;
};

#define ZEL_UICUTIL_EVENT(Cls, Base, Id)                                                                               \
    class Cls : public Base<Cls, Id> {                                                                                 \
    public:                                                                                                            \
        ZEL_EVENT(Cls)                                                                                                 \
        using Base<Cls, Id>::Base;                                                                                     \
    };

ZEL_UICUTIL_EVENT(evUICUtilInitialize, CUICUtilTokenEvent, 13001)
ZEL_UICUTIL_EVENT(evUICUtilDeinitialize, CUICUtilTokenEvent, 13002)
ZEL_UICUTIL_EVENT(evUICUtilTerminate, CUICUtilSignal, 13003)
ZEL_UICUTIL_EVENT(evUICUtilDevicePassivated, CUICUtilSignal, 13006)
ZEL_UICUTIL_EVENT(evUICUtilDeviceActivated, CUICUtilSignal, 13007)
ZEL_UICUTIL_EVENT(evUICUtilPCCReceiveFolder, CUICUtilNodeEvent, 13008)
ZEL_UICUTIL_EVENT(evUICUtilSDOpenCatalogEntryReader, CUICUtilNodeEvent, 13009)
ZEL_UICUTIL_EVENT(evUICUtilPCCOpenFolder, CUICUtilNodeEvent, 13011)
ZEL_UICUTIL_EVENT(evUICUtilPCCCatalogChanged, CUICUtilNodeEvent, 13013)
ZEL_UICUTIL_EVENT(evUICUtilSDError, CUICUtilSignal, 13015)
ZEL_UICUTIL_EVENT(evUICUtilPCCReceiveEntry, CUICUtilNodeEvent, 13016)
ZEL_UICUTIL_EVENT(evUICUtilSDOpenCatalogEntryWriter, CUICUtilNodeEvent, 13017)
ZEL_UICUTIL_EVENT(evUICUtilSDDeleteCatalogEntry, CUICUtilNameEvent, 13019)
ZEL_UICUTIL_EVENT(evUICUtilSDSuccess, CUICUtilSignal, 13020)
ZEL_UICUTIL_EVENT(evUICUtilSDReceiveEntryName, CUICUtilNameEvent, 13022)
ZEL_UICUTIL_EVENT(evUICUtilSDMakeUniqueEntryName, CUICUtilSignal, 13023)
ZEL_UICUTIL_EVENT(evUICUtilSDDeleteAllCatalogEntries, CUICUtilSignal, 13025)
ZEL_UICUTIL_EVENT(evUICUtilFinished, CUICUtilSignal, 13026)
ZEL_UICUTIL_EVENT(evUICUtilSDEmptyAllCatalogEntries, CUICUtilSignal, 13027)
ZEL_UICUTIL_EVENT(evUICUtilSDDeleteAllCatalogEntriesRecursively, CUICUtilSignal, 13031)

#undef ZEL_UICUTIL_EVENT

// The device name is the caller's text, not copied.
class evUICUtilSDAcquire : public MMU::CTypedEvent<evUICUtilSDAcquire, 13004, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evUICUtilSDAcquire)
    evUICUtilSDAcquire(const char* deviceName, PARI::CParameterPtr selection, bool notify)
        : mDeviceName(deviceName)
        , mSelection(std::move(selection))
        , mNotify(notify)
    {
    }
    const char* mDeviceName;
    PARI::CParameterPtr mSelection;
    bool mNotify;
};

// Devices belong to the device manager and live as long as it does.
class evUICUtilSDReceiveDevice : public MMU::CTypedEvent<evUICUtilSDReceiveDevice, 13005, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evUICUtilSDReceiveDevice)
    explicit evUICUtilSDReceiveDevice(SDDI::ILogicDevice* device)
        : mDevice(device)
    {
    }
    SDDI::ILogicDevice* mDevice;
};

class evUICUtilSDReceiveReader : public MMU::CTypedEvent<evUICUtilSDReceiveReader, 13010, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evUICUtilSDReceiveReader)
    explicit evUICUtilSDReceiveReader(SDDI::CDeviceCatalogReader* reader)
        : mReader(reader)
    {
    }
    MMU::CRcPtr<SDDI::CDeviceCatalogReader> mReader;
};

class evUICUtilSDReceiveWriter : public MMU::CTypedEvent<evUICUtilSDReceiveWriter, 13018, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evUICUtilSDReceiveWriter)
    explicit evUICUtilSDReceiveWriter(SDDI::CDeviceCatalogWriter* writer)
        : mWriter(writer)
    {
    }
    MMU::CRcPtr<SDDI::CDeviceCatalogWriter> mWriter;
};

class evUICUtilSDCreateCatalogEntry
    : public MMU::CTypedEvent<evUICUtilSDCreateCatalogEntry, 13014, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evUICUtilSDCreateCatalogEntry)
    evUICUtilSDCreateCatalogEntry(std::string name, SDDI::CPropertySet* properties)
        : mName(std::move(name))
        , mProperties(properties)
    {
    }
    std::string mName;
    TPropertySetPtr mProperties;
};

class evUICUtilSDChangeCatalogEntry
    : public MMU::CTypedEvent<evUICUtilSDChangeCatalogEntry, 13021, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evUICUtilSDChangeCatalogEntry)
    evUICUtilSDChangeCatalogEntry(PCC::CCatalogNodePtr entry, SDDI::CPropertySet* properties, bool discardContent)
        : mEntry(std::move(entry))
        , mProperties(properties)
        , mDiscardContent(discardContent)
    {
    }
    PCC::CCatalogNodePtr mEntry;
    TPropertySetPtr mProperties;
    bool mDiscardContent;
};

class evUICUtilSDOverwriteCatalogEntry
    : public MMU::CTypedEvent<evUICUtilSDOverwriteCatalogEntry, 13024, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evUICUtilSDOverwriteCatalogEntry)
    evUICUtilSDOverwriteCatalogEntry(PCC::CCatalogNodePtr entry, SDDI::CPropertySet* properties)
        : mEntry(std::move(entry))
        , mProperties(properties)
    {
    }
    PCC::CCatalogNodePtr mEntry;
    TPropertySetPtr mProperties;
};

} // namespace UICUtil
