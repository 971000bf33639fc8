#include "asl/asl/aslregistration.h"

#include "asl/asl/caslstitchlengthrange.h"
#include "trace/seri/cglobalfactory.h"

#include <mutex>

namespace ASL {

void registerClasses()
{
    // The start-up routine runs once; tests run it again in one process.
    static std::once_flag once;
    std::call_once(once, [] {
        SERI::registerClass(CASLStitchLengthRange::kClassName, &SERI::createInstance<CASLStitchLengthRange>);
    });
}

} // namespace ASL
