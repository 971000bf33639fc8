#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "io/iopi/imachineposition.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace IOPI {
class IDigitalInput;
class IDigitalOutput;
} // namespace IOPI

namespace UMS {

class CActualPosition;
class CEncoder2Window;
class CManager2Encoder;
class CMinTimeCB;
class CPropagatePosParam;
class CSyncLostObserver;
class CSyncObserver;
class CWindow2Msg;
class CWindowData;

// Cuts the shaft's revolution into the named windows of its record: one
// step object per encoder step, armed only at window edges; a step passed
// reaches the windows there, which tell their callbacks. One instance, on
// the main-shaft thread.
class CWindowEncoderManager : public IOPI::IMachinePosition::IPositionCB,
                              public SERI::IComplexType,
                              public SERI::IComplexTypeFactory,
                              public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
public:
    static constexpr const char* kClassName = "UMS_WindowEncoderManager";
    static constexpr const char* kProbeOutput = "doProbe1";
    static constexpr const char* kProbeWindow = "ProbeWindow";

    // A second instance is a program error.
    CWindowEncoderManager(const void* owner, OMThread* thread);
    ~CWindowEncoderManager() override;
    // The instance, for its owner only.
    static CWindowEncoderManager* getInstance(const void* owner);

    void setMinTimeCB(CMinTimeCB* callback) { mMinTimeCB = callback; }
    CMinTimeCB* getMinTimeCB() const { return mMinTimeCB; }
    // The boot steps.
    bool readConfiguration();
    void initialize(SYMI::CConfirmationTokenPtr token);

    // The encoder's interrupt at an armed step: posts the step's event.
    void onPosition(std::int32_t position, bool forward) override;

    // From the measured speed ("diSpeed2", rpm): +1 or -1 while it is not 0
    // ("diUmsAbDirection" gives the way), 0 while the shaft stands.
    std::int32_t getDirection();
    bool isDirectionForward();
    bool readEncoderPosition(std::int32_t& step);
    // A name the components use themselves: unknown is a program error.
    CManager2Encoder* findWindow(const std::string& name);
    // A name from outside: unknown is an Error trace, no assertion.
    CManager2Encoder* lookUpWindow(const std::string& name);
    CEncoder2Window* getEncoder2Window(std::uint32_t step);
    void enableCompare(std::uint32_t step);
    void disableCompare(std::uint32_t step);
    // The sync observers' reports.
    void onSync(std::uint32_t step, bool forward);
    void onSyncLost();
    bool isSynchronised() const { return mSynchronised; }

    std::uint32_t getEncoderSize() const { return mEncoderSize; }
    std::uint32_t getReactionTimeUs() const { return mReactionTimeUs; }
    // The signed speed of the window-time estimates (rpm).
    void setSpeed(std::int32_t rpm) { mSpeed = rpm; }
    std::int32_t getSpeed() const { return mSpeed; }
    const std::map<std::string, CManager2Encoder*>& getWindows() const { return mWindows; }
    OMThread* getThread() const { return mThread; }

    // Windows by class name; none for another name.
    SERI::IComplexType* create(const char* className) override;
    const char* getClassName() const override { return kClassName; }
    // "EncoderSize", "ReactionTimeUs", "Windows".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::uint32_t mEncoderSize = 10;
    std::uint32_t mReactionTimeUs = 2300;

private:
    const void* mOwner;
    OMThread* mThread;
    std::uint16_t mObjectId = 1;
    std::map<std::string, CManager2Encoder*> mWindows;
    std::vector<std::unique_ptr<CEncoder2Window>> mSteps;
    CMinTimeCB* mMinTimeCB = nullptr;
    std::int32_t mSpeed = 0;
    bool mSynchronised = false;
    IOPI::IMachinePosition* mPosition = nullptr;
    IOPI::IDigitalInput* mDirection = nullptr;
    IOPI::IDigitalInput* mMeasuredSpeed = nullptr;
    IOPI::IDigitalOutput* mProbe = nullptr;
    std::unique_ptr<CSyncObserver> mSyncObserver;
    std::unique_ptr<CSyncLostObserver> mSyncLostObserver;
    std::unique_ptr<CWindow2Msg> mWindow2Msg;
    std::unique_ptr<CPropagatePosParam> mPropagatePosParam;
    std::unique_ptr<CActualPosition> mActualPosition;
    std::unique_ptr<CWindowData> mWindowData;
};

} // namespace UMS
