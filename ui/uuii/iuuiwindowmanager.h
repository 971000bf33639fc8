#pragma once

#include <cstdint>

class PegThing;

namespace UUII {

// What the window and the UI need to know of the screen: its size, the
// window's title and the thing windows and dialogs are added to.
class IUUIWindowManager {
public:
    virtual ~IUUIWindowManager();

    virtual const char* getTitle() = 0;
    virtual void getScreenSize(std::int32_t& width, std::int32_t& height) = 0;
    virtual PegThing* getRootThing() = 0;
    virtual PegThing* getSecondRootThing() = 0;
    // Once, after the window is shown.
    virtual void onWindowCreated();

    // The process-wide screen size: 320 x 240 until the main application
    // sets its own (800 x 480) while it initialises.
    static void getProcessScreenSize(std::int32_t& width, std::int32_t& height);
    static void setProcessScreenSize(std::int32_t width, std::int32_t height);
};

} // namespace UUII
