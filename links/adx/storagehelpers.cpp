#include "links/adx/storagehelpers.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ifileenumerator.h"
#include "persistence/pcc/ccatalognode.h"
#include "trace/seri/cutilities.h"

namespace ADX {

std::string normalisePath(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

CDevicePath splitDevicePath(const std::string& path)
{
    CDevicePath parts;
    const std::size_t first = path.find('/');
    parts.device = path.substr(0, first);
    const std::string rest = first == std::string::npos ? std::string("/") : path.substr(first + 1);
    const std::size_t last = rest.rfind('/');
    if (last == std::string::npos) {
        parts.name = rest;
    } else {
        parts.folder = rest.substr(0, last);
        parts.name = rest.substr(last + 1);
    }
    return parts;
}

std::string upperCaseStoragePath(const std::string& path)
{
    const std::size_t first = path.find('/');
    const std::string head = path.substr(0, first);
    std::string out = path;
    std::size_t from = 0;
    if (head == "MyDesign" || head == "EbyAlphabets" || head == "Motifs")
        from = head.size();
    std::string tail = out.substr(from);
    SERI::CUtilities::toUpper(tail);
    return out.substr(0, from) + tail;
}

std::string getFileKind(PCC::CCatalogNode& node)
{
    if (node.hasProperty(PARI::EBY_IS_FONT_FILE)) {
        PARI::CParameterPtr font = node.getProperty(PARI::EBY_IS_FONT_FILE);
        PARI::CVariant* value = font ? font->getValue(PARI::LAYER_TEMP) : nullptr;
        if (value != nullptr && value->isBool() && value->getBool())
            return "alphabet";
    }
    std::string name = node.getName();
    SERI::CUtilities::toUpper(name);
    if (node.hasProperty(PARI::EBY_DESIGN_COLOR_INFORMATION)
        || (name.size() >= 4 && name.compare(name.size() - 4, 4, ".EXP") == 0))
        return "design";
    if (node.hasProperty(PARI::SEW_DESIGN_VERSION) || node.hasProperty(PARI::SEW_COMBINATION_NUMBER))
        return "stiches";
    return "unknown";
}

bool findUserDesign(const std::string& device, const std::string& upperName)
{
    if (device != "EmbroideryUserDesigns")
        return false;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return false;
    FSAI::CFileEnumeratorPtr entries = files->createEnumerator("");
    if (entries.get() == nullptr)
        return false;
    while (entries->hasMore()) {
        std::string name = entries->getNext().name;
        SERI::CUtilities::toUpper(name);
        if (name == upperName)
            return true;
    }
    return false;
}

} // namespace ADX
