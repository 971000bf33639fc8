#pragma once

#include <cstdint>
#include <string>

#include "peg/PegThing.h"

// The kit's own push button: a raised box with a centred text. A press and
// a release inside it, or Return or the space bar while it has the focus,
// send its parent the clicked signal (8).
class PegTextButton : public PegThing {
public:
    static constexpr int clicked = 8;

    PegTextButton(const PegRect& rect, const char* text, std::uint16_t id);
    ~PegTextButton() override;

    int message(const PegMessage& msg) override;
    void draw() override;

    const std::string& getText() const { return mText; }
    bool isPressed() const { return mPressed; }

private:
    void setPressed(bool pressed);

    std::string mText;
    bool mPressed = false;
};
