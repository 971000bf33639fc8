#pragma once

#include <cstdint>

class OMThread;

namespace USCI {

class IUpperShaftControl;

// The control types a caller asks for.
enum EControlType : std::int32_t {
    eControlSewing = 0,
    eControlEmbroidery = 1,
    eControlStitchRegulator = 2,
    eControlPaintWork = 3,
    eControlFreeHandStitchRegulator = 5,
};

// Creates the one upper-shaft control for the thread (context) that will
// use it, and destroys it again. Callable from any thread.
class IUpperShaftControlMGR {
public:
    virtual ~IUpperShaftControlMGR() = default;

    // Null while a control exists or for a type without control.
    virtual IUpperShaftControl* createControl(std::int32_t type, OMThread* context) = 0;
    // The control when it was created for context.
    virtual IUpperShaftControl* getControl(OMThread* context) = 0;
    // Reserved: an internal error.
    virtual IUpperShaftControl* getControl(std::int32_t type, OMThread* context, bool create) = 0;
    // False for another context; without a control it clears the context.
    virtual bool releaseControl(OMThread* context) = 0;

    // Asserts a null manager and a second one.
    static void registerInstance(IUpperShaftControlMGR* manager);
    static IUpperShaftControlMGR* getInstance();
    // For tests and the process end: forgets the manager.
    static void unregisterInstance(IUpperShaftControlMGR* manager);
};

} // namespace USCI
