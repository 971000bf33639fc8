#include "links/adx/ccommandfactory.h"

#include "frame/ossi/ossiassert.h"
#include "links/adx/ccmdchangeparameter.h"
#include "links/adx/ccmdgetmachinemode.h"
#include "links/adx/objectcommands.h"
#include "links/adx/storagequerycommands.h"
#include "links/adx/storecommands.h"
#include "persistence/plai/ipersistencemgr.h"

#include <string>
#include <string_view>

namespace ADX {

namespace {
    using TCreate = CCmdBasePtr (*)(const CCommandFactory&, const CADXInputStreamPtr&, std::uint32_t);

    struct CCommandRow {
        std::string_view name;
        TCreate create;
    };

    // Names compared exactly, the first match made.
    constexpr CCommandRow kCommands[] = {
        { "ChangeParameter",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdChangeParameter>(s, r, f.getParamHandler());
            } },
        { "StoreObject",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdStoreObject>(s, r, f.getPersistence());
            } },
        { "StoreFile",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdStoreFile>(s, r, f.getPersistence());
            } },
        { "StoreFolder",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdStoreFolder>(s, r, f.getPersistence());
            } },
        { "DeleteFile",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdDeleteFile>(s, r, f.getPersistence());
            } },
        { "DeleteFolder",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdDeleteFolder>(s, r, f.getPersistence());
            } },
        { "ParameterRequest",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdParameterRequest>(s, r, f.getParamHandler());
            } },
        { "Status",
            [](const CCommandFactory&, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdHostAcknowledge>(s, r);
            } },
        { "GetDeviceList",
            [](const CCommandFactory&, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdGetDeviceList>(s, r);
            } },
        { "DirectoryRequest",
            [](const CCommandFactory&, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdGetDirectory>(s, r);
            } },
        { "LoadObject",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdLoadObject>(s, r, f.getPersistence());
            } },
        { "LoadFile",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdLoadFile>(s, r, f.getPersistence());
            } },
        { "RenameFile",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdRenameFile>(s, r, f.getPersistence());
            } },
        { "LoadIcon",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdLoadIcon>(s, r, f.getPersistence());
            } },
        { "FileExist",
            [](const CCommandFactory& f, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdFileExist>(s, r, f.getPersistence());
            } },
        { "GetMachineMode",
            [](const CCommandFactory&, const CADXInputStreamPtr& s, std::uint32_t r) -> CCmdBasePtr {
                return std::make_shared<CCmdGetMachineMode>(s, r);
            } },
    };
    CCommandFactory::TExtraCommands& extraCommands()
    {
        static CCommandFactory::TExtraCommands extra;
        return extra;
    }
} // namespace

void CCommandFactory::setExtraCommands(TExtraCommands extra) { extraCommands() = std::move(extra); }

CCommandFactory::CCommandFactory(CADXParamHandler* paramHandler)
    : mParamHandler(paramHandler)
    , mPersistence(PLAI::IPersistenceMGR::getInstance())
{
    ZEL_ASSERT(paramHandler != nullptr);
}

CCmdBasePtr CCommandFactory::createCommand(CADXInputStreamPtr stream, std::uint32_t frameLength)
{
    CADXInputStream& in = *stream;
    std::uint32_t nameLength = 0;
    if (!in.readRawU32(nameLength))
        return nullptr;
    std::string name;
    char piece[64];
    while (name.size() < nameLength) {
        const std::uint32_t wanted = std::min<std::uint32_t>(nameLength - static_cast<std::uint32_t>(name.size()), 64);
        const std::uint32_t got = in.readBlock(piece, wanted);
        name.append(piece, got);
        if (got < wanted)
            return nullptr;
    }
    std::uint32_t blockLength = 0;
    if (!in.readRawU32(blockLength))
        return nullptr;
    for (const CCommandRow& row : kCommands) {
        if (row.name != name)
            continue;
        CCmdBasePtr command = row.create(*this, stream, blockLength);
        command->setFrameLength(frameLength);
        return command;
    }
    if (const TExtraCommands& extra = extraCommands()) {
        if (CCmdBasePtr command = extra(name, stream, blockLength)) {
            command->setFrameLength(frameLength);
            return command;
        }
    }
    const std::uint64_t target
        = std::min<std::uint64_t>(std::uint64_t { in.getPosition() } + blockLength, in.getFrameLength());
    in.seek(static_cast<std::uint32_t>(target));
    return nullptr;
}

} // namespace ADX
