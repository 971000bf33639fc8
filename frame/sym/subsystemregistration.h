#pragma once

// The system manager's two entries for the interface packages that store a
// manager, without the system manager's class (and the framework's reactive
// it derives from): a package that only registers its manager and records
// relations includes this.

namespace SYMI {
class ISubSystemMGR;
}

namespace SYM {

// Registers the manager as a subsystem; nothing before the system manager exists.
void registerSubSystem(SYMI::ISubSystemMGR* manager);
// Records a resolved relation to the manager; nothing before the system manager exists.
void resolveRelation(SYMI::ISubSystemMGR* manager);

} // namespace SYM
