#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <string>

namespace EBYI {

// The manager of the embroidery side, thread owner "EBY". Calibration and
// the steps after it end at once unless the manager says otherwise.
class IEmbroideryMGR : public SYMI::ISubSystemMGR {
public:
    std::string getName() const override { return "EBY"; }
    void doCalibrate(SYMI::CConfirmationTokenPtr) override {}
    void doPostCalibrate(SYMI::CConfirmationTokenPtr) override {}
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr) override {}
    void doEnterAnyRunMode(SYMI::ERunModes, SYMI::ESYMISubModes, SYMI::CConfirmationTokenPtr) override {}

    // Stores the manager once and registers it as a subsystem; a second
    // one or null is a program error.
    static void setInstance(IEmbroideryMGR* instance);
    // The manager, or null; handing it out resolves a relation to it.
    static IEmbroideryMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IEmbroideryMGR* instance);
};

} // namespace EBYI
