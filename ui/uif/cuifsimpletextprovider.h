#pragma once

#include <memory>

#include "ui/uif/iuiftextprovider.h"

namespace UIF {

// The fixed text behind a label: the caller's text (which outlives the
// provider; the layouts pass literals) or a copy of its own.
class CUIFSimpleTextProvider : public IUIFTextProvider {
public:
    // copy: a non-empty text is copied; an empty or missing one gives none.
    CUIFSimpleTextProvider(const char* text, bool copy);
    const char* getText() override { return mText; }
    bool isOwned() const { return mOwned != nullptr; }

private:
    const char* mText = nullptr;
    std::unique_ptr<char[]> mOwned;
};

} // namespace UIF
