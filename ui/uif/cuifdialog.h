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

    // Adds a screen's tree to the root behind the dialogs in front of it, so
    // that an open box or popup stays on top until it closes. Behind a
    // dialog that hid what was below it the tree waits hidden, and shows
    // when that dialog closes; without a dialog in front it goes in front.
    static void addBelowDialogs(PegThing* root, PegThing* tree);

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
    // Opening hid what was below the dialog.
    bool mHidBelow = false;
};

} // namespace UIF
