#include "ui/uimrx/cuiwinmsgbox.h"

#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifpanel.h"

#include <memory>

namespace UIMRX {

std::int32_t CUIWinMsgBox::CFactory::createAndShow(std::int32_t type, const std::string& text,
    const PARI::CParameterPtr& value, UICUtil::IUIWinMsgBox** slot, const std::string& allowedButtons)
{
    auto window = std::make_unique<CUIWinMsgBox>(type, text, value, allowedButtons);
    if (slot != nullptr)
        *slot = window.get();
    const std::int32_t result = window->show();
    // A caller that kept the slot would reach a deleted window.
    if (slot != nullptr && *slot == window.get())
        *slot = nullptr;
    return result;
}

CUIWinMsgBox::CUIWinMsgBox(
    std::int32_t type, const std::string& text, const PARI::CParameterPtr& value, const std::string& allowedButtons)
    : IUIWinMsgBox(type, text, value, allowedButtons)
{
}

CUIWinMsgBox::~CUIWinMsgBox() = default;

UIF::CUIFWidget* CUIWinMsgBox::buildLayout()
{
    auto* root = new UIF::CUIFPanel(0, 0, kWidth, kHeight);
    root->addStatus(kFullScreen);
    auto* deck = new UIF::CUIFCardDeck(0, 0, kWidth, kHeight, getTypeModel());
    deck->addStatus(kFullScreen);
    root->addChild(deck, true);
    return root;
}

} // namespace UIMRX
