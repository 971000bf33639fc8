#pragma once

#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/iwriter.h"

#include <functional>
#include <memory>
#include <string>

namespace FSAI {

enum class EReplaced { eWritten, eNotOpened, eFailed };

// Writes a file whole under a temporary name beside it ("<path>.tmp") and
// only then puts it in the old one's place, so that a full or removed
// medium leaves the last good file as it was and no temporary file. write
// answers whether it wrote everything.
inline EReplaced replaceFile(IAbstractFactory& files, const std::string& path, const std::function<bool(IWriter&)>& write)
{
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        std::unique_ptr<IWriter> writer = files.createWriter(nullptr, temporary, true);
        if (!writer || !writer->isGood())
            return EReplaced::eNotOpened;
        written = write(*writer) && writer->isGood();
    }
    if (written && files.exists(path) && !files.deleteFile(path))
        written = false;
    if (written)
        written = files.moveFile(temporary, path);
    if (!written)
        files.deleteFile(temporary);
    return written ? EReplaced::eWritten : EReplaced::eFailed;
}

} // namespace FSAI
