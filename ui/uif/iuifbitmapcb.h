#pragma once

namespace UIF {

class IUIFBitmapProvider;

// What shows a bitmap provider's picture (widgets, picture items of help
// pages): told when an animated picture changes. Its pairs in the
// bitmap-callback registry go with it.
class IUIFBitmapCB {
public:
    virtual ~IUIFBitmapCB();

    // Asks the holder to redraw.
    virtual void bitmapChanged(IUIFBitmapProvider* provider);
    virtual bool wantsPlayPauseDecoration(IUIFBitmapProvider* provider);

    bool isRegistered() const { return mRegistered; }
    void setRegistered(bool registered) { mRegistered = registered; }

protected:
    IUIFBitmapCB() = default;
    IUIFBitmapCB(const IUIFBitmapCB&) {}
    IUIFBitmapCB& operator=(const IUIFBitmapCB&) { return *this; }

private:
    bool mRegistered = false;
};

} // namespace UIF
