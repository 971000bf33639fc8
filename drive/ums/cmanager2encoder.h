/*
 * Holds the state that encoder windows share and leaves the reaction to positions, speeds and
 * times to derived classes. A derived class takes in positions through onEncoderPosition and uses
 * the protected notify to pass window changes to the registered callbacks, together with mList.
 * Bounds are inclusive encoder steps, times are microseconds and speeds are rpm. Callbacks, list,
 * probe and manager are plain pointers that this class doesn't delete, so their owners must keep
 * them alive while they are in use.
 */
#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>
#include <vector>

namespace IOPI {
class IDigitalOutput;
}

namespace UMSI {
class CWindow2ReceiverList;
}

namespace UMS {

class CMinTimeCB;
class CWindowCB;
class CWindowEncoderManager;

// The base of every named encoder window: its geometry in encoder steps, its
// minimum time and maximum speed, and the callbacks it tells.
class CManager2Encoder : public SERI::IComplexType {
public:
    // The largest std::int32_t, so a search for the lowest speed needs no special case for a
    // window without a limit.
    static constexpr std::int32_t kNoLimit = 0x7FFFFFFF;

    ~CManager2Encoder() override;

    virtual bool initWindow(CWindowEncoderManager* manager, const std::string& name) = 0;
    virtual std::uint32_t getStart() const { return mStart; }
    virtual std::uint32_t getStop() const { return mStop; }
    virtual bool isInWindow() const { return mInWindow; }
    virtual std::int32_t getMaxSpeed() const { return mMaxSpeed; }
    virtual std::int32_t getWindowTimeAtSpeed(std::int32_t rpm) const = 0;
    virtual std::uint32_t getReactionTime() const = 0;
    virtual bool getUseBrake() const { return mUseBrake; }
    virtual void onEncoderPosition(std::uint32_t step, bool forward, std::uint64_t stamp) = 0;
    virtual bool addWindowCB(CWindowCB* callback, bool reportNow) = 0;
    virtual void setMaxSpeed(std::int32_t rpm, bool useBrake) = 0;
    virtual void setMinWindowTime(std::uint32_t us, bool useBrake, bool fromSpeed) = 0;
    virtual bool removeWindowCB(CWindowCB* callback) = 0;

    // No id is kept at this level: it reads as 0, and one that is set is dropped.
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    const std::string& getName() const { return mName; }
    bool isActive() const { return mActive; }
    std::uint32_t getMinWindowTime() const { return mMinWindowTimeUs; }
    // Not virtual: reads mStart itself, even where a derived class overrides getStart.
    std::uint32_t getCurrentStart() const { return mStart; }
    std::uint32_t getCurrentStop() const { return mStop; }
    std::uint32_t getLength() const { return mLength; }
    std::size_t getCallbackCount() const { return mCallbacks.size(); }
    void setList(UMSI::CWindow2ReceiverList* list) { mList = list; }
    void setMinTimeCB(CMinTimeCB* callback) { mMinTimeCB = callback; }
    void setProbe(IOPI::IDigitalOutput* probe) { mProbe = probe; }

    // The steps of [start, stop] of a revolution of encoderSize steps.
    static std::uint32_t lengthOf(std::uint32_t start, std::uint32_t stop, std::uint32_t encoderSize);
    // Whether step lies in [start, stop], across 0 when start > stop.
    static bool contains(std::uint32_t start, std::uint32_t stop, std::uint32_t step);

protected:
    // Tells every callback, in registration order.
    void notify(bool inWindow, std::int32_t direction, std::int32_t windowTimeUs);

    bool mInWindow = false;
    // Negative means that no maximum is set. 0 is a real limit of 0 rpm.
    std::int32_t mMaxSpeed = -1;
    std::uint32_t mMinWindowTimeUs = 0;
    std::int32_t mWindowTimeUs = 0;
    bool mActive = false;
    bool mUseBrake = false;
    // A start greater than the stop is valid and means that the window runs across step 0.
    std::uint32_t mStart = 0;
    std::uint32_t mStop = 0;
    std::string mName;
    std::uint32_t mLength = 0;
    UMSI::CWindow2ReceiverList* mList = nullptr;
    CMinTimeCB* mMinTimeCB = nullptr;
    std::vector<CWindowCB*> mCallbacks;
    IOPI::IDigitalOutput* mProbe = nullptr;
    CWindowEncoderManager* mManager = nullptr;
};

} // namespace UMS
