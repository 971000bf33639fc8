#include "io/iopmgr/ciopointmgr.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/ianaloginput.h"
#include "io/iopi/ianalogoutput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/igraphicscreen.h"
#include "io/iopi/iiicdevice.h"
#include "io/iopi/imachineposition.h"
#include "io/iopi/istepper.h"
#include "io/iopi/iuartdevice.h"
#include "trace/tcsi/ctracearea.h"

#include <iterator>

namespace IOPMgr {

namespace {

    // Source named by the registry's assertion reports.
    constexpr const char* kSource = "iopmgr/ciopointmgr";
    constexpr std::int32_t kTraceError = TCSI::eTraceError;
    constexpr std::int32_t kTraceWarning = TCSI::eTraceWarning;

    // The registry's trace area: the one registered under the module's name,
    // else a module-local one.
    TCSI::CTraceArea& traceArea()
    {
        static TCSI::CTraceArea* area = [] {
            if (TCSI::CTraceArea* registered = TCSI::findTraceArea("IOPMgr"))
                return registered;
            static TCSI::CTraceArea own("IOPMgr", TCSI::eTraceWarning);
            return &own;
        }();
        return *area;
    }

    void traceText(std::int32_t type, const std::string& text) { traceArea().traceText(type, text); }

    constexpr const char* kAnalogInputs[] = {
        "aiFootControl",
        "aiSsuSlider",
        "aiMainMotorSpeed",
        "aiMainMotorCurrent",
        "aiTemperature",
        "eAI_PresserFootPressureSensor",
        "aiTouchX",
        "aiTouchY",
    };
    constexpr const char* kAnalogOutputs[] = {
        "eAO_MainMotorSpeed",
        "aoBobbinWinder",
        "eAO_BacklightBrightness",
        "eAO_DisplayContrast",
        "eAO_LengthMeasurementSystemChannelA",
        "eAO_LengthMeasurementSystemChannelB",
    };
    constexpr const char* kDigitalInputs[] = {
        "eDI_AbsoluteMaschinePosition",
        "eDI_MaschinePositionABSignals",
        "eDI_SecurityCircuit",
        "eDI_PresserFootLowering",
        "eDI_FeedDogLowering",
        "eDI_FootControlSensorConnected",
        "eDI_UpperThreadObserver",
        "eDI_ManualIncrementEncoderStitchWidth",
        "eDI_ManualIncrementEncoderStitchLength",
        "eDI_StartStopBotton",
        "eDI_BobbinWinderSwitch",
        "eDI_KeyInput",
        "eDI_TouchPressed",
        "eDI_LengthMeasurementSystem",
        "eDI_PcCardDetect",
        "eDI_LengthMeasurementSignalAB",
        "eDI_NeedleThreaderSensor",
        "eDI_SCMotorStopCtrl",
        "eDI_SCFootControlActive",
        "eDI_SCKeySenseActive",
        "eDI_OM3Detect",
        "eDI_MainDriveSpeed",
        "eDI_MainDriveDirection",
        "eDI_PowerDownDetection",
        "eDI_DriveSpeedTimeout",
        "eDI_LowerThreadObserverCounter",
        "eDI_LowerThreadObserverSignal",
        "eDI_KeyInput2",
        "eDI_PresserFootPositionEncoder",
        "eDI_PresserFoot10_5mm",
        "eDI_CalibrationPosTTS",
        "eDI_ThreadTakingSignal",
        "eDI_CalibrationPosCNS",
        "eDI_HookSwingPosition",
        "eDI_BobbinCaseSwivel",
        "eDI_UpperThreadObserverCounter",
        "eDI_UpperThreadObserverCounterMin",
        "eDI_UpperThreadObserverCounterMax",
        "eDI_PresserFootPositionCounter",
        "eDI_LowerSwivelSensor",
    };
    constexpr const char* kDigitalOutputs[] = {
        "eDO_FfyStepper",
        "eDO_NpxStepper",
        "eDO_TTAStepper",
        "eDO_FlipFlop",
        "eDO_Brake",
        "eDO_LcdOn",
        "eDO_TouchControls",
        "eDO_SewingLightOn",
        "eDO_BeeperOn",
        "eDO_SCFlipFlop",
        "eDO_SCMonoFlop",
        "eDO_NpxCurrent",
        "eDO_MainMachineDirection",
        "eDO_UpperThreadClamp",
        "eDO_TestPoint9",
        "eDO_TestPoint14",
        "eDO_TestPoint15",
        "eDO_NbcPower",
        "eDO_NbcDirection",
        "eDO_NbcCurrent",
        "eDO_LengthMeasurementFilter",
        "eDO_USBSlaveDetect",
        "eDO_RotaryHookSelect",
        "eDO_SecurityCircuitActivate",
        "eDO_UpperThreadObserverEncoderReset",
        "eDO_EFControlEnable",
        "eDO_EFControlREPosition",
        "eDO_EFControlFEPosition",
    };
    constexpr const char* kHardwareTimers[] = { "eHT_FfyStepper", "eHT_NpxStepper" };
    constexpr const char* kSteppers[] = {
        "eST_FabricFeedY",
        "eST_NeedlePositionX",
        "eST_ThreadTension",
        "eST_PresserFoot",
        "eST_Console",
        "eST_FabricFeedX",
    };
    // Only the first three stepper names are served; the rest of the table is
    // never reached.
    constexpr std::int32_t kServedSteppers = 3;
    constexpr const char* kUartDevices[]
        = { "eUART_Embroidery", "eUART_StitchRegulator", "eUART_Monitor", "eUART_HID" };

    template <std::size_t N> constexpr std::int32_t countOf(const char* const (&)[N])
    {
        return static_cast<std::int32_t>(N);
    }

} // namespace

CIOPointMGR::CIOPointMGR()
    : mCursor(mEntries.end())
{
}

CIOPointMGR::~CIOPointMGR() { IOPI::IIOPointMGR::clearInstance(this); }

IOPI::IIOPoint* CIOPointMGR::getIOPoint(const std::string& name)
{
    auto it = mEntries.find(name);
    if (it == mEntries.end()) {
        traceText(kTraceWarning, "Unregistred IO-Point '" + name + "' requested!");
        return nullptr;
    }
    SEntry& entry = *it->second;
    if (entry.legacy)
        traceText(kTraceError, "Use of Legacy IO-Point '" + name + "'");
    entry.requested = true;
    return entry.point;
}

bool CIOPointMGR::hasIOPoint(const std::string& name) { return mEntries.find(name) != mEntries.end(); }

void CIOPointMGR::registerIOPoint(const std::string& name, IOPI::IIOPoint* point, bool legacy)
{
    auto entry = std::make_unique<SEntry>();
    entry->legacy = legacy;
    entry->name = name;
    entry->point = point;
    const bool inserted = mEntries.emplace(name, std::move(entry)).second;
    // The first registration stays.
    if (!inserted)
        OSSI::assertFailed(kSource, 286);
}

void CIOPointMGR::registerIOPoint(const std::string& name, IOPI::IIOPoint* point)
{
    registerIOPoint(name, point, false);
}

bool CIOPointMGR::unregisterIOPoint(const std::string& name)
{
    auto it = mEntries.find(name);
    if (it == mEntries.end())
        return false;
    if (mCursor == it)
        mCursor = std::next(it);
    mEntries.erase(it);
    return true;
}

std::string CIOPointMGR::getFirstIOPointName()
{
    mCursor = mEntries.begin();
    return getNextIOPointName();
}

std::string CIOPointMGR::getNextIOPointName()
{
    while (mCursor != mEntries.end()) {
        const SEntry& entry = *mCursor->second;
        ++mCursor;
        if (!entry.legacy)
            return entry.name;
    }
    return std::string();
}

const char* CIOPointMGR::indexedName(const char* const* table, std::int32_t count, std::int32_t index, std::int32_t line)
{
    if (index < 0 || index >= count) {
        OSSI::assertFailed(kSource, line);
        return nullptr;
    }
    return table[index];
}

void CIOPointMGR::traceDeprecated(const char* method, const char* pointName)
{
    traceText(kTraceError, std::string("Deprecated Method ") + method + ": " + pointName);
}

IOPI::IAnalogInput* CIOPointMGR::getAnalogInput(std::int32_t index)
{
    const char* name = indexedName(kAnalogInputs, countOf(kAnalogInputs), index, 75);
    if (name == nullptr)
        return nullptr;
    traceDeprecated("getAnalogInput", name);
    return IOPI::asAnalogInput(getIOPoint(name));
}

IOPI::IAnalogOutput* CIOPointMGR::getAnalogOutput(std::int32_t index)
{
    const char* name = indexedName(kAnalogOutputs, countOf(kAnalogOutputs), index, 85);
    if (name == nullptr)
        return nullptr;
    traceDeprecated("getAnalogOutput", name);
    return IOPI::asAnalogOutput(getIOPoint(name));
}

IOPI::IAsyncSerialInputOutput* CIOPointMGR::getAsyncSerialInputOutput(std::int32_t index)
{
    // "eASIO_Monitor", "eASIO_EmbroideryModule": no point of this kind exists.
    if (index < 0 || index >= 2)
        OSSI::assertFailed(kSource, 95);
    return nullptr;
}

IOPI::IDigitalInput* CIOPointMGR::getDigitalInput(std::int32_t index)
{
    const char* name = indexedName(kDigitalInputs, countOf(kDigitalInputs), index, 104);
    if (name == nullptr)
        return nullptr;
    traceDeprecated("getDigitalInput", name);
    return IOPI::asDigitalInput(getIOPoint(name));
}

IOPI::IDigitalOutput* CIOPointMGR::getDigitalOutput(std::int32_t index)
{
    const char* name = indexedName(kDigitalOutputs, countOf(kDigitalOutputs), index, 114);
    if (name == nullptr)
        return nullptr;
    traceDeprecated("getDigitalOutput", name);
    return IOPI::asDigitalOutput(getIOPoint(name));
}

IOPI::IHardwareTimer* CIOPointMGR::getHardwareTimer(std::int32_t index)
{
    const char* name = indexedName(kHardwareTimers, countOf(kHardwareTimers), index, 140);
    if (name == nullptr)
        return nullptr;
    traceDeprecated("getHardwareTimer", name);
    return IOPI::asHardwareTimer(getIOPoint(name));
}

IOPI::IStepper* CIOPointMGR::getStepper(std::int32_t index)
{
    const char* name = indexedName(kSteppers, kServedSteppers, index, 218);
    if (name == nullptr)
        return nullptr;
    traceDeprecated("getStepper", name);
    return IOPI::asStepper(getIOPoint(name));
}

IOPI::IUartDevice* CIOPointMGR::getUartDevice(std::int32_t index)
{
    const char* name = indexedName(kUartDevices, countOf(kUartDevices), index, 237);
    if (name == nullptr)
        return nullptr;
    traceDeprecated("getUartDevice", name);
    return IOPI::asUartDevice(getIOPoint(name));
}

IOPI::ITouch* CIOPointMGR::getTouch()
{
    traceDeprecated("getTouch", "IO_Touch");
    return IOPI::asTouch(getIOPoint("IO_Touch"));
}

IOPI::IGraphicScreen* CIOPointMGR::getGraphicScreen()
{
    traceDeprecated("getGraphicScreen", "IO_GraphicScreen");
    return IOPI::asGraphicScreen(getIOPoint("IO_GraphicScreen"));
}

IOPI::IIicDevice* CIOPointMGR::getIicDevice()
{
    IOPI::IIicDevice* device = IOPI::asIicDevice(getIOPoint("IO_IicDevice"));
    traceDeprecated("getIicDevice", "IO_IicDevice");
    return device;
}

IOPI::IMachinePosition* CIOPointMGR::getMachinePosition()
{
    IOPI::IMachinePosition* position = IOPI::asMachinePosition(getIOPoint("IO_MachinePosition"));
    traceDeprecated("getMachinePosition", "IO_MachinePosition");
    return position;
}

IOPI::ISpeedMeasuring* CIOPointMGR::getSpeedMeasuring()
{
    IOPI::ISpeedMeasuring* speed = IOPI::asSpeedMeasuring(getIOPoint("IO_SpeedMeasuring"));
    traceDeprecated("getSpeedMeasuring", "IO_SpeedMeasuring");
    return speed;
}

IOPI::IWatchDog* CIOPointMGR::getWatchDog()
{
    IOPI::IWatchDog* watchDog = IOPI::asWatchDog(getIOPoint("IO_WatchDog"));
    traceDeprecated("getWatchDog", "IO_WatchDog");
    return watchDog;
}

} // namespace IOPMgr
