#pragma once

#include <functional>
#include <string_view>

namespace platform::os {

// Where the platform layers report what goes wrong below the system's own
// trace channels (a refused nice value, a corrupt registry file, a missing
// file browser). Standard error until a sink is installed.
using DiagnosticSink = std::function<void(std::string_view text)>;

// Installs the sink (an empty function restores standard error). Returns the
// previous one so that tests can put it back.
DiagnosticSink setDiagnosticSink(DiagnosticSink sink);

// Hands one line to the sink. Thread-safe; the sink runs on the caller's thread.
void reportDiagnostic(std::string_view text);

} // namespace platform::os
