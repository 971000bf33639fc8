#include "persistence/fsacmd/ccmdfsadirectorymake.h"

#include "messaging/cmdi/ccmdsession.h"
#include "persistence/fsacmd/fsacmdtrace.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <memory>

namespace FSACmd {

namespace {

    // The data folder, whose disk the space figures are of.
    constexpr const char* kDataFolder = "V:\\";

} // namespace

void CCmdFSADirectoryMake::doExecute()
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files != nullptr && files->createDirectory(mPath))
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdFSAListDirectory::doExecute()
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    FSAI::CFileEnumeratorPtr entries = files != nullptr ? files->createEnumerator(mPath) : FSAI::CFileEnumeratorPtr();
    // A folder that opens lists at least "." and "..": a listing without any
    // entry found no folder there (missing, or a path that is refused).
    if (!entries || !entries->hasMore()) {
        notifyFailed();
        return;
    }
    while (entries->hasMore()) {
        const FSAI::CFileInfo entry = entries->getNext();
        const bool folder = (entry.attributes & FSAI::CFileInfo::FOLDER) != 0;
        FSACmd::getTraceArea().traceText(
            TCSI::eTraceInfo, entry.name + (folder ? " (Folder)" : "") + " " + std::to_string(entry.size));
    }
    notifySuccessful();
}

void CCmdFSAWriteFile::doExecute()
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    std::unique_ptr<FSAI::IWriter> writer = files != nullptr ? files->createWriter(nullptr, mPath, mTruncate) : nullptr;
    if (!writer || !writer->isGood()) {
        notifyFailed();
        return;
    }
    char block[kBlockSize];
    bool written = true;
    for (std::size_t start = 0; start < mData.size() && written; start += kBlockSize) {
        const std::size_t count = std::min(kBlockSize, mData.size() - start);
        for (std::size_t i = 0; i < count; ++i)
            block[i] = static_cast<char>(mData[start + i] & 0xFF);
        const auto size = static_cast<std::int32_t>(count);
        written = writer->write(block, size) == size;
    }
    // Every byte in the file, or the command failed.
    written = written && writer->isGood();
    writer.reset();
    if (written)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdFSAGetSpaceInfo::doExecute()
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr) {
        notifyFailed();
        return;
    }
    CMDI::CCmdSession::CVariableContext& variables = *getSession()->getVariableContext(true);
    variables.setVariable(mTotalSpace, static_cast<double>(files->getTotalSpace(kDataFolder)));
    variables.setVariable(mFreeSpace, static_cast<double>(files->getFreeSpace(kDataFolder)));
    notifySuccessful();
}

} // namespace FSACmd
