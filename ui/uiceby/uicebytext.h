#pragma once

#include "ui/uif/iuiftextprovider.h"

#include <cstdint>
#include <string>

namespace UICEby {

// Shows a text its model owns as it stands at each request; the model
// detaches it before it goes.
class CTextInPlace : public UIF::IUIFTextProvider {
public:
    explicit CTextInPlace(const std::string* text)
        : mText(text)
    {
    }
    const char* getText() override { return mText != nullptr ? mText->c_str() : ""; }
    void detach() { mText = nullptr; }

private:
    const std::string* mText;
};

namespace EbyText {

    // printf into a string of any length; the process runs in the "C"
    // locale, so "%.1f" always writes a point.
    std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The integer part, clamped to the int32 range; NaN gives 0.
    std::int32_t saturatingTrunc(double value);
    // At most maxLength characters of text (none reads as empty).
    std::string cut(const char* text, std::size_t maxLength);

} // namespace EbyText

} // namespace UICEby
