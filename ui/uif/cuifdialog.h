#pragma once

#include "peg/PegWindow.h"

namespace UIF {

// Puts a window's root widget on top of the screen: modally, with a nested
// kit loop that returns when the dialog closes, or modelessly. Opening one
// hides what is visible below it; closing one shows again what it hid,
// down to and including the next dialog layer.
class CUIFDialog : public PegDialog {
public:
    static constexpr std::uint16_t kKeepBelowShown = statusKeepShown;
    static constexpr std::uint16_t kDialogLayer = statusDialogLayer;

    // The content is required.
    explicit CUIFDialog(PegThing* content);
    ~CUIFDialog() override;

    // Returns once the dialog is closed.
    void showModal(PegThing* root);
    void show(PegThing* root);
    void removeChild(PegThing* child, bool draw = true) override;

    bool isModal() const { return mModal; }
    PegThing* getContent() const { return mContent; }

protected:
    // For the context help, which checks its window itself.
    struct CUnchecked {};
    CUIFDialog(PegThing* content, CUnchecked);

    // Steps shared by both shows: hides what is below, then adds the dialog.
    void open(PegThing* root, bool hideBelow);
    // The content went: the dialog closes.
    virtual void onContentRemoved();

    bool mModal = false;

private:
    void init(PegThing* content);

    PegThing* mContent = nullptr;
};

} // namespace UIF
