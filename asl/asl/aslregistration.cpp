#include "asl/asl/aslregistration.h"

#include "asl/asl/caslstitchlengthrange.h"
#include "trace/seri/cglobalfactory.h"

namespace ASL {

void registerClasses()
{
    SERI::registerClass(CASLStitchLengthRange::kClassName, &SERI::createInstance<CASLStitchLengthRange>);
}

} // namespace ASL
