#include "persistence/fsacmd/fsacmdregistration.h"

#include "persistence/fsacmd/ccmdfsadirectorymake.h"
#include "persistence/fsacmd/ccmdfsaformateeprom.h"

#include <mutex>

namespace FSACmd {

namespace {

    std::mutex& programPathLock()
    {
        static std::mutex lock;
        return lock;
    }

    std::string& programPath()
    {
        static std::string path = "V:\\";
        return path;
    }

} // namespace

void registerCommands()
{
    CCmdFSADirectoryMake::registerCreator();
    CCmdFSAEEpromBackupRestore::registerCreator();
    CCmdFSAEEpromBackupSave::registerCreator();
    CCmdFSAEepromReadFixedData::registerCreator();
    CCmdFSAEepromWriteFixedData::registerCreator();
    CCmdFSAFormatEeprom::registerCreator();
    CCmdFSAGetSpaceInfo::registerCreator();
    CCmdFSAListDirectory::registerCreator();
    CCmdFSAWriteFile::registerCreator();
}

void setProgramPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(programPathLock());
    programPath() = path;
}

std::string getProgramPath()
{
    std::lock_guard<std::mutex> lock(programPathLock());
    return programPath();
}

} // namespace FSACmd
