#pragma once

#include "ui/uicutil/iuiwinmsgbox.h"

#include <cstdint>
#include <string>

namespace UIMRX {

// The window of every message box: the box-type deck over the box's type
// model on a full-screen panel. The cards of the box types come with their
// layouts; a type without a card shows the empty deck.
class CUIWinMsgBox : public UICUtil::IUIWinMsgBox {
public:
    static constexpr std::int16_t kWidth = 800;
    static constexpr std::int16_t kHeight = 480;
    static constexpr std::uint16_t kFullScreen = 0x8000;

    // Makes a window for each box, shows it and answers its result code.
    class CFactory : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        ~CFactory() override = default;
        // The slot points at the open window while it is shown and is
        // cleared before the answer: the window is gone by then.
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox** slot, const std::string& allowedButtons) override;
    };

    CUIWinMsgBox(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
        const std::string& allowedButtons);
    ~CUIWinMsgBox() override;

    // The root panel of 800 x 480 holding the box-type deck.
    UIF::CUIFWidget* buildLayout() override;
};

} // namespace UIMRX
