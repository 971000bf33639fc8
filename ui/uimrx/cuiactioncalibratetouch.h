#pragma once

#include "machine/maci/cmsgmacenterinitialmode.h"
#include "machine/pdci/itouchcalibrationcb.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "peg/PegWindow.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uicutil/cuiselfreference.h"

#include <cstdint>

namespace PDCI {
class ITouchControl;
}

namespace UICI {
class CUIParameters;
class IMIEMapAction;
} // namespace UICI

namespace UIMRX {

// Leads the user through the calibration of the touch panel: a white
// window over the machine screen shows a crosshair at three targets one
// after the other while the touch control measures a touch at each, then
// waits for the control's verdict. Started for the run mode UICalibration,
// a success is recorded (273 = 1, settings stored) and the initial mode is
// asked for either way. Fired again while it runs, it does nothing. The
// touch control may report from any thread: its callbacks only post. Made
// with new; its own chart ends it after the last reference. UI thread.
class CUIActionCalibrateTouch : public OMReactive,
                                public UICI::IUIAction,
                                public PDCI::ITouchCalibrationCB,
                                public UICI::IUIBehavior,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender,
                                public MACI::CMsgMACEnterInitialMode::CMsgMACEnterInitialModeSender {
public:
    static constexpr std::int32_t kCalibrationDone = 273;
    static constexpr std::int32_t kContrast = 74;
    static constexpr std::int32_t kBrightness = 75;
    static constexpr float kKnobDegrees = 500.0F;
    static constexpr std::int32_t kTargetInset = 40;
    static constexpr std::uint16_t kWindowStatus = 0x2000;
    static constexpr std::uint16_t kFailureStyle = 48;

    // The crosshair over the whole screen.
    class CCalibrateWindow : public PegWindow {
    public:
        static constexpr int kArm = 30;
        static constexpr int kSquare = 6;
        static constexpr int kIconOffset = 8;
        static constexpr int kIconSide = 22;

        explicit CCalibrateWindow(const PegRect& rect);
        ~CCalibrateWindow() override;
        void draw() override;

        std::int32_t crossX = -1;
        std::int32_t crossY = -1;
    };

    struct STarget {
        std::int32_t x;
        std::int32_t y;
        bool operator==(const STarget&) const = default;
    };

    CUIActionCalibrateTouch(OMThread* thread = nullptr);

    // A widget or the setup sub-application starts a calibration.
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    // The last reference ends the chart, which then deletes the action.
    void destroyUnreferenced() override;

    void onCalibrationDone(bool succeeded) override;
    void onCalibrationPointDone(bool succeeded) override;

    // Takes the own reference.
    bool create() override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    // Looks up the touch control once.
    bool resolveRelations() override;
    void terminate() override;
    // Binds the chart to the thread and starts it.
    bool startBehavior(OMThread* thread) override;
    using OMReactive::startBehavior;
    void start() override {}

    // The next calibration ends by asking for the initial mode.
    void setEnterInitialModeWhenDone() { enterInitialModeWhenDone = true; }
    bool getEnterInitialModeWhenDone() const { return enterInitialModeWhenDone; }
    void setParamAdapters(UICI::CUIParameters* parameters) { paramAdapters = parameters; }
    // The knob map the calibration binds; the main application's unless set.
    void setEncoderMap(UICI::IMIEMapAction* map) { mEncoderMap = map; }

    PDCI::ITouchControl* getTouchControl() const { return touchControl; }
    CCalibrateWindow* getCalibrateWindow() const { return calibrateWindow; }
    STarget getTarget(int point) const;
    bool isIdle() const;
    bool isCalibrating() const;
    // 1 to 3 in a point state, 0 otherwise.
    int getPoint() const;
    bool isWaitingForConfirmation() const;

    // The targets inside a screen rectangle (inclusive corners).
    static void computeTargets(const PegRect& screen, STarget targets[3]);

private:
    struct Chart;
    ~CUIActionCalibrateTouch() override;

    void post(OMEvent* event);
    void beginTouchCalibration();
    void enterPoint(int point);
    void endTouchCalibration(bool success);
    // The own knob bindings go and the window with them.
    void releaseScreen();
    UICI::IMIEMapAction* encoderMap() const;

    bool enterInitialModeWhenDone = false;
    std::int32_t targetX1 = 0;
    std::int32_t targetX2 = 0;
    std::int32_t targetX3 = 0;
    std::int32_t targetY1 = 0;
    std::int32_t targetY2 = 0;
    std::int32_t targetY3 = 0;
    UICI::CUIParameters* paramAdapters = nullptr;
    PDCI::ITouchControl* touchControl = nullptr;
    CCalibrateWindow* calibrateWindow = nullptr;
    UICI::IMIEMapAction* mEncoderMap = nullptr;
    // The pushes of the running calibration, whose pops take exactly them.
    UICI::IUIAction* mKnobPushes[2] = { nullptr, nullptr };
    UICUtil::CUISelfReference mSelf;
    OMChartPtr<Chart> mChart;
};

} // namespace UIMRX
