#pragma once

namespace UICEby {

// A listener of the hoop model. Every operation does nothing unless a
// listener overrides it. The model does not own its listeners; a listener
// unregisters before it goes. UI thread.
class IUIEbyHoopCB {
public:
    IUIEbyHoopCB() = default;
    IUIEbyHoopCB(const IUIEbyHoopCB&) = delete;
    IUIEbyHoopCB& operator=(const IUIEbyHoopCB&) = delete;
    virtual ~IUIEbyHoopCB() = default;

    // A hoop status named a known hoop.
    virtual void onHoopAttached() {}
    // The attached hoop is another one now.
    virtual void onAttachedHoopChanged() {}
    // The hoop data behind the selected hoop changed (another hoop or
    // another presser foot).
    virtual void onHoopDataChanged() {}
    // A hoop status with moving status 0 arrived.
    virtual void onHoopMoving() {}
    // A hoop status with moving status 2 arrived.
    virtual void onHoopMovingNotAllowed() {}
    // A hoop status named no known hoop.
    virtual void onNoHoopAttached() {}
    // The model stored a new hoop position.
    virtual void onHoopPositionChanged() {}
    // A hoop status with moving status 1 or 2 arrived, before it is weighed.
    virtual void onHoopStatusReceived() {}
    // The operator's hoop selection changed.
    virtual void onSelectedHoopChanged() {}
};

} // namespace UICEby
