#pragma once

#include <string>

namespace FSACmd {

// The creators of the file-system and EEPROM script commands.
void registerCommands();

// The program path the start-up routine hands over; "V:\" until then.
void setProgramPath(const std::string& path);
std::string getProgramPath();

} // namespace FSACmd
