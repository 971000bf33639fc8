#pragma once

namespace EXMI {
class IException;
}

namespace UMS {

// Hands the exception to the exception manager; without one it is let go.
void raiseMainDriveBlocked(EXMI::IException* exception);

} // namespace UMS
