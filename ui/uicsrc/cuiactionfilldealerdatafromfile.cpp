/*
 * Two actions that end in parameter change requests: one turns the first lines of a file into
 * dealer texts, the other adds a typed text to a small service log. The file action reads in
 * chunks, and addBytes carries the unfinished line and the finished fields from one chunk to the
 * next; nothing is sent before the reader is gone. The log action picks a free entry, lets the
 * edit box write into a parameter object of its own, and sends only after a confirmed, non-empty
 * text.
 */
#include "ui/uicsrc/cuiactionfilldealerdatafromfile.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "persistence/fsai/iabstractfactory.h"
#include "ui/uicutil/iuiwinmsgbox.h"

#include <utility>

namespace UICSrc {

namespace {

    // A published text that is not empty.
    bool holdsText(std::int32_t id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        if (!parameter || !parameter.hasValue())
            return false;
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        // A value that is not a string counts as text, so the search for a free log entry passes
        // over it.
        return value != nullptr && !(value->isString() && value->getString().empty());
    }

} // namespace

CUIActionFillDealerDataFromFile::CUIActionFillDealerDataFromFile(std::string path)
    : mPath(std::move(path))
{
}

std::string CUIActionFillDealerDataFromFile::fileName(const std::string& path)
{
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CUIActionFillDealerDataFromFile::addBytes(
    const char* bytes, std::size_t count, std::string& line, std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < count && fields.size() < kFieldCount; ++i) {
        const char c = bytes[i];
        // CR and LF each end a line, and the empty line inside a CR LF pair is skipped, so
        // "A\r\nB" gives "A" and leaves "B" in line.
        if (c != '\n' && c != '\r') {
            line.push_back(c);
        } else if (!line.empty()) {
            fields.push_back(std::exchange(line, std::string()));
        }
    }
    return fields.size() < kFieldCount;
}

void CUIActionFillDealerDataFromFile::doAction(UICI::CUIConfirmationTokenPtr)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    std::unique_ptr<FSAI::IReader> reader = files != nullptr ? files->createReader(nullptr, mPath) : nullptr;
    if (reader == nullptr || !reader->isGood()) {
        UICUtil::IUIWinMsgBox::showMsgBox(
            kNotFoundBox, "File " + fileName(mPath) + " not found!", PARI::CParameterPtr(), nullptr, "");
        return;
    }
    // Read to the end (or the fourth field); a read error ends the reading
    // with what came so far.
    std::vector<std::string> fields;
    std::string line;
    char chunk[4096];
    bool more = true;
    while (more && reader->isGood()) {
        const std::int32_t got = reader->read(chunk, static_cast<std::int32_t>(sizeof chunk));
        if (got <= 0)
            break;
        more = addBytes(chunk, static_cast<std::size_t>(got), line, fields);
    }
    reader.reset();
    // A last line without a line end is still in line here. After four fields more is false, which
    // keeps the ids at 287 or below.
    if (more && !line.empty())
        fields.push_back(line);
    // Two fields change 284 and 285 and send nothing for 286 and 287.
    for (std::size_t i = 0; i < fields.size(); ++i)
        send(PARI::makeParameter(kFirstField + static_cast<std::int32_t>(i), new PARI::CVariant(fields[i])));
}

void CUIActionResetServiceStitches::doAction(UICI::CUIConfirmationTokenPtr)
{
    std::int32_t chosen = -1;
    for (std::int32_t i = 0; i < kEntryCount && chosen < 0; ++i)
        if (!holdsText(kFirstEntry + i))
            chosen = kFirstEntry + i;
    if (chosen < 0)
        return;
    const PARI::CParameterPtr entry = PARI::makeParameter(chosen, new PARI::CVariant(std::string()));
    if (UICUtil::IUIWinMsgBox::showMsgBox(kEditBox, "", entry, nullptr, "") != UICUtil::IUIWinMsgBox::kResultConfirmed)
        return;
    const PARI::CVariant* text = entry->getValue(PARI::LAYER_TEMP);
    if (text == nullptr || !text->isString() || text->getString().empty())
        return;
    send(PARI::makeParameter(chosen, new PARI::CVariant(text->getString())));
    // Emptying the following entry keeps a place free for the next record, so the log runs in a
    // circle: 480 empties 481, and 482 empties 478.
    const std::int32_t next = chosen == kFirstEntry + kEntryCount - 1 ? kFirstEntry : chosen + 1;
    send(PARI::makeParameter(next, nullptr));
    sendInt(kStitchesOverMaintenance, 0);
}

} // namespace UICSrc
