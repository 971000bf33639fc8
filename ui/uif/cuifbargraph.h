#pragma once

#include <cstdint>

#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifmodelregistrar.h"

namespace UIF {

class CUIFValueModel;

// A value model as a bar, horizontal when it is wider than high, in the
// colours of aspects 0 and 2 or as two pictures (aspect 2's background at
// the default, its icon at the value). It can be dragged to change the
// value, and it can move a linked widget (a label or a pointer) along with
// the value.
class CUIFBarGraph : public CUIFWidget, public IUIFModelRegistrar {
public:
    // Pixels from an end of the bar within which a drag that did not start
    // on it takes it over.
    static constexpr int kGrabMargin = 40;

    // With a new default value model.
    CUIFBarGraph(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    CUIFBarGraph(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, CUIFValueModel* model,
        std::uint16_t id = 0, std::uint16_t style = 0);
    ~CUIFBarGraph() override;

    int message(const PegMessage& msg) override;
    // Shares the value model; range, linked id, show default and bitmap
    // fill are copied, interactive and from default are not.
    CUIFWidget* clone() override;
    CUIFPresentationModel* getPresentationModel() override;
    std::int32_t getWidgetType() override { return 2; }
    // Always 0: aspect 0 frames the bar, aspect 2 colours it.
    std::int32_t getState() override { return 0; }
    void drawContent(PegRect& rect) override;
    void drawFrame() override;
    void modelChanged() override;
    virtual void drawBar();

    void setValueModel(CUIFValueModel* model) override;
    void setPresentationModel(CUIFPresentationModel*) override {}

    void setInteractive(bool on);
    void setRangeFromDefault(bool on);
    void setBitmapFill(bool on);
    void setLinkedWidgetId(std::uint16_t id);
    void setShowDefaultValue(bool on);
    // Used instead of the model's range when the two differ.
    void setRange(float minimum, float maximum);

    CUIFValueModel* getValueModel() const { return mModel; }

protected:
    CUIFBarGraph(const CUIFBarGraph& other);

private:
    struct CRange {
        float lo;
        float hi;
        float value;
        float span;
    };
    // The range in force (ordered) and the shown value clamped to it.
    CRange range(bool shownValue) const;
    bool isHorizontal() const;
    void drawPictures();
    void setValueFromPoint(const PegPoint& point);
    bool nearAnEnd(const PegPoint& point) const;
    void moveLinkedWidget();
    void releaseCaptures();
    void reevaluate(bool& setting, bool on);

    CUIFValueModel* mModel = nullptr;
    bool mInteractive = false;
    bool mFromDefault = false;
    bool mBitmapFill = false;
    float mRangeMin = 0.0F;
    float mRangeMax = 0.0F;
    std::uint16_t mLinkedId = 0;
    bool mShowDefault = false;
};

} // namespace UIF
