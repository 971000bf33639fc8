#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peg/PegThing.h"
#include "ui/uif/cuifgesturerecord.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifpositionrecord.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifbitmapcb.h"

struct PegBitmap;

namespace UIF {

class CUIFBitmapDescriptor;
class CUIFPresentationModel;
class CUIFTextDescriptor;
class CUIFVisualAspect;
class IUIFBitmapProvider;
class IUIFNumericValueProvider;
class IUIFActionGestureCB;
class IUIFActionPosCB;
class IUIFTextProvider;

// The base of every element on the machine's screen: a kit thing (type byte
// 80) with a position relative to its parent and a size, a look per widget
// state, the presentation model that decides its state, a visibility model,
// callback lists, a help id, a name, a numeric tag, a timed action, and the
// process-wide dirty rectangle through which widgets ask to be redrawn.
//
// A widget hidden by its models keeps its place in the kit tree with empty
// rectangles (collapsed); showing it again needs no rebuilding.
//
// Callback lists hold one reference per entry, each entry at most once, in
// registration order. A list is run over the entries it holds when the run
// begins: an entry added meanwhile first runs in the next run, one removed
// meanwhile and not reached yet is skipped.
class CUIFWidget : public PegThing, public CUIFModelCB, public IUIFBitmapCB {
public:
    // Widget states: 0 normal, 1 disabled, 2 selected, 3 selected and
    // disabled, 4 active, 5 active and disabled, 6 pressed, 7 to 9 free.
    static constexpr std::int32_t kStateCount = 10;
    // The kit timer of a timed action.
    static constexpr std::uint16_t kTimedActionTimer = 141;

    // Runs an action after a delay, and then periodically: a kit thing that
    // receives its own timer 141. Its destruction kills the timer and drops
    // its queued messages, so a tick already queued never reaches it.
    class CActionTimed : public IUIFActionCB, public PegThing {
    public:
        // first and period in kit ticks (period 0: once).
        CActionTimed(IUIFActionCB* action, int first, int period);
        ~CActionTimed() override;

        // Starts the timer.
        void execute(CUIFWidget* widget) override;
        int message(const PegMessage& msg) override;
        void stop();

        IUIFActionCB* getAction() const { return mAction; }
        int getFirst() const { return mFirst; }
        int getPeriod() const { return mPeriod; }

    private:
        IUIFActionCB* mAction = nullptr;
        int mFirst;
        int mPeriod;
    };

    // Stops the timed action of its widget.
    class CActionStopTimed : public IUIFActionCB {
    public:
        explicit CActionStopTimed(CUIFWidget* widget)
            : mWidget(widget)
        {
        }
        void execute(CUIFWidget* widget) override;

    private:
        CUIFWidget* mWidget;
    };

    // Frees the decoded pictures of its widget (freeResources).
    class CActionFreeResources : public IUIFActionCB {
    public:
        CActionFreeResources(CUIFWidget* widget, std::int32_t mode)
            : mWidget(widget)
            , mMode(mode)
        {
        }
        void execute(CUIFWidget* widget) override;

    private:
        CUIFWidget* mWidget;
        std::int32_t mMode;
    };

    CUIFWidget(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    ~CUIFWidget() override;
    CUIFWidget& operator=(const CUIFWidget&) = delete;

    int message(const PegMessage& msg) override;
    // A widget that takes no touches passes a point outside its children on
    // to what lies behind it.
    PegThing* findThingAt(const PegPoint& point) override;
    // Shown and visible: the snapshot alone, or the presentation model's
    // beforeDraw, then frame, pictures and texts, children, overlay.
    void draw() override;

    // ---- drawing, for code painting inside a widget's drawing
    // The kit's text at point, the whole text.
    static void drawString(const PegPoint& point, const char* text, const PegColor& color, const PegFont* font);
    // The kit's ellipse inscribed in rect.
    static void drawEllipse(const PegRect& rect, const PegColor& color, std::int32_t frameWidth);
    // The fill and frame of the current aspect by its border style.
    virtual void drawFrame();
    // Background picture, content, icon and the two texts, each placed in
    // what the one before left of the client rectangle.
    virtual void drawImagesAndTexts();
    // Whether drawImagesAndTexts writes the look's texts.
    virtual bool drawsTexts() const { return true; }
    virtual void drawContent(PegRect& rect);
    virtual void drawOverlay();
    // The descriptor's provider, else fallback, draws in rect; remaining
    // receives what is left for the next placement.
    virtual void drawBitmap(
        CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* fallback, const PegRect& rect, PegRect& remaining);
    // The given text provider's text, else the descriptor's, else the
    // numeric value ("%d", rounded half away from zero), placed by the
    // descriptor; laid out in lines when it does not fit one (shrinking the
    // font while a smaller one exists).
    void drawText(CUIFTextDescriptor* descriptor, IUIFTextProvider* textProvider,
        IUIFNumericValueProvider* numericProvider, const PegRect& rect, PegRect& remaining);
    // The text of a numeric value.
    static std::string numericText(float value);
    // A one-pixel line in a colour word.
    static void drawPixelLine(int x1, int y1, int x2, int y2, std::uint32_t colour);
    // The eight lines of the cut-corner frame around rect.
    static void drawCutCornerFrame(const PegRect& rect, std::uint32_t colour);

    // ---- callback lists; each add answers the list's length, null is ignored
    std::size_t addActionCB(IUIFActionCB* action);
    std::size_t addGestureCB(IUIFActionGestureCB* action);
    std::size_t addHideCB(IUIFActionCB* action);
    std::size_t addShowCB(IUIFActionCB* action);
    std::size_t addPointerDownCB(IUIFActionPosCB* action);
    std::size_t addPointerUpCB(IUIFActionPosCB* action);
    std::size_t addPointerMoveCB(IUIFActionPosCB* action);
    // Wrap action for the pointer list, without a duplicate check.
    std::size_t addPointerDownAction(IUIFActionCB* action);
    std::size_t addPointerUpAction(IUIFActionCB* action);
    // Remove the entry and release it once.
    virtual void removeActionCB(IUIFActionCB* action);
    virtual void removeGestureCB(IUIFActionGestureCB* action);
    virtual void removeHideCB(IUIFActionCB* action);
    virtual void removePointerDownCB(IUIFActionPosCB* action);
    virtual void removePointerUpCB(IUIFActionPosCB* action);
    virtual void removePointerMoveCB(IUIFActionPosCB* action);
    virtual void removeShowCB(IUIFActionCB* action);

    // The process-wide listeners told whenever a clickable accepts a press
    // or completes a long press.
    static void addGlobalClickListener(IUIFActionCB* action);
    static void removeGlobalClickListener(IUIFActionCB* action);
    static void runGlobalClickListeners(CUIFWidget* widget);
    static std::size_t getGlobalClickListenerCount();

    // ---- models and looks
    // Listens to model instead of the old one; a shown widget applies it at
    // once. None is ignored.
    void setVisibilityModel(CUIFPresentationModel* model);
    CUIFPresentationModel* getVisibilityModel() const { return mVisibilityModel; }
    virtual CUIFPresentationModel* getPresentationModel() = 0;
    // 0 panels, 1 card deck, 2 bar graph, 3 value button, 4 action button, 5 list.
    virtual std::int32_t getWidgetType() = 0;
    // A new widget of the same class, a copy of this one.
    virtual CUIFWidget* clone() = 0;
    // From the presentation and visibility models: collapses or restores the
    // widget, or asks for its redrawing.
    void modelChanged() override;

    // Replaces the aspect of the aspect's state, or adds it.
    virtual void setVisualAspect(CUIFVisualAspect* aspect);
    // The aspect of state, made when it is missing: states 1, 3 and 5 are
    // derived from 0, 2 and 4, the others made empty.
    CUIFVisualAspect* getVisualAspect(std::int32_t state);
    // The aspect to draw now; none without a state-0 aspect to fall back to.
    CUIFVisualAspect* getCurrentVisualAspect();
    CUIFVisualAspect* findVisualAspect(std::int32_t state) const;
    void setTextForAllAspects(IUIFTextProvider* provider);

    virtual void destroyLater();
    // 0 frees the decoded pictures of the widget's aspects, 1 those of its
    // children too, 2 every decoded picture of the provider cache.
    virtual void freeResources(std::int32_t mode);
    virtual std::int32_t getState();
    // The widget's help id, else its presentation model's, else none.
    virtual const char* getHelpId();
    virtual bool isActive();
    virtual bool isEnabled();
    virtual bool isEmpty();
    virtual bool isTransparent();
    virtual bool isSelected();
    virtual bool isVisible();
    // x and y only; the rectangles follow at the next updateSize.
    virtual void setPosition(const PegPoint& position);
    // Nothing unless shown and visible. Immediate with no dirty rectangle
    // pending paints at once; otherwise the clip rectangle joins the dirty
    // rectangle.
    virtual void redraw(bool immediate);
    // The kit rectangles from x, y, width and height inside the parent's
    // client area, the clip cut to the parent's.
    virtual void updateSize();

    void bitmapChanged(IUIFBitmapProvider* provider) override;
    // False for the names "_background" and "_noPlayPauseDecoration".
    bool wantsPlayPauseDecoration(IUIFBitmapProvider* provider) override;

    void setHelpId(const char* helpId);
    // Shows the named help page in an HTML panel child of the widget's size,
    // inset by 3 pixels when the current aspect has a border.
    void showHTML(const char* text);
    void setName(const char* name);
    const char* getName() const;
    void setTagFromInt(std::int32_t tag) { mTag = static_cast<float>(tag); }
    void setTag(float tag) { mTag = tag; }
    float getTag() const { return mTag; }
    PegPoint getPosition() const { return PegPoint { mX, mY }; }
    std::int16_t getWidth() const { return mWidth; }
    std::int16_t getHeight() const { return mHeight; }
    void setWidth(std::int16_t width) { mWidth = width; }
    void setHeight(std::int16_t height) { mHeight = height; }
    bool isCollapsed() const { return mCollapsed; }
    // A picture shown in place of the widget while set (not owned).
    void setSnapshot(PegBitmap* snapshot) { mSnapshot = snapshot; }
    PegBitmap* getSnapshot() const { return mSnapshot; }
    // A panel that only draws over others (a frame over a strip of buttons)
    // takes no touches; its children still do.
    void setTakesTouches(bool takes) { mTakesTouches = takes; }
    bool takesTouches() const { return mTakesTouches; }

    // ---- timed actions
    // Kills and releases the current timed action and makes a new one:
    // delay / 50 ticks (at least 1), then every period / 50 ticks (0: once).
    // Executing it starts it.
    CActionTimed* startTimedAction(std::int32_t delayMs, std::int32_t periodMs, IUIFActionCB* action);
    CActionTimed* getTimedAction() const { return mTimedAction; }
    IUIFActionCB* createStopTimedAction();
    IUIFActionCB* createFreeResourcesAction(std::int32_t mode);

    // ---- the dirty rectangle
    // An empty rectangle is ignored; the others unite.
    static void addDirtyRect(const PegRect& rect);
    // When pending: invalidates it on the kit screen and lets the
    // presentation manager draw.
    static void flushDirtyRect();
    static bool isDirtyRectPending();
    static PegRect getDirtyRect();

protected:
    // What clone copies: position, size, style, status, signal mask, type,
    // id, a copy of each aspect, the tag, the help id, the action list,
    // whether it takes touches and the clones of the children that are
    // widgets. Name, visibility
    // model, timed action and the other lists are not copied.
    CUIFWidget(const CUIFWidget& other);

    // The widget's own part of a pointer move (its move callbacks and the
    // drag of an animated picture), without handing it to the parent.
    void onPointerMove(const PegMessage& msg);

    // For the clickables and the other widgets that fire their lists.
    void runActionCBs();
    void runHideCBs();
    void runShowCBs();
    void runPointerDownCBs(const CUIFPositionRecord& position);
    void runPointerUpCBs(const CUIFPositionRecord& position);
    void runPointerMoveCBs(const CUIFPositionRecord& position);
    void runGestureCBs(const CUIFGestureRecord& gesture);

private:
    void collapse();
    void releaseCallbacks();

    std::int16_t mX;
    std::int16_t mY;
    std::int16_t mWidth;
    std::int16_t mHeight;
    bool mCollapsed = false;
    std::optional<std::string> mHelpId;
    std::optional<std::string> mName;
    float mTag = 0.0F;
    std::vector<IUIFActionCB*> mActionCBs;
    std::vector<IUIFActionGestureCB*> mGestureCBs;
    std::vector<IUIFActionCB*> mHideCBs;
    std::vector<IUIFActionPosCB*> mPointerDownCBs;
    std::vector<IUIFActionPosCB*> mPointerUpCBs;
    std::vector<IUIFActionPosCB*> mPointerMoveCBs;
    std::vector<IUIFActionCB*> mShowCBs;
    CUIFPresentationModel* mVisibilityModel = nullptr;
    CActionTimed* mTimedAction = nullptr;
    PegBitmap* mSnapshot = nullptr;
    bool mTakesTouches = true;
    std::vector<CUIFVisualAspect*> mAspects;
};

} // namespace UIF
