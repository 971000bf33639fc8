/*
 * Holds the process-wide factory pointer in an atomic, so threads may set and read it without a
 * lock; it is never deleted here.
 */
#include "axes/pfpi/ipresserfootcontrolunit.h"

#include <atomic>

namespace PFPI {

namespace {
    std::atomic<IPresserFootControlFactory*> gFactory { nullptr };
} // namespace

void IPresserFootControlFactory::setInstance(IPresserFootControlFactory* factory) { gFactory.store(factory); }

IPresserFootControlFactory* IPresserFootControlFactory::getInstance() { return gFactory.load(); }

} // namespace PFPI
