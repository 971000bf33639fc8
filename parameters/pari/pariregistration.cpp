#include "parameters/pari/pariregistration.h"

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparclearparameterlayer.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparresetparametertofactory.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"

namespace PARI {

void registerMessages()
{
    CMsgPARChangeParameter::registerCreator();
    CMsgPARParameterChanged::registerCreator();
    CMsgPARSaveParameterSettings::registerCreator();
    CMsgPARClearParameterLayer::registerCreator();
    CMsgPARResetParameterToFactory::registerCreator();
}

} // namespace PARI
