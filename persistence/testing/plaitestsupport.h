#pragma once

// For tests only: a persistence manager that keeps objects as XML text by
// class name and loads an object by reading that text into it.

#include "persistence/plai/ipersistencemgr.h"
#include "persistence/plai/ireceivedatacb.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/seri/icomplextype.h"

#include <map>
#include <string>
#include <vector>

namespace PLAI::test {

class CFakePersistence : public IPersistenceMGR {
public:
    CFakePersistence() { setInstance(this); }
    ~CFakePersistence() override { clearInstance(this); }

    std::string getName() const override { return "PLA"; }
    int getDefaultPriority() const override { return 20; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

    void deleteObject(const char*, std::uint16_t, IReceiveDataCB*) override {}
    bool getObjIdsOfClass(const char*, std::vector<std::uint16_t>&) override { return false; }
    IStorageHandler* getStorageHandler() override { return nullptr; }
    bool hasClass(const char* className) override { return stored.count(className) != 0; }
    // False when nothing is stored under the name or the text does not read.
    bool loadObject(SERI::IComplexType& object, const char* className) override
    {
        loads.emplace_back(className);
        auto found = stored.find(className);
        if (found == stored.end())
            return false;
        SERI::CStringBufferReader reader(found->second.c_str(), static_cast<std::int32_t>(found->second.size()));
        SERI::CXML2ObjStreamer streamer(&reader);
        streamer.streamObject(object);
        return streamer.getState() == SERI::IStreamer::eGood;
    }
    bool loadObject(SERI::IComplexType& object) override { return loadObject(object, object.getClassName()); }
    void selectObject(const char*, std::uint16_t, SERI::IComplexTypeFactory*, IReceiveDataCB*) override {}
    // Kept by class name; told done at once.
    void storeObject(SERI::IComplexType& object, IReceiveDataCB* callback) override
    {
        stores.emplace_back(object.getClassName());
        if (callback != nullptr)
            callback->signalStatus(kStatusSuccess);
    }

    // Class name -> the object in the XML form.
    std::map<std::string, std::string> stored;
    // The class names asked for, in order.
    std::vector<std::string> loads;
    // The class names stored, in order.
    std::vector<std::string> stores;
};

} // namespace PLAI::test
