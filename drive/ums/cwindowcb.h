#pragma once

#include <cstdint>
#include <string>

namespace UMSI {
class CWindow2ReceiverList;
}

namespace UMS {

class CManager2Encoder;
class CWindowEncoderManager;

// Connects an object to a named encoder window: the window tells it each
// entry and exit.
class CWindowCB {
public:
    virtual ~CWindowCB();

    // The window's notice: entered (true) or left, direction +1 or -1, the
    // window time and the handle of the window's receivers.
    virtual void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction,
        std::int32_t windowTimeUs, UMSI::CWindow2ReceiverList* list)
        = 0;

    void setWindowEncoderManager(CWindowEncoderManager* manager) { mManager = manager; }
    CWindowEncoderManager* getWindowEncoderManager() const { return mManager; }

    // On: registers at the named window (a report of the current state when
    // asked) and answers it; none for a name the manager lacks (an error
    // trace, no assertion: the name may come from outside). Off: leaves the
    // window and answers none.
    CManager2Encoder* registerAtWindow(const std::string& windowName, bool on, bool reportNow);
    CManager2Encoder* registerAtWindowObject(CManager2Encoder* window, bool on, bool reportNow);

private:
    CWindowEncoderManager* mManager = nullptr;
};

} // namespace UMS
