#include "io/iopi/iiopointmgr.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/ianaloginput.h"
#include "io/iopi/ianalogoutput.h"
#include "io/iopi/icommunicationchannel.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/igraphicscreen.h"
#include "io/iopi/iiicdevice.h"
#include "io/iopi/imachineposition.h"
#include "io/iopi/istepper.h"
#include "io/iopi/iuartdevice.h"

#include <atomic>

namespace IOPI {

namespace {
    std::atomic<IIOPointMGR*> gInstance { nullptr };
    constexpr const char* kSource = "iopi/iiopointmgr";
} // namespace

IAsyncSerialInputOutput* IIOPointMGR::getAsyncSerialInputOutput(std::int32_t) { return nullptr; }

std::string IIOPointMGR::getFirstIOPointName() { return std::string(); }

IIOPoint* IIOPointMGR::getIOPoint(const std::string&)
{
    OSSI::assertFailed(kSource, 212);
    return nullptr;
}

std::string IIOPointMGR::getNextIOPointName() { return std::string(); }

ISpeedMeasuring* IIOPointMGR::getSpeedMeasuring() { return nullptr; }

void IIOPointMGR::registerIOPoint(const std::string&, IIOPoint*, bool) { OSSI::assertFailed(kSource, 255); }

void IIOPointMGR::registerIOPoint(const std::string&, IIOPoint*) { OSSI::assertFailed(kSource, 249); }

bool IIOPointMGR::unregisterIOPoint(const std::string&)
{
    OSSI::assertFailed(kSource, 269);
    return false;
}

void IIOPointMGR::setInstance(IIOPointMGR* instance)
{
    if (instance == nullptr) {
        OSSI::assertFailed(kSource, 261);
        return;
    }
    IIOPointMGR* expected = nullptr;
    if (!gInstance.compare_exchange_strong(expected, instance))
        OSSI::assertFailed(kSource, 262);
}

IIOPointMGR* IIOPointMGR::getInstance() { return gInstance.load(); }

void IIOPointMGR::clearInstance(IIOPointMGR* instance)
{
    IIOPointMGR* expected = instance;
    gInstance.compare_exchange_strong(expected, nullptr);
}

template <typename T> static T* castTo(IIOPoint* point) { return point == nullptr ? nullptr : dynamic_cast<T*>(point); }

IDigitalInput* asDigitalInput(IIOPoint* p) { return castTo<IDigitalInput>(p); }
IDigitalOutput* asDigitalOutput(IIOPoint* p) { return castTo<IDigitalOutput>(p); }
IAnalogInput* asAnalogInput(IIOPoint* p) { return castTo<IAnalogInput>(p); }
IAnalogOutput* asAnalogOutput(IIOPoint* p) { return castTo<IAnalogOutput>(p); }
IStepper* asStepper(IIOPoint* p) { return castTo<IStepper>(p); }
IUartDevice* asUartDevice(IIOPoint* p) { return castTo<IUartDevice>(p); }
IIicDevice* asIicDevice(IIOPoint* p) { return castTo<IIicDevice>(p); }
IMachinePosition* asMachinePosition(IIOPoint* p) { return castTo<IMachinePosition>(p); }
ICommunicationChannel* asCommunicationChannel(IIOPoint* p) { return castTo<ICommunicationChannel>(p); }
IGraphicScreen* asGraphicScreen(IIOPoint* p) { return castTo<IGraphicScreen>(p); }
// No point of these kinds exists.
IAsyncSerialInputOutput* asAsyncSerialInputOutput(IIOPoint*) { return nullptr; }
IHardwareTimer* asHardwareTimer(IIOPoint*) { return nullptr; }
ITouch* asTouch(IIOPoint*) { return nullptr; }
IWatchDog* asWatchDog(IIOPoint*) { return nullptr; }
ISpeedMeasuring* asSpeedMeasuring(IIOPoint*) { return nullptr; }

std::string missingPointText(const std::string& kind, const std::string& name)
{
    // The simulator's points are the emulated machine's network in the data
    // folder, which a user may edit.
    return "the machine's network \"PFE/ExpressionNamespace1.xml\" has no " + kind + " \"" + name + "\"";
}

} // namespace IOPI
