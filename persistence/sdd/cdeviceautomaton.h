#pragma once

#include "oxf/OMReactive.h"
#include "persistence/sdd/sddevents.h"
#include "persistence/sddi/ilogicdevice.h"

#include <mutex>
#include <string>
#include <vector>

namespace SDD {

// One storage device as clients see it: every request queues to the
// manager's thread and reaches the provider while the device is active; a
// passive device answers logicDeviceError. The name never changes.
//
// Every request gets exactly one answer; names that are not plain names
// inside their folder are refused before the provider sees them.
class CDeviceAutomaton : public OMReactive, public SDDI::ILogicDevice {
public:
    // Starts at once: active when the provider is available.
    CDeviceAutomaton(OMThread* thread, SDDI::ILogicDeviceProvider* provider);
    ~CDeviceAutomaton() override;

    void changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool deleteFile,
        SDDI::ILogicDeviceClientCB* callback) override;
    void changeCatalogFolder(const PCC::CCatalogNodePtr& folder, SDDI::CPropertySet* properties,
        SDDI::ILogicDeviceClientCB* callback) override;
    void createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties, const PCC::CCatalogNodePtr& folder,
        SDDI::ILogicDeviceClientCB* callback) override;
    void createCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void deleteCatalogEntry(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void deleteCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    // On the caller's thread, through a counted reference; -1 while passive.
    float getFreeSpace() override;
    float getFreeUserSpace() override;
    std::string getName() override { return m_name; }
    float getTotalSpace() override;
    float getTotalUserSpace() override;
    void makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void registerObserver(SDDI::ILogicDeviceClientCB* observer) override;
    void unregisterObserver(SDDI::ILogicDeviceClientCB* observer) override;

    // For the registration.
    void activate(SDDI::ILogicDeviceProvider* provider);
    void passivate(SDDI::ILogicDeviceProvider* provider);
    bool isActive() const;
    std::size_t getObserverCount() const { return mObservers.size(); }

private:
    struct Chart;

    void post(OMEvent* event);
    TProviderPtr provider() const;
    void setProvider(SDDI::ILogicDeviceProvider* provider);
    float space(float (SDDI::ILogicDeviceRequest::*query)());
    void forward(OMEvent& ev);
    void fail(OMEvent& ev);
    void changeNode(const PCC::CCatalogNodePtr& node, OMEvent& ev);
    void tellObservers(const PCC::CCatalogNodePtr& folder);
    void updateObserver(SDDI::ILogicDeviceClientCB* observer, bool add);

    const std::string m_name;
    mutable std::mutex mProviderLock;
    TProviderPtr m_provider;
    std::vector<SDDI::ILogicDeviceClientCB*> mObservers;
    OMChartPtr<Chart> mChart;
};

} // namespace SDD
