#pragma once

#include <string>

namespace TCS {

// The text copy of both log files: one line per record, a 10-character
// prefix by its type, its display form and CR LF. Runs on the caller's
// thread, which waits while the trace controller decodes the log. false
// with the reason (also traced as an Error on "TCS") at the first thing
// missing.
bool writeLogToTextfile(const std::string& fileName, std::string& error);

// "!!!Fatal: ", "!!Error:  ", "!Warning: " or "Info:     ".
const char* getLogLinePrefix(int type);

} // namespace TCS
