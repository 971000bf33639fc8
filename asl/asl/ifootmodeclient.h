#pragma once

namespace ASL {

// What the foot's parameter handler needs of the manager.
class IFootModeClient {
public:
    virtual ~IFootModeClient() = default;
    // The stitch-length range of the present VSR_MODE.
    virtual void sendRange() = 0;
    virtual void requestSensorTestStart() = 0;
};

// What the parameter handler hands the shot mode and the securing-stitch
// switch to (the sensor-data and sewing commands).
class IShotModeClient {
public:
    virtual ~IShotModeClient() = default;
    virtual void setShotMode(bool on) = 0;
    virtual bool getShotMode() const { return false; }
    virtual void setInsertSecuringStitches(bool) {}
};

} // namespace ASL
