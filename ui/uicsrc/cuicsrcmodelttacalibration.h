#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"
#include "ui/uici/iuithing.h"
#include "ui/uicutil/cuiselfreference.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class CUIFSimpleTextProvider;
class CUIFWidget;
} // namespace UIF

namespace UICSrc {

// The chart of the thread-tension actuator's calibration: the factory and
// the service curve (vector parameters 627 and 628) on one common range,
// and a vertical marker at the thread tension (parameter 300) with the
// stepper position. A curve's value toggles it. The curves are made at the
// first draw of a bound widget. UI thread.
class CUICSrcModelTTACalibration : public UICI::IUIThing, public UIF::CUIFValueModel {
public:
    static constexpr std::int32_t kMargin = 15;
    static constexpr std::int32_t kFactoryCurve = 627;
    static constexpr std::int32_t kServiceCurve = 628;
    static constexpr std::int32_t kThreadTension = 300;

    // One curve: a vector parameter, drawn while visible.
    class CTrack : public UIF::CUIFDefaultPresentationModel,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        CTrack(UIF::CUIFValueModel* owner, std::int32_t id, const UIF::CUIFColor& colour);
        ~CTrack() override;

        UIF::IUIFTextProvider* getTextProvider() override;
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

        // Shows or hides it; a shown curve follows its parameter.
        void show(bool visible);
        bool isShown() const { return mVisible; }
        std::int32_t getId() const { return mId; }
        const std::string& getName() const { return mName; }
        const UIF::CUIFColor& getColour() const { return mColour; }
        // "<name> (<min>..<max>)", each limit in single precision.
        std::string getLegend(double minimum, double maximum) const;
        // Its polyline over the range and its legend in that row.
        void draw(UIF::CUIFWidget& widget, std::int32_t row, double minimum, double maximum) const;
        void detach() { mOwner = nullptr; }

    private:
        UIF::CUIFColor mColour;
        bool mVisible = true;
        std::int32_t mId;
        std::string mName;
        UIF::CUIFValueModel* mOwner;
        UIF::CUIFSimpleTextProvider* mText = nullptr;
    };

    // The thread-tension marker with the stepper's position.
    class CLine : public UIF::CUIFDefaultPresentationModel,
                  public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                  public TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver {
    public:
        explicit CLine(UIF::CUIFValueModel* owner);
        ~CLine() override;

        UIF::IUIFTextProvider* getTextProvider() override;
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;
        void onMessage(const TTAI::CMsgTTAStepperStateChanged& message) override;

        void show(bool visible);
        bool isShown() const { return mVisible; }
        const std::string& getPositionText() const { return mPosition; }
        // The positions of the last published stepper state, 0 without one.
        void readPosition();
        // "TTA-Pos: (<position>)".
        std::string getLegend() const { return "TTA-Pos: (" + mPosition + ")"; }
        void draw(UIF::CUIFWidget& widget, std::int32_t row) const;
        void detach() { mOwner = nullptr; }

    private:
        UIF::CUIFColor mColour;
        bool mVisible = true;
        std::int32_t mId = kThreadTension;
        std::string mPosition = "0";
        std::string mName;
        UIF::CUIFValueModel* mOwner;
        UIF::CUIFSimpleTextProvider* mText = nullptr;
    };

    // No picture: the framework hands it the widget, and it has the chart
    // drawn.
    class CDrawer : public UIF::IUIFBitmapProvider {
    public:
        explicit CDrawer(CUICSrcModelTTACalibration* owner)
            : mOwner(owner)
        {
        }
        PegBitmap* getBitmap() override { return nullptr; }
        void drawDirect(PegThing* thing) override;
        void detach() { mOwner = nullptr; }

    private:
        CUICSrcModelTTACalibration* mOwner;
    };

    CUICSrcModelTTACalibration() = default;
    ~CUICSrcModelTTACalibration() override;

    // Takes the model's own reference.
    bool create() override;
    // Lets the drawer, the curves and the marker go, then the own reference.
    void terminate() override;

    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // The first call makes the curves and the marker.
    void beforeDraw(UIF::CUIFWidget* widget) override;
    float getMax() override { return static_cast<float>(mTracks.size()) - 1.0F; }
    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    float getValue() override { return 0.0F; }
    // Non-zero for the index of a curve.
    std::int32_t checkValue(float index) const;
    // Toggles that curve; the chart redraws in any case.
    void setValue(float index) override;

    // Nothing into a widget with a value model of its own.
    void drawChart(UIF::CUIFWidget* widget);

    bool hasCurves() const { return mCurvesExist; }
    const std::vector<CTrack*>& getTracks() const { return mTracks; }
    CLine* getLine() const { return mLine; }

    // The palette of the curves, by index.
    static UIF::CUIFColor curveColour(std::size_t index);

private:
    void createCurves();
    void releaseParts();

    bool mCurvesExist = false;
    CDrawer* mDrawer = nullptr;
    CLine* mLine = nullptr;
    std::vector<CTrack*> mTracks;
    UICUtil::CUISelfReference mSelf;
};

} // namespace UICSrc
