/*
 * Makes one item for each plain file whose name contains the skin mark, taking its number from
 * that name. A parameter change only notifies, because the set of items is kept while the chosen
 * one may differ.
 */
#include "ui/uicutil/cuimodelthemes.h"

#include "persistence/fsai/iabstractfactory.h"
#include "ui/uicutil/cuithemepresentationmodel.h"

namespace UICUtil {

namespace {
    // "ui_skin_" before the number, the extension after it.
    constexpr std::size_t kMarkLength = 8;
    constexpr std::size_t kExtensionLength = 4;
} // namespace

void CUIModelThemes::build(std::vector<CUISkinItemModel*>& items)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    FSAI::CFileEnumeratorPtr entries = files != nullptr ? files->createEnumerator("") : FSAI::CFileEnumeratorPtr();
    if (entries.get() == nullptr)
        return;
    // All themes share this preview name, number 01; the archive name passed with it tells them
    // apart.
    const std::string preview = mPrefix + "01" + mSuffix + ".png";
    while (entries->hasMore()) {
        const FSAI::CFileInfo entry = entries->getNext();
        // Folders are skipped even when their name carries the mark.
        if ((entry.attributes & FSAI::CFileInfo::FOLDER) != 0 || entry.name.find(kSkinMark) == std::string::npos)
            continue;
        const std::int32_t number = GuiStyle::numberIn(entry.name, kMarkLength, kExtensionLength, "%li");
        items.push_back(new CUIThemePresentationModel(preview, entry.name, number));
    }
}

void CUIModelThemes::onMessage(const PARI::CMsgPARParameterChanged&)
{
    // The skins stay as first read.
    ensureBuilt();
    notifyListeners();
}

} // namespace UICUtil
