#pragma once

#include <cstdint>
#include <string>

#include "peg/PegThing.h"

// A thing that paints a background and a frame, and can run modally.
//
// Style bits: no frame (0x0001), thin frame of 1 pixel (0x0002), raised
// frame of 2 pixels (0x0004), thick frame of 3 pixels (0x0020); a message
// window adds its OK button with 0x0010.
class PegWindow : public PegThing {
public:
    static constexpr std::uint16_t styleNoFrame = 0x0001;
    static constexpr std::uint16_t styleThinFrame = 0x0002;
    static constexpr std::uint16_t styleRaisedFrame = 0x0004;
    static constexpr std::uint16_t styleOkButton = 0x0010;
    static constexpr std::uint16_t styleThickFrame = 0x0020;

    explicit PegWindow(const PegRect& rect = PegRect(), std::uint16_t style = styleNoFrame);
    ~PegWindow() override;

    // Close (6) takes the window off the screen and destroys it, and ends its
    // modal loop.
    int message(const PegMessage& msg) override;
    void draw() override;
    void initClient() override;

    // Runs a nested loop until the window is closed (or taken off the screen,
    // or the kit exits) and answers the window's result. A window with no
    // parent is first placed and added to the presentation manager. Called
    // during a drawing pass it is a program fault: reported, and nothing opens.
    virtual int execute();

    int frameWidth() const;
    bool isExecuting() const { return mExecuting > 0; }
    int getResult() const { return mResult; }
    void setResult(int result) { mResult = result; }

protected:
    // Where execute puts a window it adds: the middle of the screen.
    virtual void placeForExecute();
    void drawFrame();
    // What a window draws between its frame and its children.
    virtual void drawDecoration();

private:
    int mExecuting = 0;
    bool mClosed = false;
    int mResult = 0;
};

// A window with an optional title bar.
class PegDecoratedWindow : public PegWindow {
public:
    static constexpr int titleHeight = 20;

    explicit PegDecoratedWindow(
        const PegRect& rect = PegRect(), const char* title = nullptr, std::uint16_t style = styleThinFrame);
    ~PegDecoratedWindow() override;

    void initClient() override;

    const std::string& getTitle() const { return mTitle; }
    void setTitle(const char* title);
    PegRect titleRect() const;

protected:
    void drawDecoration() override; // the title bar

private:
    std::string mTitle;
};

// A decorated window that closes when one of its own kit buttons is
// clicked, with that button's id as the result.
class PegDialog : public PegDecoratedWindow {
public:
    static constexpr std::uint16_t defaultStyle = styleRaisedFrame;

    explicit PegDialog(const char* title = nullptr, std::uint16_t style = defaultStyle);
    PegDialog(const PegRect& rect, const char* title, std::uint16_t style = defaultStyle);
    ~PegDialog() override;

    int message(const PegMessage& msg) override;
};
