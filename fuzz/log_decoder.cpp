// A log file's records, decoded and shown as the text copy of the log
// shows them.

#include "fuzz/cfuzzenvironment.h"
#include "trace/tcs/clogcontroller.h"
#include "trace/tcs/writelogtotextfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    TCSI::TLogSnapshot entries;
    TCS::CLogController::decode(FUZZ::text(data, size), entries);
    std::string text;
    for (const TCSI::CLogSnapshotEntry& entry : entries)
        text += TCS::getLogLinePrefix(entry.type) + TCS::CLogController::displayForm(entry) + "\r\n";
    return 0;
}
