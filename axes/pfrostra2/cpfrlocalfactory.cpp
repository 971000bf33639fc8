/*
 * Makes an empty table row for a stored class name, and binds the two fields of a sensor-to-id row
 * to their stored names.
 */
#include "axes/pfrostra2/cpfrlocalfactory.h"

#include "axes/pfrostra2/cid2presserfootfamily.h"
#include "axes/pfrostra2/csensor2id.h"
#include "axes/pfrostra2/pfrostra2trace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cstring>
#include <string>

namespace PFROstra2 {

void CSensor2Id::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> sensor("Sensor", &mSensor);
    sink.addSimpleAttribute(sensor);
    SERI::CSimpleAttribute<std::int32_t> id("Id", &mId);
    sink.addSimpleAttribute(id);
}

CPFRLocalFactory& CPFRLocalFactory::getInstance()
{
    // Never deleted, so the pointer handed to a collection stays valid even while other statics
    // are destroyed at exit.
    static CPFRLocalFactory* const factory = new CPFRLocalFactory();
    return *factory;
}

SERI::IComplexType* CPFRLocalFactory::create(const char* className)
{
    // A null name becomes the empty one, which strcmp and the trace line can take.
    const char* name = className != nullptr ? className : "";
    if (std::strcmp(name, CSensor2Id::kClassName) == 0)
        return new CSensor2Id();
    if (std::strcmp(name, CId2PresserFootFamily::kClassName) == 0)
        return new CId2PresserFootFamily();
    getTraceArea().traceText(TCSI::eTraceError, std::string("CPFRLocalFactory: unknown class ") + name);
    return nullptr;
}

} // namespace PFROstra2
