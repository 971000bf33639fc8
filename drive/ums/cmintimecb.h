#pragma once

namespace UMS {

class CManager2Encoder;

// What the windows tell the minimum-time manager.
class CMinTimeCB {
public:
    virtual ~CMinTimeCB() = default;
    // The window's minimum time or maximum speed changed.
    virtual void onWindowNotice(CManager2Encoder& window) = 0;
    virtual void addWindow(CManager2Encoder& window) = 0;
    virtual void removeWindow(CManager2Encoder& window) = 0;
};

} // namespace UMS
