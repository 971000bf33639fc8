#pragma once

#include "frame/symi/erunmodes.h"
#include "oxf/OMEvent.h"

namespace SYMI {
class ISubSystemMGR;
class IChangeRunModeCB;
} // namespace SYMI

namespace SYM {

// The events of the system manager and of the subsystem runners.

struct evSYMDone : OMEvent {
    static constexpr OMEventId kId = 2601;
    evSYMDone() : OMEvent(kId) {}
};

struct evSYMFatalError : OMEvent {
    static constexpr OMEventId kId = 2602;
    evSYMFatalError() : OMEvent(kId) {}
};

struct evSYMRegisterSubSystem : OMEvent {
    static constexpr OMEventId kId = 2603;
    explicit evSYMRegisterSubSystem(SYMI::ISubSystemMGR* aManager)
        : OMEvent(kId), manager(aManager) {}
    SYMI::ISubSystemMGR* manager;
};

struct evSYMResolveRelation : OMEvent {
    static constexpr OMEventId kId = 2604;
    explicit evSYMResolveRelation(SYMI::ISubSystemMGR* aManager)
        : OMEvent(kId), manager(aManager) {}
    SYMI::ISubSystemMGR* manager;
};

struct evSYMChangeRunMode : OMEvent {
    static constexpr OMEventId kId = 2605;
    evSYMChangeRunMode(SYMI::ERunModes aRunMode, SYMI::ESYMISubModes aSubMode,
                       SYMI::IChangeRunModeCB* aCallback)
        : OMEvent(kId), runMode(aRunMode), subMode(aSubMode), callback(aCallback) {}
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
    SYMI::IChangeRunModeCB* callback;
};

struct evSYMTerminate : OMEvent {
    static constexpr OMEventId kId = 2606;
    evSYMTerminate() : OMEvent(kId) {}
};

struct evSYMEnterRunMode : OMEvent {
    static constexpr OMEventId kId = 2607;
    evSYMEnterRunMode(SYMI::ERunModes aRunMode, SYMI::ESYMISubModes aSubMode)
        : OMEvent(kId), runMode(aRunMode), subMode(aSubMode) {}
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
};

struct evSYMNextStep : OMEvent {
    static constexpr OMEventId kId = 2608;
    evSYMNextStep() : OMEvent(kId) {}
};

struct evSYMRegisterModeMaster : OMEvent {
    static constexpr OMEventId kId = 2609;
    explicit evSYMRegisterModeMaster(SYMI::IChangeRunModeCB* aCallback)
        : OMEvent(kId), callback(aCallback) {}
    SYMI::IChangeRunModeCB* callback;
};

struct evSYMSubSystemsRegistered : OMEvent {
    static constexpr OMEventId kId = 2610;
    evSYMSubSystemsRegistered() : OMEvent(kId) {}
};

struct evSYMPrepareModeChange : OMEvent {
    static constexpr OMEventId kId = 2611;
    evSYMPrepareModeChange(SYMI::ERunModes aRunMode, SYMI::ESYMISubModes aSubMode)
        : OMEvent(kId), runMode(aRunMode), subMode(aSubMode) {}
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
};

struct evSYMSystemCalibrated : OMEvent {
    static constexpr OMEventId kId = 2612;
    evSYMSystemCalibrated() : OMEvent(kId) {}
};

struct evSYMSystemInitialized : OMEvent {
    static constexpr OMEventId kId = 2613;
    evSYMSystemInitialized() : OMEvent(kId) {}
};

} // namespace SYM
