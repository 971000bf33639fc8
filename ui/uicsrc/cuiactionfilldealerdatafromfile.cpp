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

std::vector<std::string> CUIActionFillDealerDataFromFile::parseFields(const std::string& bytes)
{
    std::vector<std::string> fields;
    std::string line;
    auto endLine = [&] {
        if (!line.empty() && fields.size() < kFieldCount)
            fields.push_back(line);
        line.clear();
    };
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n' || byte == '\r') {
            endLine();
        } else if (byte >= 0x20 && byte != 0x7F && line.size() < kMaxFieldLength) {
            line.push_back(c);
        }
    }
    endLine();
    return fields;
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
    std::string bytes(kMaxFileBytes, '\0');
    std::size_t filled = 0;
    while (filled < kMaxFileBytes && reader->isGood()) {
        const std::int32_t got
            = reader->read(bytes.data() + filled, static_cast<std::int32_t>(kMaxFileBytes - filled));
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    reader.reset();
    const std::vector<std::string> fields = parseFields(bytes);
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
    const std::int32_t next = chosen == kFirstEntry + kEntryCount - 1 ? kFirstEntry : chosen + 1;
    send(PARI::makeParameter(next, nullptr));
    sendInt(kStitchesOverMaintenance, 0);
}

} // namespace UICSrc
