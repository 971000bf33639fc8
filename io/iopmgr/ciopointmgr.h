#pragma once

#include "io/iopi/iiopointmgr.h"

#include <map>
#include <memory>
#include <string>

namespace IOPMgr {

// The registry of named IO points. It owns its entries, never the points.
class CIOPointMGR : public IOPI::IIOPointMGR {
public:
    CIOPointMGR();
    ~CIOPointMGR() override;
    CIOPointMGR(const CIOPointMGR&) = delete;
    CIOPointMGR& operator=(const CIOPointMGR&) = delete;

    IOPI::IAnalogInput* getAnalogInput(std::int32_t index) override;
    IOPI::IAnalogOutput* getAnalogOutput(std::int32_t index) override;
    IOPI::IAsyncSerialInputOutput* getAsyncSerialInputOutput(std::int32_t index) override;
    IOPI::IDigitalInput* getDigitalInput(std::int32_t index) override;
    IOPI::IDigitalOutput* getDigitalOutput(std::int32_t index) override;
    std::string getFirstIOPointName() override;
    IOPI::IHardwareTimer* getHardwareTimer(std::int32_t index) override;
    IOPI::IIOPoint* getIOPoint(const std::string& name) override;
    IOPI::IIicDevice* getIicDevice() override;
    IOPI::IMachinePosition* getMachinePosition() override;
    std::string getNextIOPointName() override;
    IOPI::ISpeedMeasuring* getSpeedMeasuring() override;
    IOPI::IStepper* getStepper(std::int32_t index) override;
    IOPI::ITouch* getTouch() override;
    IOPI::IUartDevice* getUartDevice(std::int32_t index) override;
    IOPI::IWatchDog* getWatchDog() override;
    bool hasIOPoint(const std::string& name) override;
    void registerIOPoint(const std::string& name, IOPI::IIOPoint* point, bool legacy) override;
    void registerIOPoint(const std::string& name, IOPI::IIOPoint* point) override;
    bool unregisterIOPoint(const std::string& name) override;
    IOPI::IGraphicScreen* getGraphicScreen() override;

private:
    struct SEntry {
        bool legacy = false;
        std::string name;
        bool requested = false;
        IOPI::IIOPoint* point = nullptr;
    };
    using EntryMap = std::map<std::string, std::unique_ptr<SEntry>>;

    // Looks up the indexed name; an index outside the table is a program
    // error and answers null.
    const char* indexedName(const char* const* table, std::int32_t count, std::int32_t index, std::int32_t line);
    void traceDeprecated(const char* method, const char* pointName);

    EntryMap mEntries;
    EntryMap::iterator mCursor;
};

} // namespace IOPMgr
