#pragma once

#include "parameters/pari/cparameter.h"
#include "persistence/pcc/icatalogvisitor.h"

#include <string>
#include <vector>

namespace PARI {
class IParameterSet;
}

namespace UIF {
class CUIFModel;
class CUIFPresentationModel;
}

namespace SDDI {
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
class ILogicDevice;
} // namespace SDDI

namespace UICUtil {

// What the storage-device catalogue offers its device callbacks, node
// models and screen models. The callback entries only post events to the
// catalogue's chart, so they may be called on the device manager's thread,
// and so may the device and the wanted name; the other queries are asked on
// the UI thread.
class ISDCatalogEntries {
public:
    virtual void catalogueChanged(const PCC::CCatalogNodePtr& folder) = 0;
    virtual void reportError() = 0;
    virtual void receiveEntry(const PCC::CCatalogNodePtr& entry) = 0;
    virtual void receiveEntryName(const std::string& name) = 0;
    virtual void receiveFolder(const PCC::CCatalogNodePtr& folder) = 0;
    virtual void receiveReader(SDDI::CDeviceCatalogReader* reader) = 0;
    virtual void receiveWriter(SDDI::CDeviceCatalogWriter* writer) = 0;
    virtual void reportSuccess() = 0;
    // Ignores a null device.
    virtual void receiveDevice(SDDI::ILogicDevice* device) = 0;
    virtual void deviceActivated() = 0;
    virtual void devicePassivated() = 0;

    // The device shown, or none; the device name asked for.
    virtual SDDI::ILogicDevice* getCurrentDevice() = 0;
    virtual std::string getWantedDeviceName() = 0;
    // The device name text the catalogue was asked for, as it was given.
    virtual const char* getDeviceNameText() = 0;
    virtual bool isCatalogEnabled() = 0;
    virtual PCC::CCatalogNodePtr getCurrentFolder() = 0;
    // Posts the opening of the folder to the chart.
    virtual void openFolder(const PCC::CCatalogNodePtr& folder) = 0;
    // Notifies on every change of the listed nodes.
    virtual UIF::CUIFModel* getListModel() = 0;
    // The nodes of the list as shown, placeholders included.
    virtual const std::vector<PCC::CCatalogNodePtr>& getListedNodes() = 0;
    // The item model of the selected list index; one without a node when
    // nothing is selected.
    virtual UIF::CUIFPresentationModel* getSelectedItemModel() = 0;
    // The entry has every property of the filter with a matching value.
    virtual bool passesFilter(const PCC::CCatalogNodePtr& entry, PARI::IParameterSet& filter) = 0;
    // The client's preview of an entry without stored thumbnail; none.
    virtual PARI::CParameterPtr getPreviewThumbnail(const PCC::CCatalogNodePtr& /*entry*/)
    {
        return PARI::CParameterPtr();
    }

protected:
    // Not deleted through the interface.
    ~ISDCatalogEntries() = default;
};

} // namespace UICUtil
