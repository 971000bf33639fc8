#include "io/iopi/iopiregistration.h"

#include "io/iopi/ccmdiopinputoutput.h"
#include "io/iopi/ccmdiopinputtovariablepermanently.h"
#include "io/iopi/ccmdiopsteppermove.h"
#include "io/iopi/ccmdioptestuart.h"
#include "io/iopi/ccmdiopuartreadandanalysethreadtension.h"
#include "io/iopi/ccmdiopuartdeviceopen.h"
#include "io/iopi/cmsgiopbobbinrecognition.h"
#include "io/iopi/cmsgiopsteppertiming.h"
#include "io/iopi/cstepperrampstrategyaslateaspossible.h"
#include "io/iopi/cstepperrampstrategybestspeed.h"
#include "io/iopi/cstepperrampstrategycalculatedramp.h"
#include "io/iopi/cstepperrampstrategydelay.h"
#include "io/iopi/cstepperrampstrategydynamic.h"
#include "io/iopi/cstepperrampstrategydynamicsymetric.h"
#include "io/iopi/cstepperrampstrategyenablestallguard.h"
#include "io/iopi/cstepperrampstrategyproxy.h"
#include "io/iopi/cstepperrampstrategyrepeatableramp.h"
#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/iopi/cstepperrampstrategyscale.h"
#include "io/iopi/cstepperrampstrategysetcalculatedcurrenttable.h"
#include "io/iopi/cstepperrampstrategysetcurrenttable.h"
#include "io/iopi/cstepperrampstrategysetcurrenttableom2.h"
#include "io/iopi/cstepperrampstrategysetpatterntablevyra.h"
#include "io/iopi/cstepperrampstrategysimpleramp.h"
#include "io/iopi/cstepperrampstrategysimplerampinverteddirection.h"
#include "io/iopi/cstepperrampstrategysteprange.h"
#include "io/iopi/cstepperrampstrategyusecurrenttable.h"
#include "io/iopi/cstepperrampstrategyusecurrenttableitemindex.h"
#include "io/iopi/cstepperrampstrategyusestepdivisor.h"
#include "io/iopi/cstepperrampstrategywithchildren.h"
#include "trace/seri/cglobalfactory.h"

#include <mutex>

namespace IOPI {

namespace {

    template <class T> void enter() { SERI::registerClass(T().getClassName(), &SERI::createInstance<T>); }

} // namespace

void registerMessages()
{
    CMsgIOPBobbinRecognition::registerCreator();
    CMsgIOPStepperTiming::registerCreator();
}

void registerCommands()
{
    CCmdIOPAnalogInputToVariable::registerCreator();
    CCmdIOPAnalogOutputSetValue::registerCreator();
    CCmdIOPDigitalInputCheckValue::registerCreator();
    CCmdIOPDigitalInputToVariable::registerCreator();
    CCmdIOPDigitalInputToVariableEx::registerCreator();
    CCmdIOPDigitalOutputSetValue::registerCreator();
    CCmdIOPInputOrOutputPointExists::registerCreator();
    CCmdIOPMachinePositionToVariable::registerCreator();
    CCmdIOPRangesToVariables::registerCreator();
    CCmdIOPVariableToAnalogOutput::registerCreator();
    CCmdIOPVariableToDigitalOutput::registerCreator();
    CCmdIOPUartDeviceOpen::registerCreator();
    CCmdIOPUartDeviceClose::registerCreator();
    CCmdIOPUartDeviceReset::registerCreator();
    CCmdIOPUartDeviceSetBaudrate::registerCreator();
    CCmdIOPUartDeviceSetProperties::registerCreator();
    CCmdIOPUartWriteAsciiString::registerCreator();
    CCmdIOPUartReadNumericValue::registerCreator();
    CCmdIOPTestUART::registerCreator();
    CCmdIOPTestCommunicationChannel::registerCreator();
    CCmdIOPIicDeviceRead::registerCreator();
    CCmdIOPIicDeviceWrite::registerCreator();
    CCmdIOPStreamDeviceWriter::registerCreator();
    CCmdIOPUartReadAndAnalyseThreadTension::registerCreator();
    CCmdIOPStepperExecuteMotion::registerCreator();
    CCmdIOPStepperMove::registerCreator();
    CCmdIOPStepperMoveToSensor::registerCreator();
    CCmdIOPStepperSetMotionStrategy::registerCreator();
    CCmdIOPInputToVariablePermanently::registerCreator();
    CCmdIOPInputTiesVariablePermanently::registerCreator();
}

void registerClasses()
{
    // The start-up routine runs once; tests run it again in one process.
    static std::once_flag once;
    std::call_once(once, [] {
        enter<CStepperRampStrategyWithChildren>();
        SERI::registerClass("CStepperRampStrategyRoot",
            []() -> SERI::IComplexType* { return CStepperRampStrategyRoot::createCounted(); });
        enter<CStepperRampStrategySimpleRamp>();
        enter<CStepperRampStrategySimpleRampInvertedDirection>();
        enter<CStepperRampStrategyDelay>();
        enter<CStepperRampStrategyEnableStallGuard>();
        enter<CStepperRampStrategyProxy>();
        enter<CStepperRampStrategyStepRange>();
        enter<CStepperRampStrategySetCurrentTable>();
        enter<CStepperRampStrategySetCalculatedCurrentTable>();
        enter<CStepperRampStrategySetCurrentTableOM2>();
        enter<CStepperRampStrategySetPatternTableVyra>();
        enter<CStepperRampStrategyUseCurrentTable>();
        enter<CStepperRampStrategyUseCurrentTableItemIndex>();
        enter<CStepperRampStrategyUseStepDivisor>();
        enter<CStepperRampStrategyCalculatedRamp>();
        enter<CStepperRampStrategyDynamic>();
        enter<CStepperRampStrategyDynamicSymetric>();
        enter<CStepperRampStrategyBestSpeed>();
        enter<CStepperRampStrategyAsLateAsPossible>();
        enter<CStepperRampStrategyRepeatableRamp>();
        enter<CStepperRampStrategyScale>();
    });
}

} // namespace IOPI
