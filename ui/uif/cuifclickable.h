#pragma once

#include <cstdint>

#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifactioncb.h"

namespace UIF {

class CUIFLoadableBitmapProvider;
class CUIFPresentationModel;
class CUIFScrollablePanel;

// A touchable widget: a press with visual feedback, optional auto-repeat
// (kit timer 1 after 9 ticks, then every 7) or long press (timer 1 after 10
// ticks, once), and the firing of the action list, on press (kit style bit
// 0x0008) or on release. A disabled clickable takes presses and keys but
// does nothing with them. UI thread only.
class CUIFClickable : public CUIFWidget {
public:
    static constexpr std::uint16_t kStyleFireOnPress = 0x0008;
    static constexpr std::uint16_t kSignalClicked = 0x0100;
    static constexpr std::uint16_t kRepeatTimer = 1;
    // Option 1: hidden by its presentation model, it shows disabled.
    static constexpr std::uint32_t kOptionShowInsteadOfHide = 1;
    enum ERepeatMode : std::int32_t { eRepeatNone = 0, eRepeatAuto = 1, eRepeatLongPress = 2 };

    // Runs its clickable's action list (no kit signal).
    class CActionAction : public IUIFActionCB {
    public:
        explicit CActionAction(CUIFClickable* clickable)
            : mClickable(clickable)
        {
        }
        void execute(CUIFWidget* widget) override;

    private:
        CUIFClickable* mClickable;
    };

    CUIFClickable(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    ~CUIFClickable() override;

    int message(const PegMessage& msg) override;
    bool isEnabled() override;
    bool isVisible() override;

    virtual bool isBusy() { return mPressed; }
    // Signals the parent (clicked) when it may, then runs the action list.
    virtual void fireAction(std::int32_t repeatCount);
    virtual void onLongPress() {}
    virtual void setPressed();
    virtual void releasePressed();

    void setRepeatMode(std::int32_t mode) { mRepeatMode = mode; }
    std::int32_t getRepeatMode() const { return mRepeatMode; }
    void setOptionFlags(std::uint32_t bits, bool on);
    std::uint32_t getOptionFlags() const { return mOptions; }
    void setEnabledModel(CUIFPresentationModel* model);
    CUIFPresentationModel* getEnabledModel() const { return mEnabledModel; }
    void clearFrameStyleFlag();
    IUIFActionCB* createClickAction();
    bool isPressed() const { return mPressed; }
    // Style bit 0x0008 set and no scrollable panel above.
    bool firesOnPress() const;
    // The nearest scrollable panel above, or none.
    CUIFScrollablePanel* scrollingAncestor() const;

    // Shared by every clickable.
    static PegPoint getPressPoint();
    static std::int32_t getRepeatCount();
    // Forgets the pressed-feedback picture (tests; the next press looks again).
    static void resetPressedFeedback();

protected:
    CUIFClickable(const CUIFClickable& other);
    void drawImagesAndTexts() override;

private:
    void killRepeatTimer();
    void releaseCaptures();
    bool holdsCapture() const;
    PegRect feedbackRect(const PegBitmap& bitmap) const;

    std::int32_t mRepeatMode = eRepeatNone;
    bool mPressed = false;
    std::uint32_t mOptions = 0;
    CUIFPresentationModel* mEnabledModel = nullptr;
};

} // namespace UIF
