#pragma once

namespace SWCI {

// Enters the package's messages that can be made by name into the message
// factory.
void registerMessages();
// Enters the stitch lists and their stitch record into the global class
// factory, so that a written list reads back; names already there stay.
void registerStitchListClasses();

} // namespace SWCI
