#include "persistence/fsawin32/cfileaccessfactory.h"

#include "persistence/fsawin32/ceepromarchivesimulation.h"
#include "persistence/fsawin32/cfilereader.h"
#include "persistence/fsawin32/cfilewriter.h"
#include "persistence/fsawin32/cwin32fileenumerator.h"
#include "platform/os/Files.h"
#include "platform/os/PathMap.h"

#include <cstdio>
#include <system_error>

namespace FSAWin32 {

namespace fs = std::filesystem;

namespace {

    constexpr int LIST_ATTEMPTS = 10;

    // Copies the folder's files and folders, all the way down, into the
    // target folder, overwriting, each copy writable: the run needs every
    // one (the machine's network, the cards). False when one cannot be had.
    bool copyTree(const fs::path& from, const fs::path& to)
    {
        platform::os::FindData entry;
        std::optional<platform::os::FindHandle> find;
        for (int attempt = 0; attempt < LIST_ATTEMPTS && !find; ++attempt)
            find = platform::os::FindHandle::findFirst(from, "*", entry);
        if (!find)
            return false;
        bool whole = true;
        do {
            if (entry.name == "." || entry.name == "..")
                continue;
            if (entry.attributes == platform::os::kInvalidAttributes) {
                whole = false;
            } else if ((entry.attributes & platform::os::kAttributeDirectory) != 0) {
                std::error_code ec;
                fs::create_directory(to / entry.name, ec);
                whole = !ec && fs::is_directory(to / entry.name, ec) && copyTree(from / entry.name, to / entry.name)
                    && whole;
            } else {
                // Never opened when it is no plain file: a pipe would not end.
                std::error_code ec;
                whole = fs::is_regular_file(from / entry.name, ec)
                    && platform::os::native::copyFile(from / entry.name, to / entry.name, false) && whole;
            }
        } while (find->findNext(entry));
        return whole;
    }

    // The copy this process made and works in, so that a second choice
    // (the factory's, after the start's) takes it as it is.
    struct CPrivateCopy {
        fs::path appData;
        fs::path folder;
    };
    CPrivateCopy& privateCopy()
    {
        static CPrivateCopy copy;
        return copy;
    }

} // namespace

fs::path CFileAccessFactory::chooseWorkingDirectory(const CFolders& folders)
{
    std::string why;
    const fs::path chosen = chooseWorkingDirectory(folders, why);
    return chosen.empty() ? folders.appData : chosen;
}

fs::path CFileAccessFactory::chooseWorkingDirectory(const CFolders& folders, std::string& why)
{
    std::error_code ec;
    const fs::path& appData = folders.appData;
    if (!fs::exists(appData, ec) && folders.commonData) {
        if (const auto common = folders.commonData()) {
            const fs::path candidate = *common / folders.baseName;
            if (fs::exists(candidate, ec))
                return candidate;
        }
    }

    // The probe file is left in place.
    if (std::FILE* probe = std::fopen((appData / "checkreadwrite.txt").c_str(), "wb")) {
        std::fclose(probe);
        return appData;
    }
    // Only a folder that exists but cannot be written is replaced. Its
    // read-only state is what made the probe fail, so only "is a folder"
    // is asked here.
    if (!fs::is_directory(appData, ec))
        return appData;

    CPrivateCopy& made = privateCopy();
    if (made.appData == appData && fs::is_directory(made.folder, ec))
        return made.folder;
    const auto temporary = folders.temporary ? folders.temporary() : std::nullopt;
    if (!temporary) {
        why = "the data folder " + appData.string()
            + " cannot be written and no private folder for its copy can be had";
        return {};
    }
    // The copy holds the folder as it is, nothing of an earlier run.
    fs::remove_all(*temporary, ec);
    fs::create_directories(*temporary, ec);
    if (!copyTree(appData, *temporary)) {
        fs::remove_all(*temporary, ec);
        why = "the data folder " + appData.string() + " cannot be written and cannot be copied whole into "
            + temporary->string();
        return {};
    }
    made = CPrivateCopy { appData, *temporary };
    return *temporary;
}

void CFileAccessFactory::removePrivateCopy()
{
    CPrivateCopy& made = privateCopy();
    if (made.folder.empty())
        return;
    std::error_code ec;
    fs::remove_all(made.folder, ec);
    made = CPrivateCopy {};
}

CFileAccessFactory::CFolders CFileAccessFactory::programFolders()
{
    CFolders folders;
    folders.appData = platform::os::appDataCandidate();
    folders.baseName = platform::os::programBaseName();
    folders.commonData = [] { return platform::os::commonAppDataFolder(); };
    folders.temporary = [] { return platform::os::privateTempFolder(); };
    return folders;
}

CFileAccessFactory::CFileAccessFactory()
    : mDataFolder(chooseWorkingDirectory(programFolders()))
{
    FSAI::registerArchiveType(CEepRomArchiveSimulation::ARCHIVE_TYPE, &CEepRomArchiveSimulation::create);
    // Subsystems that open files themselves find them here as well.
    platform::os::setCurrentDirectory(mDataFolder);
    platform::os::setDriveRoot('V', mDataFolder);
}

CFileAccessFactory::CFileAccessFactory(const fs::path& dataFolder)
    : mDataFolder(dataFolder)
{
    FSAI::registerArchiveType(CEepRomArchiveSimulation::ARCHIVE_TYPE, &CEepRomArchiveSimulation::create);
    platform::os::setDriveRoot('V', mDataFolder);
}

CFileAccessFactory::~CFileAccessFactory() { unregisterInstance(this); }

bool CFileAccessFactory::createDirectory(const std::string& path) { return platform::os::createDirectory(path); }

bool CFileAccessFactory::removeDirectory(const std::string& path) { return platform::os::removeDirectory(path); }

bool CFileAccessFactory::exists(const std::string& path) { return platform::os::exists(path); }

bool CFileAccessFactory::deleteFile(const std::string& path)
{
    const std::uint32_t attributes = platform::os::getAttributes(path);
    if (attributes == platform::os::kInvalidAttributes || (attributes & platform::os::kAttributeDirectory) != 0)
        return false;
    return platform::os::deleteFile(path);
}

bool CFileAccessFactory::moveFile(const std::string& from, const std::string& to)
{
    return platform::os::moveFile(from, to);
}

std::uint64_t CFileAccessFactory::getFreeSpace(const std::string& /*path*/) { return platform::os::freeSpace(); }

std::uint64_t CFileAccessFactory::getTotalSpace(const std::string& /*path*/) { return platform::os::totalSpace(); }

FSAI::CFileEnumeratorPtr CFileAccessFactory::createEnumerator(const std::string& path)
{
    return FSAI::CFileEnumeratorPtr(new CWin32FileEnumerator(path));
}

std::unique_ptr<FSAI::IReader> CFileAccessFactory::createReader(void* /*reserved*/, const std::string& path)
{
    return std::make_unique<CFileReader>(path);
}

std::unique_ptr<FSAI::IWriter> CFileAccessFactory::createWriter(
    void* /*reserved*/, const std::string& path, bool truncate)
{
    return std::make_unique<CFileWriter>(path, truncate);
}

std::unique_ptr<FSAI::IWriter> CFileAccessFactory::createPrivateWriter(const std::string& path)
{
    return std::make_unique<CFileWriter>(path, true, true);
}

} // namespace FSAWin32
