/*
 * Reads the stored rotary hook choice and passes it to a digital output; a missing manager, stored
 * object or output is skipped without an error.
 */
#include "machine/mac/crotaryhookconfiguration.h"

#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/isercontext.h"

namespace MAC {

void CRotaryHookConfiguration::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleOptionalAttribute<bool> select("RotaryHookSelect", &mRotaryHookSelect, false);
    sink.addSimpleAttribute(select);
}

void CRotaryHookConfiguration::loadAndApply()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // With nothing stored, mRotaryHookSelect keeps its value, false by default, and the output is
    // still set, to 0.
    if (persistence != nullptr && persistence->hasClass(kClassName))
        persistence->loadObject(*this);
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr || !points->hasIOPoint("doRotaryHookSelect"))
        return;
    if (IOPI::IDigitalOutput* output = IOPI::asDigitalOutput(points->getIOPoint("doRotaryHookSelect")))
        output->setValue(mRotaryHookSelect ? 1 : 0);
}

} // namespace MAC
