#include "messaging/msgi/cmsgvalue.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace MSGI {

void CMsgValue::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> name("Name", &mName, true);
    sink.addSimpleAttribute(name);
    SERI::CSimpleAttribute<double> value("Value", &mValue, true);
    sink.addSimpleAttribute(value);
}

void registerMessages()
{
    CMsgValue::registerCreator();
}

} // namespace MSGI
