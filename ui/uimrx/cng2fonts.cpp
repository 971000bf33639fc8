/*
 * Hands out fonts by index from one process-wide table, which the first request for anything but
 * index 0 fills from disk. load() reads the four Latin files, then hangs one shared Japanese chain
 * behind the last page of each font it got. getFont() picks a slot of that table and steps down to
 * other fonts when the slot is empty. forgetLoadedFonts() undoes the sharing before it frees, so
 * that the next request starts from an empty table.
 */
#include "ui/uimrx/cng2fonts.h"

#include "peg/PegFont.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ireader.h"
#include "ui/uicutil/fontfileloader.h"

#include <memory>

namespace UIMRX {

namespace {

    enum EFont { eSmall, eMedium, eDefault, eBold, eFontCount };

    constexpr const char* kFiles[eFontCount]
        = { "ui_font_small.bin", "ui_font_medium.bin", "ui_font_default.bin", "ui_font_bold.bin" };
    constexpr const char* kJapaneseFile = "ui_font_default_japanese.bin";

    // UI thread only, like every font request.
    struct SLoaded {
        bool loaded = false;
        PegFont* fonts[eFontCount] = {};
        PegFont* japanese = nullptr;
        bool chained = false;
    };

    SLoaded& loaded()
    {
        static SLoaded state;
        return state;
    }

    PegFont* lastPage(PegFont* chain)
    {
        while (chain->next != nullptr)
            chain = const_cast<PegFont*>(chain->next);
        return chain;
    }

    void load(SLoaded& state)
    {
        if (state.loaded)
            return;
        // Set before the files are read: a file that fails leaves its slot null and is not tried
        // again until forgetLoadedFonts() resets the state.
        state.loaded = true;
        for (int i = 0; i < eFontCount; ++i)
            state.fonts[i] = UICUtil::loadFontFile(kFiles[i]);
        if (state.chained)
            return;
        state.chained = true;
        // The Japanese pages are optional: a machine without them writes
        // the Latin pages only, and that is no fault.
        FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
        const std::unique_ptr<FSAI::IReader> probe
            = files != nullptr ? files->createReader(nullptr, kJapaneseFile) : nullptr;
        if (probe == nullptr || !probe->isGood())
            return;
        state.japanese = UICUtil::loadFontFile(kJapaneseFile);
        if (state.japanese == nullptr)
            return;
        // This must run once per load: afterwards lastPage() ends on the Japanese chain itself,
        // and a second pass would link that chain to its own start.
        for (PegFont* font : state.fonts) {
            if (font != nullptr)
                lastPage(font)->next = state.japanese;
        }
    }

} // namespace

const PegFont* CNG2Fonts::getFont(std::int32_t index)
{
    if (index == 0)
        return peg::builtinFont13();
    SLoaded& state = loaded();
    load(state);
    const PegFont* font = nullptr;
    switch (index) {
    case 1:
        font = state.fonts[eSmall];
        break;
    case 3:
        font = state.fonts[eMedium];
        break;
    case 6:
    case 7:
    case 8:
        font = state.fonts[eBold];
        break;
    default:
        font = state.fonts[eDefault];
        break;
    }
    // With the bold file missing, index 6 gets the small font, and without that the 16-pixel one;
    // medium and default are not tried.
    if (font == nullptr)
        font = state.fonts[eSmall];
    return font != nullptr ? font : peg::builtinFont16();
}

// Pointers that getFont() handed out earlier must not be used after this call.
void CNG2Fonts::forgetLoadedFonts()
{
    SLoaded& state = loaded();
    for (PegFont*& font : state.fonts) {
        if (font == nullptr)
            continue;
        // The Japanese pages are shared: cut them off before freeing.
        for (PegFont* page = font; page != nullptr; page = const_cast<PegFont*>(page->next)) {
            if (page->next == state.japanese) {
                page->next = nullptr;
                break;
            }
        }
        UICUtil::freeFontFile(font);
        font = nullptr;
    }
    // Freed once, after the last font that led to it has been cut off.
    UICUtil::freeFontFile(state.japanese);
    state = SLoaded {};
}

} // namespace UIMRX
