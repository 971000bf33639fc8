/*
 * Declares the manager that owns the observer and its parameter set and hands the observer out, as
 * an interface through getLowerThreadObserver() and as the concrete type through getObserver().
 * Both getters give null until doCreateSubSystem() and again after doTerminate(), so callers must
 * check first.
 */
#pragma once

#include "thread/ltoi/ilowerthreadobservermgr.h"

#include <memory>
#include <string>

namespace PARI {
class CPublicParamSetPacker;
}

namespace LTONG1 {

class CLowerThreadObserver;

// The lower-thread observer's manager ("LTO", 15): the observer with its
// thread-break detection and the public parameter set "LTO".
class CLowerThreadObserverMGR : public LTOI::ILowerThreadObserverMGR {
public:
    static constexpr const char* kName = "LTO";
    static constexpr int kOwnerId = 15;

    // Defined in the .cpp, where the two forward-declared classes are complete; unique_ptr cannot
    // destroy an incomplete type.
    CLowerThreadObserverMGR();
    ~CLowerThreadObserverMGR() override;

    std::string getName() const override { return kName; }
    // The owner number doubles as the default priority, so changing it also moves the priority.
    int getDefaultPriority() const override { return kOwnerId; }
    bool getDefaultShareable() const override { return true; }
    LTOI::ILowerThreadObserver* getLowerThreadObserver() override;

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPostCalibrate(SYMI::CConfirmationTokenPtr token) override;
    // Every run-mode hook ends here with its run mode.
    void doEnterAnyRunMode(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doStart() override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CLowerThreadObserver* getObserver() const { return mObserver.get(); }

private:
    std::unique_ptr<CLowerThreadObserver> mObserver;
    std::unique_ptr<PARI::CPublicParamSetPacker> mParameters;
};

} // namespace LTONG1
