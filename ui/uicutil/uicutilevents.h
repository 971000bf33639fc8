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

// An event that carries one value.
template <class Derived, OMEventId Id, class T>
class CUICUtilValueEvent : public MMU::CTypedEvent<Derived, Id, MMU::kPagedEventPool> {
public:
    explicit CUICUtilValueEvent(T value)
        : mValue(std::move(value))
    {
    }
    T mValue;
};

#define ZEL_UICUTIL_SIGNAL(Cls, Id)                                                                                    \
    class Cls : public CUICUtilSignal<Cls, Id> {                                                                       \
    public:                                                                                                            \
        ZEL_EVENT(Cls)                                                                                                 \
    };

#define ZEL_UICUTIL_VALUE_EVENT(Cls, Id, T)                                                                            \
    class Cls : public CUICUtilValueEvent<Cls, Id, T> {                                                                \
    public:                                                                                                            \
        ZEL_EVENT(Cls)                                                                                                 \
        using CUICUtilValueEvent::CUICUtilValueEvent;                                                                  \
    };

ZEL_UICUTIL_VALUE_EVENT(evUICUtilInitialize, 13001, UICI::CUIConfirmationTokenPtr)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilDeinitialize, 13002, UICI::CUIConfirmationTokenPtr)
ZEL_UICUTIL_SIGNAL(evUICUtilTerminate, 13003)
// Devices belong to the device manager and live as long as it does.
ZEL_UICUTIL_VALUE_EVENT(evUICUtilSDReceiveDevice, 13005, SDDI::ILogicDevice*)
ZEL_UICUTIL_SIGNAL(evUICUtilDevicePassivated, 13006)
ZEL_UICUTIL_SIGNAL(evUICUtilDeviceActivated, 13007)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilPCCReceiveFolder, 13008, PCC::CCatalogNodePtr)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilSDOpenCatalogEntryReader, 13009, PCC::CCatalogNodePtr)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilSDReceiveReader, 13010, MMU::CRcPtr<SDDI::CDeviceCatalogReader>)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilPCCOpenFolder, 13011, PCC::CCatalogNodePtr)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilPCCCatalogChanged, 13013, PCC::CCatalogNodePtr)
ZEL_UICUTIL_SIGNAL(evUICUtilSDError, 13015)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilPCCReceiveEntry, 13016, PCC::CCatalogNodePtr)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilSDOpenCatalogEntryWriter, 13017, PCC::CCatalogNodePtr)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilSDReceiveWriter, 13018, MMU::CRcPtr<SDDI::CDeviceCatalogWriter>)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilSDDeleteCatalogEntry, 13019, std::string)
ZEL_UICUTIL_SIGNAL(evUICUtilSDSuccess, 13020)
ZEL_UICUTIL_VALUE_EVENT(evUICUtilSDReceiveEntryName, 13022, std::string)
ZEL_UICUTIL_SIGNAL(evUICUtilSDMakeUniqueEntryName, 13023)
ZEL_UICUTIL_SIGNAL(evUICUtilSDDeleteAllCatalogEntries, 13025)
ZEL_UICUTIL_SIGNAL(evUICUtilFinished, 13026)
ZEL_UICUTIL_SIGNAL(evUICUtilSDEmptyAllCatalogEntries, 13027)
// The sound test of the audio output, to itself.
ZEL_UICUTIL_SIGNAL(evUICUtilTestSoundOn, 13028)
ZEL_UICUTIL_SIGNAL(evUICUtilTestSoundOff, 13029)
ZEL_UICUTIL_SIGNAL(evUICUtilSDDeleteAllCatalogEntriesRecursively, 13031)

#undef ZEL_UICUTIL_VALUE_EVENT
#undef ZEL_UICUTIL_SIGNAL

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

// A knob turn in ticks for the knob service's chart; few in flight, since
// the service drops turns while 10 of them are.
class evUICUtilMIEValueChanged : public MMU::CTypedEvent<evUICUtilMIEValueChanged, 13012, 30> {
public:
    ZEL_EVENT(evUICUtilMIEValueChanged)
    explicit evUICUtilMIEValueChanged(std::int32_t delta)
        : mDelta(delta)
    {
    }
    std::int32_t mDelta;
};

} // namespace UICUtil
