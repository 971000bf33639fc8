#include "axes/pfpcontrolng1/pfpcontrolng1registration.h"

#include "axes/pfpcontrolng1/cpresserfootcontrolunit.h"

namespace PFPControlNG1 {

void registerControlFactory()
{
    // Never destroyed: its unit's receivers must not outlive messaging at
    // the process's static destruction.
    static CPresserFootControlFactory* factory = new CPresserFootControlFactory();
    PFPI::IPresserFootControlFactory::setInstance(factory);
}

} // namespace PFPControlNG1
