#pragma once

#include <cstdint>

#include "ui/uif/cuifclickable.h"

namespace UIF {

// A clickable with the pressed look: state 6 (else 2) while pressed and
// enabled, and the button frames.
class CUIFButton : public CUIFClickable {
public:
    using CUIFClickable::CUIFClickable;

    std::int32_t getState() override;
    // Border styles 4 (raised), 5 (flat) and 6 (sunken) are the buttons'
    // own; pressed and enabled, the fill shows pressed blue.
    void drawFrame() override;

    // The fixed colours of the frames.
    static constexpr std::uint32_t kWhite = 0xFFFFFF;
    static constexpr std::uint32_t kLightGrey = 0xE6E6E6;
    static constexpr std::uint32_t kMidGrey = 0xA0A0A0;
    static constexpr std::uint32_t kDarkGrey = 0x626262;
    static constexpr std::uint32_t kBlack = 0x000000;
    static constexpr std::uint32_t kPressedBlue = 0x2299FF;

protected:
    CUIFButton(const CUIFButton& other) = default;
};

} // namespace UIF
