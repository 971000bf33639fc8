#include "axes/npxom2/npxom2registration.h"

#include "axes/npxom2/csteppercmdtriggerthickness.h"
#include "trace/seri/cglobalfactory.h"

#include <mutex>

namespace NPXOM2 {

void registerClasses()
{
    // The start-up routine runs once; tests run it again in one process.
    static std::once_flag once;
    std::call_once(once, [] {
        SERI::registerClass(
            CStepperCmdTriggerThickness::kClassName, &SERI::createInstance<CStepperCmdTriggerThickness>);
    });
}

} // namespace NPXOM2
