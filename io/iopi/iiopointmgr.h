#pragma once

#include "io/iopi/iiopoint.h"

#include <string>

namespace IOPI {

class IAnalogInput;
class IAnalogOutput;
class IDigitalInput;
class IDigitalOutput;
class IStepper;
class IUartDevice;
class IIicDevice;
class IMachinePosition;
class IGraphicScreen;
class ICommunicationChannel;

// The process-wide table of named IO points. Providers register while they
// start, users look their points up during their boot steps; it takes no
// lock and relies on that order. The index and fixed-name accessors are
// kept for older callers and trace that they are deprecated.
class IIOPointMGR {
public:
    virtual ~IIOPointMGR() = default;

    virtual IAnalogInput* getAnalogInput(std::int32_t index) = 0;
    virtual IAnalogOutput* getAnalogOutput(std::int32_t index) = 0;
    virtual IAsyncSerialInputOutput* getAsyncSerialInputOutput(std::int32_t index);
    virtual IDigitalInput* getDigitalInput(std::int32_t index) = 0;
    virtual IDigitalOutput* getDigitalOutput(std::int32_t index) = 0;
    virtual std::string getFirstIOPointName();
    virtual IHardwareTimer* getHardwareTimer(std::int32_t index) = 0;
    virtual IIOPoint* getIOPoint(const std::string& name);
    virtual IIicDevice* getIicDevice() = 0;
    virtual IMachinePosition* getMachinePosition() = 0;
    virtual std::string getNextIOPointName();
    virtual ISpeedMeasuring* getSpeedMeasuring();
    virtual IStepper* getStepper(std::int32_t index) = 0;
    virtual ITouch* getTouch() = 0;
    virtual IUartDevice* getUartDevice(std::int32_t index) = 0;
    virtual IWatchDog* getWatchDog() = 0;
    virtual bool hasIOPoint(const std::string& name) = 0;
    virtual void registerIOPoint(const std::string& name, IIOPoint* point, bool legacy);
    virtual void registerIOPoint(const std::string& name, IIOPoint* point);
    virtual bool unregisterIOPoint(const std::string& name);
    virtual IGraphicScreen* getGraphicScreen() = 0;

    // Stores the registry once; a second call or null is a program error.
    static void setInstance(IIOPointMGR* instance);
    static void registerInstance(IIOPointMGR* instance) { setInstance(instance); }
    static IIOPointMGR* getInstance();
    // Forgets the stored registry when it is this one (its destruction).
    static void clearInstance(IIOPointMGR* instance);
};

// The Error text for a point a component looks up and the machine's
// network does not hold (or holds as another kind), kind as "stepper".
std::string missingPointText(const std::string& kind, const std::string& name);

// Run-time casts: null when the point is of another kind (or null).
IDigitalInput* asDigitalInput(IIOPoint* point);
IDigitalOutput* asDigitalOutput(IIOPoint* point);
IAnalogInput* asAnalogInput(IIOPoint* point);
IAnalogOutput* asAnalogOutput(IIOPoint* point);
IStepper* asStepper(IIOPoint* point);
IUartDevice* asUartDevice(IIOPoint* point);
IIicDevice* asIicDevice(IIOPoint* point);
IMachinePosition* asMachinePosition(IIOPoint* point);
ICommunicationChannel* asCommunicationChannel(IIOPoint* point);
IGraphicScreen* asGraphicScreen(IIOPoint* point);
IAsyncSerialInputOutput* asAsyncSerialInputOutput(IIOPoint* point);
IHardwareTimer* asHardwareTimer(IIOPoint* point);
ITouch* asTouch(IIOPoint* point);
IWatchDog* asWatchDog(IIOPoint* point);
ISpeedMeasuring* asSpeedMeasuring(IIOPoint* point);

} // namespace IOPI
