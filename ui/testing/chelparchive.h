#pragma once

// For tests only: Python for a test data folder (CFaceArchive's morePython)
// that lays the English language archive from the committed help pages with
// the run folder's own archiver, so that the tests read the pages the data
// bake ships.

#include <string>

namespace UICI::test {

inline std::string englishHelpArchivePython()
{
    const std::string source = ZEL_SOURCE_DIR;
    return "sys.path.insert(0, '" + source
        + "/tools')\n"
          "import gen_script_archive\n"
          "gen_script_archive.write_archive('ui_language_english.zip', '"
        + source + "/data/help/english')\n";
}

} // namespace UICI::test
