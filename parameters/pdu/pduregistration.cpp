#include "parameters/pdu/pduregistration.h"

#include "parameters/pdu/cadjustmenttable.h"
#include "parameters/pdu/csteptable.h"
#include "trace/seri/cglobalfactory.h"

#include <mutex>

namespace PDU {

namespace {

    template <class T> void enter() { SERI::registerClass(T::kClassName, &SERI::createInstance<T>); }

} // namespace

void registerClasses()
{
    // The start-up routine runs once; tests run it again in one process.
    static std::once_flag once;
    std::call_once(once, [] {
        enter<CAdjustmentTableEntry>();
        enter<CAdjustmentTable>();
        enter<CStepTableRow>();
        enter<CStepTable>();
    });
}

} // namespace PDU
