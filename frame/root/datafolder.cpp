#include "frame/root/datafolder.h"

#include <cctype>
#include <set>
#include <system_error>

#include "frame/ossi/iosservicemgr.h"
#include "frame/osswin32/cosservicemgr.h"
#include "io/iopi/iiopointmgr.h"
#include "io/pfe/cexpressionnamespace.h"
#include "messaging/msgi/imsgreceiverthread.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pla/ccatalogloader.h"
#include "persistence/pla/cclasscatalog.h"
#include "persistence/pla/cclassclass.h"
#include "persistence/pla/cflashfilearchive.h"
#include "persistence/pla/cinflatebufferreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "platform/os/PathMap.h"

namespace ROOT {

namespace fs = std::filesystem;

namespace {

    // The entry of the folder whose name equals name without regard to
    // letter case; nothing when there is none.
    std::optional<fs::path> findEntry(const fs::path& folder, const std::string& name)
    {
        platform::os::FindData entry;
        if (!platform::os::FindHandle::findFirst(folder, name, entry))
            return std::nullopt;
        return folder / entry.name;
    }

    // A relative path of plain names, each found without regard to case.
    bool holds(const fs::path& folder, const fs::path& relative)
    {
        fs::path at = folder;
        for (const fs::path& part : relative) {
            const std::optional<fs::path> found = findEntry(at, part.string());
            if (!found)
                return false;
            at = *found;
        }
        std::error_code ec;
        return fs::is_regular_file(at, ec);
    }

    // Where the emulator's catalogue record names its network.
    const fs::path kMachineNetwork = fs::path("PFE") / "ExpressionNamespace1.xml";

} // namespace

std::optional<fs::path> namedDataFolder(const FSAWin32::CFileAccessFactory::CFolders& folders, std::string& why)
{
    std::error_code ec;
    const fs::path& appData = folders.appData;
    if (fs::is_directory(appData, ec))
        return appData;
    if (fs::exists(appData, ec)) {
        why = "the data folder " + appData.string() + " is not a folder";
        return std::nullopt;
    }
    if (folders.commonData) {
        if (const std::optional<fs::path> common = folders.commonData()) {
            const fs::path candidate = *common / folders.baseName;
            if (fs::is_directory(candidate, ec))
                return candidate;
        }
    }
    why = "the data folder " + appData.string() + " does not exist";
    return std::nullopt;
}

std::vector<std::string> missingBootFiles(const fs::path& folder)
{
    std::vector<std::string> missing;
    const std::string catalogueImport
        = PLA::CClassCatalog::makeImportPrefix() + std::to_string(PLA::CCatalogLoader::kCatalogId) + ".xml";
    if (!holds(folder, PLA::CClassCatalog::kArchiveName) && !holds(folder, catalogueImport))
        missing.push_back(std::string("the class catalogue (\"") + PLA::CClassCatalog::kArchiveName
            + "\" or its import file \"" + catalogueImport + "\")");
    if (!holds(folder, kMachineNetwork))
        missing.push_back("the machine's network \"" + kMachineNetwork.string() + "\"");
    return missing;
}

namespace {

    // The stored-object archives a class list names, the catalogue's own aside.
    std::set<std::string> archivesOf(const PLA::IClassClass::TClassList& classes)
    {
        std::set<std::string> names;
        for (const PLA::IClassClass* record : classes) {
            const std::string name = record->getArchiveName();
            std::string lower = name;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower.size() > 4 && lower.ends_with(".oba") && lower != "classcatalog.oba")
                names.insert(name);
        }
        return names;
    }

    // Whether the boot reads a catalogue with classes: from its import file,
    // read here without being taken in (the boot takes it in), or, when that
    // does not read, from the archive. With the archives its classes name.
    bool catalogueReads(const std::string& importName, std::set<std::string>& archives)
    {
        PLA::IClassClass::TClassList classes;
        bool read = false;
        {
            PLA::CCatalogLoader loader(&classes);
            SERI::CTextFileInput input(
                PLA::CClassClass::kImportFolder + importName, std::string(), SERI::CTextFileOutput::eCompactXml);
            if (input.isGood()) {
                input.streamObject(loader);
                read = input.getState() == SERI::IStreamer::eGood && !classes.empty();
            }
        }
        if (read)
            archives = archivesOf(classes);
        PLA::CCatalogLoader::clear(classes);
        if (read)
            return true;
        const PLA::CClassCatalog catalogue;
        archives = archivesOf(catalogue.getClassList());
        return !catalogue.getClassList().empty();
    }

    // Whether a stored object's bytes are one whole compressed stream, its
    // check sum included: a byte a disk or a tool changed shows here.
    bool inflatesWhole(const std::string& bytes)
    {
        PLA::CInflateBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        unsigned char out[16384];
        while (reader.isGood() && !reader.isAtEnd())
            reader.readBlock(out, sizeof out);
        return reader.isAtEnd();
    }

    // Those of the archives that are there but hold an object that does not
    // read.
    std::vector<std::string> unreadableArchives(const fs::path& folder, const std::set<std::string>& names)
    {
        std::vector<std::string> unreadable;
        for (const std::string& name : names) {
            if (!holds(folder, name))
                continue;
            PLA::CFlashFileArchive archive(name);
            std::uint16_t objectId = 0;
            std::int16_t classId = 0;
            bool whole = true;
            for (bool more = archive.getFirstObjectId(objectId, classId); more && whole;
                 more = archive.getNextObjectId(objectId, classId)) {
                std::string bytes;
                whole = archive.readObject(classId, objectId, bytes) && inflatesWhole(bytes);
            }
            if (!whole)
                unreadable.push_back("the stored objects \"" + name + "\"");
        }
        return unreadable;
    }

} // namespace

std::vector<std::string> unreadableBootFiles(const fs::path& folder)
{
    std::vector<std::string> unreadable;
    if (FSAI::IAbstractFactory::getInstance() != nullptr)
        return unreadable;
    // The boot's own readers, on the folder as drive V, with the OS services
    // their pools take blocks through; the start makes both again.
    const bool ownServices = !OSSI::hasInstance();
    if (ownServices)
        OSSI::setInstance(new OSSWin32::COSServiceMGR());
    auto* access = new FSAWin32::CFileAccessFactory(folder);
    FSAI::IAbstractFactory::registerInstance(access);
    const std::string catalogueImport
        = PLA::CClassCatalog::makeImportPrefix() + std::to_string(PLA::CCatalogLoader::kCatalogId) + ".xml";
    std::set<std::string> archives;
    if (!catalogueReads(catalogueImport, archives))
        unreadable.push_back(std::string("the class catalogue (\"") + PLA::CClassCatalog::kArchiveName
            + "\" or its import file \"" + catalogueImport + "\")");
    else {
        const std::vector<std::string> damaged = unreadableArchives(folder, archives);
        unreadable.insert(unreadable.end(), damaged.begin(), damaged.end());
    }
    {
        // Before the framework's threads: the network's points are read and
        // linked only to be checked, and take no message.
        const MSGI::IMsgReceiverThread::CUnboundScope unbound;
        const std::string name = "the machine's network \"" + kMachineNetwork.string() + "\"";
        PFE::CExpressionNamespace network;
        if (!network.load(kMachineNetwork.filename().string(), "V:\\" + kMachineNetwork.parent_path().string())) {
            unreadable.push_back(name);
        } else if (IOPI::IIOPointMGR::getInstance() == nullptr) {
            // Linked as the emulator links it at the boot, where a fault (a
            // point that others name and the file lacks) fails the boot; with
            // no registry yet, nothing is registered.
            network.link();
            if (network.getFaultCount() != 0)
                unreadable.push_back(name + ", which holds " + std::to_string(network.getFaultCount())
                    + " fault(s), the first: " + network.getFaults().front());
        }
    }
    FSAI::IAbstractFactory::releaseInstance();
    platform::os::setDriveRoot('V', fs::path());
    if (ownServices)
        OSSI::deleteInstance();
    return unreadable;
}

std::optional<CDataFolderClaim> claimDataFolder(const FSAWin32::CFileAccessFactory::CFolders& folders, std::string& why)
{
    const std::optional<fs::path> folder = namedDataFolder(folders, why);
    if (!folder)
        return std::nullopt;
    if (const std::vector<std::string> missing = missingBootFiles(*folder); !missing.empty()) {
        why = "the data folder " + folder->string() + " lacks what the start cannot do without: " + missing.front();
        for (std::size_t i = 1; i < missing.size(); ++i)
            why += (i + 1 == missing.size() ? " and " : ", ") + missing[i];
        return std::nullopt;
    }
    bool heldElsewhere = false;
    std::optional<platform::os::FolderLock> lock = platform::os::FolderLock::take(*folder, heldElsewhere);
    if (heldElsewhere) {
        why = "the data folder " + folder->string() + " is in use by another run";
        return std::nullopt;
    }
    if (const std::vector<std::string> unreadable = unreadableBootFiles(*folder); !unreadable.empty()) {
        why = "the data folder " + folder->string()
            + " holds what the start cannot do without, but it does not read: " + unreadable.front();
        for (std::size_t i = 1; i < unreadable.size(); ++i)
            why += (i + 1 == unreadable.size() ? " and " : ", ") + unreadable[i];
        return std::nullopt;
    }
    fs::path working = FSAWin32::CFileAccessFactory::chooseWorkingDirectory(folders, why);
    if (working.empty())
        return std::nullopt;
    // Without a lock (a file system that keeps none) the start goes ahead.
    CDataFolderClaim claim { std::move(lock), std::move(working), {} };
    if (claim.workingDirectory != *folder && claim.workingDirectory != folders.appData)
        claim.copyRemoval.arm();
    return claim;
}

} // namespace ROOT
