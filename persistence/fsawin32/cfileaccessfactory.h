#pragma once

#include "persistence/fsai/iabstractfactory.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace FSAWin32 {

// File access on the PC. Paths are in the system's Windows form; relative
// ones lie in the working directory, the data folder the factory chooses
// when it is created.
class CFileAccessFactory : public FSAI::IAbstractFactory {
public:
    // What the working-directory choice looks at.
    struct CFolders {
        std::filesystem::path appData; // the program folder's "AppData"
        std::string baseName; // the program's base name
        // Asked only when needed: both may create their folder.
        std::function<std::optional<std::filesystem::path>()> commonData; // the common application-data folder
        std::function<std::optional<std::filesystem::path>()> temporary; // the private temporary folder
    };

    // Chooses the working directory from the program's folders and makes
    // it the process's current directory and the data folder.
    CFileAccessFactory();
    // Uses the given folder as the data folder and leaves the process's
    // current directory alone (tests).
    explicit CFileAccessFactory(const std::filesystem::path& dataFolder);
    ~CFileAccessFactory() override;

    // The folder that becomes the working directory. The "AppData" folder
    // is used when it is writable; a missing one yields the common
    // application-data folder's program folder when that exists; one that
    // cannot be written is copied whole into the temporary folder, which is
    // used instead (once a process: a second choice takes its copy).
    static std::filesystem::path chooseWorkingDirectory(const CFolders& folders);
    // The same; nothing, with the line that says why, when the folder cannot
    // be written and cannot be copied whole.
    static std::filesystem::path chooseWorkingDirectory(const CFolders& folders, std::string& why);
    // Removes the copy the choice made, at the end of the run.
    static void removePrivateCopy();
    static CFolders programFolders();

    const std::filesystem::path& getDataFolder() const { return mDataFolder; }

    bool createDirectory(const std::string& path) override;
    bool removeDirectory(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool deleteFile(const std::string& path) override;
    bool moveFile(const std::string& from, const std::string& to) override;
    std::uint64_t getFreeSpace(const std::string& path) override;
    std::uint64_t getTotalSpace(const std::string& path) override;
    std::int32_t getReservedQuery11() override { return 0; }
    FSAI::CFileEnumeratorPtr createEnumerator(const std::string& path) override;
    std::unique_ptr<FSAI::IReader> createReader(void* reserved, const std::string& path) override;
    std::unique_ptr<FSAI::IWriter> createWriter(void* reserved, const std::string& path, bool truncate) override;
    // A replacing writer whose file gets the mode 0600.
    std::unique_ptr<FSAI::IWriter> createPrivateWriter(const std::string& path) override;

private:
    std::filesystem::path mDataFolder;
};

} // namespace FSAWin32
