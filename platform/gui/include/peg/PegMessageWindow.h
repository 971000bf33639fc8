#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "peg/PegWindow.h"

class PegTextButton;

// A dialog with a title, a text of one or more lines and, with the style
// bit for it, an OK button that closes it. It lays itself out from its texts
// and opens in the middle of its owner, or of the screen without one.
class PegMessageWindow : public PegDialog {
public:
    static constexpr std::uint16_t okId = 1; // the result of a close by OK
    static constexpr int padding = 10;
    static constexpr int minimumWidth = 200;
    static constexpr int buttonWidth = 80;
    static constexpr int buttonHeight = 28;

    PegMessageWindow(const char* title, const char* text, std::uint16_t style, const PegBitmap* icon = nullptr,
        PegThing* owner = nullptr);
    ~PegMessageWindow() override;

    const std::string& getText() const { return mText; }
    const PegBitmap* getIcon() const { return mIcon; }
    PegThing* getOwner() const { return mOwner; }
    PegTextButton* okButton() const { return mOk; }

protected:
    void placeForExecute() override;
    void drawDecoration() override; // the title bar and the text

private:
    void layout();

    std::string mText;
    std::vector<std::string> mLines;
    const PegBitmap* mIcon;
    PegThing* mOwner;
    PegTextButton* mOk = nullptr;
    int mLineHeight = 0;
};
