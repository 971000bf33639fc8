#pragma once

#include <cstdint>
#include <vector>

#include "peg/PegThing.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactioncb.h"

struct PegBitmap;

namespace UIF {

class CUIFWidget;
class IUIFActionPosCB;

// Slides a widget from an offset to its home (in) or from home to an offset
// (out) along an easing curve, one point per kit tick (timer 142); without
// a widget it hands the positions to a position callback. It is an action:
// layouts make it a widget's show callback so that the widget slides in
// whenever it is shown. The start goes through the kit queue (message
// 0x4000), so a fader run from a show callback starts after the show.
//
// A kit thing of its own, never in the tree.
class CUIFFader : public PegThing, public IUIFActionCB {
public:
    static constexpr std::uint16_t kStartMessage = 0x4000;
    static constexpr std::uint16_t kStepTimer = 142;
    enum EDirection : std::int32_t { eSlideIn = 0, eSlideOut = 1 };

    // A value model that lets a fader play before it takes a new value: a
    // card deck bound to it lets its card slide out before the next shows.
    class CModel : public CUIFValueModel, public CUIFModelCB {
    public:
        // Sets the model's inner model to a value when the slide has ended.
        class CActionApply : public IUIFActionCB {
        public:
            CActionApply(float value, CModel* model)
                : mValue(value)
                , mModel(model)
            {
            }
            void execute(CUIFWidget* widget) override;
            void detach() { mModel = nullptr; }

        private:
            float mValue;
            // No reference: the model holds the fader that holds this.
            CModel* mModel;
        };

        // Makes a fader the model's exit fader; a widget's show callback.
        class CActionRegisterExitValueFader : public IUIFActionCB {
        public:
            CActionRegisterExitValueFader(CModel* model, CUIFFader* fader);
            ~CActionRegisterExitValueFader() override;
            void execute(CUIFWidget* widget) override;

        private:
            CModel* mModel = nullptr;
            CUIFFader* mFader = nullptr;
        };

        // With a new default value model when none is given.
        explicit CModel(CUIFValueModel* inner = nullptr);
        ~CModel() override;

        float getDefault() override;
        float getMax() override;
        float getMin() override;
        float getValue() override;
        void setDefault(float value) override;
        void setMax(float value) override;
        void setMin(float value) override;
        // A new value waits for the exit fader's slide; the current value
        // again turns into the exit value when there is one.
        void setValue(float value) override;
        void modelChanged() override { notifyListeners(); }

        // Negative: none.
        void setExitValue(float value) { mExitValue = value; }
        float getExitValue() const { return mExitValue; }
        void setExitFader(CUIFFader* fader);
        CUIFValueModel* getInner() const { return mInner; }
        CUIFFader* getExitFader() const { return mExitFader; }

    private:
        CUIFValueModel* mInner = nullptr;
        float mExitValue = -1.0F;
        CUIFFader* mExitFader = nullptr;
        CActionApply* mPendingApply = nullptr;
    };

    // Snapshot mode 1: always move a picture of the widget; 2: only when
    // sliding in a widget wider than 200 pixels; others: never.
    CUIFFader(CUIFWidget* widget, std::int32_t direction, std::int32_t offsetX, std::int32_t offsetY,
        std::int32_t easing, std::int32_t durationMs, IUIFActionCB* completion, std::int32_t snapshotMode = 2);
    CUIFFader(std::int32_t direction, std::int32_t baseX, std::int32_t baseY, std::int32_t offsetX,
        std::int32_t offsetY, std::int32_t easing, std::int32_t durationMs, IUIFActionPosCB* positionCB,
        IUIFActionCB* completion);
    ~CUIFFader() override;

    // Finishes a running slide, then starts over.
    void execute(CUIFWidget* widget) override;
    int message(const PegMessage& msg) override;

    // The path for the current settings: duration / 50 steps (at least one),
    // ending at the end point.
    static std::vector<PegPoint> computePoints(std::int32_t direction, std::int32_t offsetX, std::int32_t offsetY,
        std::int32_t easing, std::int32_t durationMs);

    // Replaces the completion action (one reference).
    void setCompletionAction(IUIFActionCB* action);
    bool isRunning() const { return mRunning; }
    const std::vector<PegPoint>& getPoints() const { return mPoints; }
    std::int32_t getStepIndex() const { return mStepIndex; }

private:
    bool widgetShown() const;
    bool ancestorShowsSnapshot() const;
    bool wantsSnapshot() const;
    void start();
    // Applies the next point; false when none remain.
    bool step();
    void moveWidget(const PegPoint& delta);
    void finish();
    void dropSnapshot();

    std::int32_t mEasing;
    std::int32_t mStepIndex = 0;
    std::int32_t mOffsetX;
    std::int32_t mOffsetY;
    std::int32_t mDirection;
    std::int32_t mSnapshotMode = 2;
    bool mRunning = false;
    PegBitmap* mSnapshot = nullptr;
    std::int32_t mBaseX = 0;
    std::int32_t mBaseY = 0;
    std::int32_t mDuration;
    std::vector<PegPoint> mPoints;
    CUIFWidget* mWidget = nullptr;
    IUIFActionCB* mCompletion = nullptr;
    IUIFActionPosCB* mPositionCB = nullptr;
    PegPoint mLastDelta;
};

} // namespace UIF
