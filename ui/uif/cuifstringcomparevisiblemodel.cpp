/*
 * Turns a text search into a 1 or 0 value that is computed afresh on each call.
 */
#include "ui/uif/cuifstringcomparevisiblemodel.h"

#include <cstring>

#include "frame/ossi/ossiassert.h"
#include "ui/uif/cuifstringvisiblemodel.h"

namespace UIF {

CUIFStringCompareVisibleModel::CUIFStringCompareVisibleModel(CUIFPresentationModel* source, const char* text)
    : mSource(source, this)
    , mText(text != nullptr ? text : "")
{
    if (source == nullptr)
        ::OSSI::assertFailed("cuifstringcomparevisiblemodel", 38);
}

float CUIFStringCompareVisibleModel::getValue()
{
    // strstr compares case and all: "ab" occurs in "cab" but not in "CAB".
    return truth(std::strstr(textOf(mSource.get()), mText.c_str()) != nullptr);
}

bool CUIFStringCompareVisibleModel::isEnabled() { return mSource && mSource->isEnabled(); }

} // namespace UIF
