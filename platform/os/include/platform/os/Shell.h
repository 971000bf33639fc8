#pragma once

#include <string_view>

namespace platform::os {

// Opens `folder` in the desktop's file browser: starts "xdg-open" (or the
// program $ZEL_FILE_BROWSER names; an empty value disables it) with the
// folder as its one argument, without a shell, its standard streams on
// /dev/null, and reaps it. False when nothing was started; a program that
// cannot be started is reported through the diagnostic sink.
bool openInFileBrowser(std::string_view folder);

} // namespace platform::os
