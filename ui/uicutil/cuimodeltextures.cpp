/*
 * Fills the item list with one model per matching entry in the archive of the current skin.
 * build() goes from the current style to its skin and on to the archive name, then walks the names
 * in that container. onMessage() releases the old items first, so that ensureBuilt() reads the
 * archive again before listeners are told.
 */
#include "ui/uicutil/cuimodeltextures.h"

#include "trace/seri/ifilecontainer.h"
#include "ui/uicutil/cuitexturepresentationmodel.h"

#include <algorithm>
#include <cctype>

namespace UICUtil {

namespace {

    constexpr std::size_t kExtensionLength = 4;

    std::string lower(std::string text)
    {
        std::transform(
            text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

} // namespace

void CUIModelTextures::build(std::vector<CUISkinItemModel*>& items)
{
    const std::optional<std::int32_t> style = GuiStyle::current();
    if (!style)
        return;
    const std::string archive = GuiStyle::archiveOf(GuiStyle::skinOf(*style));
    SERI::IFileContainer::TContainerPtr container = SERI::IFileContainer::CFactory::getInstance().getContainer(archive);
    FSAI::CFileEnumeratorPtr names;
    // A skin whose archive can't be opened or listed adds no items.
    if (container.isEmpty() || !container->createEnumerator(names, "") || names.get() == nullptr)
        return;
    const std::string lowerPrefix = lower(mPrefix);
    while (names->hasMore()) {
        // The prefix matches as written or fully lowercased; other mixtures of case are skipped.
        const std::string name = names->getNext().name;
        if (name.compare(0, mPrefix.size(), mPrefix) != 0 && name.compare(0, lowerPrefix.size(), lowerPrefix) != 0)
            continue;
        const std::int32_t number = GuiStyle::numberIn(name, mPrefix.size(), mSuffix.size() + kExtensionLength, "%d");
        items.push_back(new CUITexturePresentationModel(mPrefix, mSuffix, archive, number));
    }
}

void CUIModelTextures::onMessage(const PARI::CMsgPARParameterChanged&)
{
    releaseItems();
    ensureBuilt();
    notifyListeners();
}

} // namespace UICUtil
