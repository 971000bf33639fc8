/*
 * Enters the parameter package's message and command classes in their creator registries, one
 * static call per class. Nothing is created here: a registered message can afterwards be built
 * from its class name through the message factory, which is how serialised requests become objects
 * again. Messages and commands have separate entry points, so a program can register either set
 * without the other.
 */
#include "parameters/pari/pariregistration.h"

#include "parameters/pari/ccmdparchangeparameter.h"
#include "parameters/pari/ccmdparinrangevector.h"
#include "parameters/pari/ccmdparparametertovariable.h"
#include "parameters/pari/ccmdparpushpopparameter.h"
#include "parameters/pari/ccmdpartraceparameter.h"
#include "parameters/pari/ccmdparvariabletoparameter.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparclearparameterlayer.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparresetparametertofactory.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"

namespace PARI {

// Has to run before a message is looked up by name; the package tests call it first for that
// reason. A new message class needs its own line here.
void registerMessages()
{
    CMsgPARChangeParameter::registerCreator();
    CMsgPARParameterChanged::registerCreator();
    CMsgPARSaveParameterSettings::registerCreator();
    CMsgPARClearParameterLayer::registerCreator();
    CMsgPARResetParameterToFactory::registerCreator();
}

// Several of these classes share a header, so the include list is shorter than this one and does
// not show which commands exist.
void registerCommands()
{
    CCmdPARChangeParameter::registerCreator();
    CCmdPARChangeParameterConfirmed::registerCreator();
    CCmdPARChangeParameterRequestToVariable::registerCreator();
    CCmdPARCheckChangeParameter::registerCreator();
    CCmdPARCheckParameter::registerCreator();
    CCmdPARCheckParameterToVariable::registerCreator();
    CCmdPARCompareParameter::registerCreator();
    CCmdPARInRangeVector::registerCreator();
    CCmdPARParameterChanged::registerCreator();
    CCmdPARParameterInstancesToVariable::registerCreator();
    CCmdPARParameterToVariable::registerCreator();
    CCmdPARParametersToTextfile::registerCreator();
    CCmdPARPushPopParameter::registerCreator();
    CCmdPARSendParamSet::registerCreator();
    CCmdPARTextToParameterChanged::registerCreator();
    CCmdPARTraceParameter::registerCreator();
    CCmdPARVariableToParameter::registerCreator();
    CCmdPARVariableToParameterChanged::registerCreator();
    CCmdPARVariableToParameterConfirmed::registerCreator();
    CCmdPARVariableToTraceParameter::registerCreator();
}

} // namespace PARI
