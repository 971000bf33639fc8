#pragma once

#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uimrx/iscreenbinder.h"

#include <cstdint>
#include <map>
#include <string>

namespace UIMRX {

// The window of every message box: the generated layout of all box types,
// one card a type on the box-type deck, which shows the card tagged with the
// box's type. A type without a card shows the background only and ends with
// a close request.
class CUIWinMsgBox : public TWindowBinder<UICUtil::IUIWinMsgBox> {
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

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    UIF::CUIFPresentationModel* getBoundKeyModel(const char* label) override;
    UIF::IUIFActionCB* getBoundTextAction(const char* text) override;
    void keepBuilt(const char* name, UIF::CUIFWidget* widget) override;

    // A widget of the layout by its name in the screen table (a key: its
    // row's name, "_" and its column); none before the layout is built or
    // for an unknown name. Valid while the box is shown.
    UIF::CUIFWidget* findBuilt(const std::string& name) const;
    const std::map<std::string, UIF::CUIFWidget*>& getBuiltWidgets() const { return mBuilt; }

private:
    std::map<std::string, UIF::CUIFWidget*> mBuilt;
};

} // namespace UIMRX
