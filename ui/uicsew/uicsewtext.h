#pragma once

#include "ui/uif/iuiftextprovider.h"

#include <cstdint>
#include <string>

namespace UICSew {

// Shows a text its model owns as it stands at each request; the model
// detaches it before it goes.
class CUICSewTextInPlace : public UIF::IUIFTextProvider {
public:
    explicit CUICSewTextInPlace(const std::string* text)
        : mText(text)
    {
    }
    const char* getText() override { return mText != nullptr ? mText->c_str() : ""; }
    void detach() { mText = nullptr; }

private:
    const std::string* mText;
};

namespace SewText {

    // value with that many decimals, the same in every process locale
    // ("5.00", never "5,00"); a value that is not finite gives "0".
    std::string fixed(double value, int decimals);
    // The integer part, clamped to the int32 range (infinities too); NaN
    // gives 0.
    std::int32_t saturatingTrunc(double value);

} // namespace SewText

} // namespace UICSew
