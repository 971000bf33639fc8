#pragma once

#include "io/pfei/cmsgpfechangeitemvalue.h"
#include "ui/uicsim/cmsguicsimencodervaluechanged.h"
#include "ui/uicsim/cmsguicsimkeystatechanged.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifactionposcb.h"

#include <cstdint>

namespace UICSim {

// A key hot spot's pointer-down (pressed) or pointer-up (released) action.
// The machine's own keys 0 to 10 (but 8) also sense through the emulated
// "SCKeySenseActive" line, which goes first.
class CUISimActionKey : public UIF::IUIFActionPosCB,
                        public CMsgUICSimKeyStateChanged::CMsgUICSimKeyStateChangedSender,
                        public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
public:
    static constexpr const char* kSenseItem = "SCKeySenseActive";

    CUISimActionKey(std::uint16_t keyCode, bool pressed);

    void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;
    static bool sensesKey(std::uint16_t keyCode) { return keyCode <= 10 && keyCode != 8; }

private:
    std::uint16_t mKeyCode;
    bool mPressed;
};

// A knob button's turn: one encoder message per execution (click or repeat).
class CUISimActionEncoder : public UIF::IUIFActionCB,
                            public CMsgUICSimEncoderValueChanged::CMsgUICSimEncoderValueChangedSender {
public:
    CUISimActionEncoder(std::uint16_t code, std::int32_t delta);

    void execute(UIF::CUIFWidget* widget) override;

private:
    std::uint16_t mCode;
    std::int32_t mDelta;
};

} // namespace UICSim
