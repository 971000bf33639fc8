#pragma once

#include "frame/bti/cmutex.h"
#include "machine/pdci/iscreensource.h"
#include "peg/PegTypes.h"

#include <optional>

class L32Screen;

namespace UUIWin32 {

// The display snapshot's view of the screen window: the screen object's
// area as last shown and the kit's capture of the shown frame. The UI
// thread keeps it up to date; any thread may ask.
class CScreenSource : public PDCI::IScreenSource {
public:
    // UI thread: the screen shows, with the screen object's area (none
    // without one); the screen is going; a pass showed the object there.
    void attach(L32Screen* screen, std::optional<PegRect> area);
    void detach();
    void setScreenObject(std::optional<PegRect> area);

    bool getScreenOrigin(std::int16_t& left, std::int16_t& top) override;
    // The area clipped to the screen, in 32-bit pixels as shown.
    bool capture(PDCI::CScreenCapture& capture) override;

private:
    BTI::CMutex mLock;
    L32Screen* mScreen = nullptr;
    std::optional<PegRect> mArea;
};

} // namespace UUIWin32
