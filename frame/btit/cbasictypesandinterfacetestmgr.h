#pragma once

#include <memory>
#include <string>

#include "frame/symi/isubsystemmgr.h"

namespace SERI {
class IComplexType;
}

namespace BTIT {

class CBasicTypesandInterfaceTest;
class CFixedpointTest;

// The basic-types test subsystem: runs the snowflake performance test on
// its own thread and loads its stored fixed-point object in the read
// configuration step.
class CBasicTypesandInterfaceTestMGR : public SYMI::ISubSystemMGR {
public:
    // How a stored object is loaded by class name and object id: the
    // persistence manager's load. True when it was loaded.
    using TObjectLoader = bool (*)(SERI::IComplexType& object);

    CBasicTypesandInterfaceTestMGR();
    ~CBasicTypesandInterfaceTestMGR() override;

    // The singleton: a second manager or none is a fatal assertion;
    // registers the manager with the system manager.
    static void setInstance(CBasicTypesandInterfaceTestMGR* manager);
    static CBasicTypesandInterfaceTestMGR* getInstance();

    // Set by the start-up routine once persistence exists.
    static void setObjectLoader(TObjectLoader loader);

    std::string getName() const override { return "BTIT"; }
    int getDefaultPriority() const override { return 20; }

    // Builds the performance test (its receiver lives on this thread) and
    // the stored object.
    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    // The result of loading the stored object; false without a loader.
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CFixedpointTest* getFixedpointTest() const { return mFixedpointTest.get(); }
    CBasicTypesandInterfaceTest* getTestObject() const { return mTestObject.get(); }

private:
    std::unique_ptr<CFixedpointTest> mFixedpointTest;
    std::unique_ptr<CBasicTypesandInterfaceTest> mTestObject;
};

} // namespace BTIT
