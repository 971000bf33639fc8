/*
 * Holds a fixed text by one pointer, which leads either to the caller's buffer or to a copy the
 * provider owns.
 */
#include "ui/uif/cuifsimpletextprovider.h"

#include <cstring>

namespace UIF {

CUIFSimpleTextProvider::CUIFSimpleTextProvider(const char* text, bool copy)
{
    if (!copy) {
        mText = text;
        return;
    }
    if (text == nullptr || *text == '\0')
        return;
    const std::size_t length = std::strlen(text);
    mOwned = std::make_unique<char[]>(length + 1);
    std::memcpy(mOwned.get(), text, length + 1);
    mText = mOwned.get();
}

} // namespace UIF
