#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparaminfo.h"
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

namespace UICUtil {

// A diagnostic graph of the trace parameters: every vector parameter named
// "TR_..." is a track that the list switches on and off, and the drawing
// surface plots the tracks switched on as polylines with a legend.
// UI thread.
class CUIParamTracker : public UIF::CUIFValueModel {
public:
    static constexpr const char* kTrackPrefix = "TR_";
    static constexpr std::int32_t kInset = 15;
    static constexpr std::int32_t kTopInset = 30;
    static constexpr std::int32_t kLegendFont = 0;

    class CTrack : public UIF::CUIFDefaultPresentationModel,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        CTrack(CUIParamTracker* owner, std::int32_t id, const char* name);
        ~CTrack() override;

        UIF::IUIFTextProvider* getTextProvider() override;
        bool isSelected() override { return mShown; }
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

        // Plots the published vector against the range, when it has two
        // elements or more, with its legend in row index.
        virtual void drawTrack(UIF::CUIFWidget* widget, std::int32_t index, double minimum, double maximum);

        void toggle();
        bool isShown() const { return mShown; }
        std::int32_t getId() const { return mId; }
        const std::string& getName() const { return mName; }
        const UIF::CUIFColor& getColor() const { return mColor; }
        // The published elements, empty without a vector value.
        std::vector<double> elements() const;

    private:
        CUIParamTracker* mOwner;
        UIF::CUIFColor mColor;
        bool mShown = false;
        std::int32_t mId;
        std::string mName;
        UIF::CUIFSimpleTextProvider* mText = nullptr;
    };

    // No picture: the framework hands it the widget, and it has the graph
    // drawn.
    class CDrawer : public UIF::IUIFBitmapProvider {
    public:
        explicit CDrawer(CUIParamTracker* owner)
            : mOwner(owner)
        {
        }
        PegBitmap* getBitmap() override { return nullptr; }
        void drawDirect(PegThing* thing) override;
        void detach() { mOwner = nullptr; }

    private:
        CUIParamTracker* mOwner;
    };

    // Tracks of the ids 0 to lastId.
    explicit CUIParamTracker(std::int32_t lastId = PARI::kHighestParameterId);
    ~CUIParamTracker() override;

    float getMax() override { return static_cast<float>(mTracks.size()) - 1.0F; }
    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    float getValue() override { return 0.0F; }
    UIF::CUIFPresentationModel* getItemModel(float index) override;
    // Switches that track on or off; the graph redraws in any case.
    void setValue(float index) override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override;

    virtual void drawGraph(UIF::CUIFWidget* widget);

    const std::vector<CTrack*>& getTracks() const { return mTracks; }
    // The colour of a track of that id.
    static UIF::CUIFColor colourOf(std::int32_t id);

private:
    CDrawer* mDrawer = nullptr;
    std::vector<CTrack*> mTracks;
};

} // namespace UICUtil
