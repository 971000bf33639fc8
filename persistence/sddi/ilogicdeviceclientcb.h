#pragma once

#include "persistence/pcc/icatalogvisitor.h"

#include <string>

namespace SDDI {

class CDeviceCatalogReader;
class CDeviceCatalogWriter;

// The answers of a device request (exactly one per request, from
// logicDeviceError to logicDeviceSuccess) and the catalogue changes an
// observer is told of; called on the device manager's thread. What a
// handler is given lives for the call: it takes its own reference to keep
// it.
class ILogicDeviceClientCB {
public:
    virtual ~ILogicDeviceClientCB() = default;
    virtual void logicDeviceCatalogChanged(const PCC::CCatalogNodePtr& /*folder*/) {}
    virtual void logicDeviceError() {}
    virtual void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& /*entry*/) {}
    virtual void logicDeviceReceiveEntryName(const std::string& /*name*/) {}
    virtual void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& /*folder*/) {}
    virtual void logicDeviceReceiveReader(CDeviceCatalogReader* /*reader*/) {}
    virtual void logicDeviceReceiveWriter(CDeviceCatalogWriter* /*writer*/) {}
    virtual void logicDeviceSuccess() {}
};

} // namespace SDDI
