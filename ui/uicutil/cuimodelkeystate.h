#pragma once

#include "machine/kici/cmsgkickeystatechanged.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifpresentationmodel.h"

#include <cstdint>

namespace UICUtil {

// Mirrors the pressed state of the first key of a key function: selected
// while the key is down, enabled when the function has a key at all.
class CUIModelKeyState : public UIF::CUIFPresentationModel,
                         public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver {
public:
    // Makes the key-state models of an application.
    class CUIModelKeyStateFactory : public UICI::IUIBehavior {
    public:
        // Whether the word is set.
        bool set(std::uint32_t word);
        std::uint32_t getWord() const { return mWord; }
        // A new model of the function's first key; not yet referenced.
        CUIModelKeyState* createKeyStateModel(std::uint16_t functionCode);

    private:
        std::uint32_t mWord = 0;
    };

    // Without a map entry or a key the model stays unbound.
    explicit CUIModelKeyState(std::uint16_t functionCode);
    ~CUIModelKeyState() override;

    bool isSelected() override { return mPressed; }
    bool isEnabled() override { return mBound; }
    void onMessage(const KICI::CMsgKICKeyStateChanged& message) override;

    std::uint16_t getKeyCode() const { return mKeyCode; }

private:
    bool mPressed = false;
    bool mBound = false;
    std::uint16_t mKeyCode = 0;
};

} // namespace UICUtil
