#pragma once

#include "frame/mmu/cpagedallocation.h"
#include "messaging/msgi/cmsgtimer.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "swc/swci/cmsgswcresetstitchsettings.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshot.h"
#include "ui/uicsew/cuistitcheditor.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/iuifactionposcb.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PegScreen;
struct PegRect;

namespace UIF {
class CUIFSimpleTextPresentationModel;
class CUIFWidget;
} // namespace UIF

namespace UICSew {

class CUICSewStitchSnapshotCombination;
class CUICSewStitchView;
class CUIStitchEditorImpl;

class CUIStitchEditor::CPointNode : public MMU::CPagedAllocation<CUIStitchEditor::CPointNode> {
public:
    enum EFlag : std::uint32_t {
        // The step into the node is sewn forward, back and forward.
        kTriple = 1,
        // Kept by the stroke simplification.
        kKeep = 2,
        // Drawn free-hand and not snapped yet.
        kUnsimplified = 4,
        // Dropped after the triple-stitch detection.
        kRemove = 8,
        // Put in when a long feed step was split.
        kSplit = 16,
    };
    CPointNode() = default;
    CPointNode(std::int32_t px, std::int32_t py, std::uint32_t f = 0)
        : flags(f)
        , x(px)
        , y(py)
    {
    }
    bool has(std::uint32_t flag) const { return (flags & flag) != 0; }

    std::uint32_t flags = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    CPointNode* next = nullptr;
};

// The current point's X position; setting moves the selection sideways.
class CUIStitchEditor::CModelXDistance : public UIF::CUIFValueModel {
public:
    explicit CModelXDistance(CUIStitchEditorImpl* editor)
        : mEditor(editor)
    {
    }
    float getMin() override { return -getMax(); }
    float getMax() override;
    float getValue() override;
    void setValue(float value) override;
    void detach() { mEditor = nullptr; }

private:
    CUIStitchEditorImpl* mEditor;
};

// The feed step into the selection; setting moves the selection along.
class CUIStitchEditor::CModelYDistance : public UIF::CUIFValueModel {
public:
    explicit CModelYDistance(CUIStitchEditorImpl* editor)
        : mEditor(editor)
    {
    }
    float getMin() override { return -1000000.0F; }
    float getMax() override { return 1000000.0F; }
    float getValue() override;
    void setValue(float value) override;
    void detach() { mEditor = nullptr; }

private:
    CUIStitchEditorImpl* mEditor;
};

// The width lock in whole millimetres, 0 none.
class CUIStitchEditor::CModelWidthLock : public UIF::CUIFValueModel {
public:
    float getMin() override { return 0.0F; }
    float getMax() override { return 9.0F; }
    float getValue() override { return static_cast<float>(mLock); }
    void setValue(float value) override;
    bool isSelected() override { return mLock > 0; }
    std::int32_t getLock() const { return mLock; }

private:
    std::int32_t mLock = 0;
};

// Turns the pointer's press, moves and lifting on the editing view into
// editor operations after the touch mode.
class CUIStitchEditor::CTouchInput : public UIF::IUIFActionPosCB {
public:
    // 0 place and move, 1 draw, 2 move the view, 3 pick and move.
    class CModelTouchMode : public UIF::CUIFValueModel {
    public:
        float getMin() override { return 0.0F; }
        float getMax() override { return 3.0F; }
        float getDefault() override { return 1.0F; }
        float getValue() override { return static_cast<float>(mMode); }
        void setValue(float value) override;
        bool isEnabled() override { return true; }
        std::int32_t getMode() const { return mMode; }

    private:
        std::int32_t mMode = 1;
    };

    explicit CTouchInput(CUIStitchEditorImpl* editor);
    ~CTouchInput() override;
    CTouchInput(const CTouchInput&) = delete;
    CTouchInput& operator=(const CTouchInput&) = delete;

    void execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position) override;
    CModelTouchMode* getModeModel() const { return mTouchModeModel; }
    std::int32_t getState() const { return mState; }
    void detach() { mEditor = nullptr; }

private:
    void press(UIF::CUIFWidget& widget, CUICSewStitchView& view, std::int32_t x, std::int32_t y,
        std::int32_t pixelX, std::int32_t pixelY);
    void drag(UIF::CUIFWidget& widget, CUICSewStitchView& view, const UIF::CUIFPositionRecord& position,
        std::int32_t x, std::int32_t y);
    void lift();

    std::int32_t mState = 0;
    std::int32_t mStartX = 0;
    std::int32_t mStartY = 0;
    std::int32_t mPressX = 0;
    std::int32_t mPressY = 0;
    CModelTouchMode* mTouchModeModel = nullptr;
    CUIStitchEditorImpl* mEditor;
};

// The stitch editor of the sewing window: a list of needle points drawn on
// the editing view, edited by the actions and the touch input, walked
// through on a timer and sent to the sewing controller as a one-pattern
// combination. UI thread only.
class CUIStitchEditorImpl : public CUIStitchEditor,
                            public CUICSewControl::ISewControlCB,
                            public CUICSewStitchSnapshot::ISewStitchSnapshotCB,
                            public UIF::CUIFModelCB,
                            public MSGI::CMsgTimer::CMsgTimerReceiver,
                            public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationSender,
                            public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsSender {
public:
    using CNode = CPointNode;

    static constexpr std::int32_t kMaxWidth = 9000;
    static constexpr std::int32_t kMaxStepY = 6000;
    static constexpr std::int32_t kGridStep = 1000;
    static constexpr std::int32_t kMaxNodes = 2000;
    static constexpr std::uint32_t kPlayPeriodMs = 250;
    static constexpr std::int32_t kHistoryCapacity = 20;
    static constexpr const char* kFileName = "pirelform.usd";

    // A singly linked list of nodes from the pool; it frees what it holds.
    class CNodeList {
    public:
        CNodeList() = default;
        ~CNodeList() { clear(); }
        CNodeList(const CNodeList&) = delete;
        CNodeList& operator=(const CNodeList&) = delete;
        // A copy of positions and flags; a node the pool cannot give is left out.
        void copyFrom(const CNodeList& other);
        void clear();
        CNode* first() const { return mFirst; }
        CNode* last() const;
        std::int32_t count() const;
        // 1-based, 0 for none or a node not in the list.
        std::int32_t indexOf(const CNode* node) const;
        CNode* at(std::int32_t index) const;
        CNode* before(const CNode* node) const;
        // Links node after where, or first when where is none.
        void insertAfter(CNode* where, CNode* node);
        void unlink(CNode* node);

    private:
        CNode* mFirst = nullptr;
    };

    // The undo steps: deep copies of the list with the current and the
    // anchor node's 1-based index.
    class CEditHistory {
    public:
        struct CSnapshot {
            CNodeList nodes;
            std::int32_t current = 0;
            std::int32_t anchor = 0;
        };
        void push(const CNodeList& nodes, std::int32_t current, std::int32_t anchor);
        void clear();
        const CSnapshot* at(std::int32_t index) const;
        std::int32_t getIndex() const { return mIndex; }
        void setIndex(std::int32_t index) { mIndex = index; }
        std::int32_t getCount() const { return static_cast<std::int32_t>(mSnapshots.size()); }

    private:
        std::vector<std::unique_ptr<CSnapshot>> mSnapshots;
        std::int32_t mIndex = -1;
    };

    // Draws the node list on every widget that shows the editor.
    class CDrawer : public UIF::IUIFBitmapProvider {
    public:
        explicit CDrawer(CUIStitchEditorImpl* editor)
            : mEditor(editor)
        {
        }
        PegBitmap* getBitmap() override { return nullptr; }
        void drawDirect(PegThing* thing) override;
        void detach() { mEditor = nullptr; }

    private:
        CUIStitchEditorImpl* mEditor;
    };

    // A stored-pattern text held in memory and read as compact XML.
    class CUSPReader : public SDDI::CDeviceCatalogReader {
    public:
        CUSPReader(bool wide, std::string text)
            : mWide(wide)
            , mText(std::move(text))
        {
        }
        bool read(SERI::ISerializable& object) override;
        bool isWide() const { return mWide; }
        const std::string& getText() const { return mText; }

    private:
        bool mWide;
        std::string mText;
    };

    // The control must be given (else an assertion); the editor listens to
    // it and to its combination preview.
    explicit CUIStitchEditorImpl(CUICSewControl* control);
    ~CUIStitchEditorImpl() override;
    CUIStitchEditorImpl(const CUIStitchEditorImpl&) = delete;
    CUIStitchEditorImpl& operator=(const CUIStitchEditorImpl&) = delete;

    // The interface the screens bind.
    void runAction(std::int32_t action) override { executeAction(action); }
    bool isActionEnabled(std::int32_t action) override;
    bool isActionSelected(std::int32_t action) override;
    UIF::CUIFValueModel* getXDistanceModel() override;
    UIF::CUIFValueModel* getYDistanceModel() override;
    UIF::CUIFValueModel* getWidthLockModel() override;
    UIF::CUIFPresentationModel* getSizeTextModel() override;
    UIF::IUIFActionPosCB* getTouchInput() override;
    UIF::CUIFValueModel* getTouchModeModel() override;

    // The value model: the 1-based current (or playing) node.
    float getDefault() override { return 0.0F; }
    float getMin() override { return mNodes.first() != nullptr ? 1.0F : 0.0F; }
    float getMax() override { return static_cast<float>(mNodes.count()); }
    float getValue() override;
    void setValue(float value) override;
    bool isEnabled() override { return true; }
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    void notifyListeners() override;

    CModelAction* createAction(std::int32_t type) { return new CModelAction(this, type); }

    void onPatternSelected(const PCC::CCatalogNodePtr& entry) override;
    void onStitchesChanged(const SWCI::RcSewCombinationStitchesPtr& stitches) override;
    void modelChanged() override { notifyListeners(); }
    void onMessage(const MSGI::CMsgTimer& message) override;

    // The operations of the touch input and the USB-stick device.
    void executeAction(std::int32_t type);
    void clear();
    // A node at (x, y) after the current one, unless that is where it is.
    void appendNode(std::int32_t x, std::int32_t y);
    // A node after the current one (after the first, or the first, without
    // one), made current.
    CNode* insertNode(std::int32_t x, std::int32_t y);
    void removeNode(CNode* node);
    void trimToMaxNodes();
    void detectTripleStitches();
    void simplifyStroke();
    void shiftSelection(std::int32_t dx, std::int32_t dy);
    void snapSelection();
    void snapPoint(std::int32_t& x, std::int32_t& y) const;
    std::int32_t clampWidth(std::int32_t x) const;
    void pushSnapshot();
    void forEachNode(const std::function<void(const CNode&)>& visit) const;
    // The selection in list order (empty without a current node).
    std::vector<CNode*> selection() const;
    bool hasRangeSelection() const { return mAnchor != nullptr && mAnchor != mCurrent; }

    std::int32_t getNodeCount() const { return mNodes.count(); }
    std::int32_t getMaxNodes() const { return kMaxNodes; }
    const CNodeList& getNodes() const { return mNodes; }
    CNodeList& nodes() { return mNodes; }
    CNode* getCurrentNode() const { return mCurrent; }
    CNode* getAnchorNode() const { return mAnchor; }
    CNode* getPlayNode() const { return mPlay; }
    std::int32_t getPlayPhase() const { return mPlayPhase; }
    void setCurrentNode(CNode* node) { mCurrent = node; }
    void setAnchorNode(CNode* node) { mAnchor = node; }
    bool isPlaying() const { return mPlay != nullptr; }
    bool isGridOn() const { return mGridOn; }
    bool getRecentreView() const { return mRecentreView; }
    void setRecentreView(bool recentre) { mRecentreView = recentre; }
    std::int32_t getWidthLock() const;
    void setWidthLock(std::int32_t millimetres);
    const CEditHistory& getHistory() const { return mHistory; }
    const char* getSizeText() const { return mSizeText; }
    CUICSewControl* getControl() const { return mControl; }
    CUICSewStitchSnapshotCombination* getCombinationSnapshot() const;
    CTouchInput* getTouch() const { return mTouchInput; }

    // The two texts of the applied drawing; the copy is prepared first.
    static void expandTriples(CNodeList& copy);
    static void splitLongSteps(CNodeList& copy);
    static bool isWide(const CNodeList& copy);
    static std::string patternText(const CNodeList& copy, bool wide, bool fileForm);

private:
    void applyToMachine();
    void writeFile(const std::string& text);
    void importPattern();
    void jumpToStitch();
    void startPlayback();
    void stopPlayback(bool makeCurrent);
    void restore(std::int32_t index);
    void duplicateSelection();
    void deleteSelection();
    void flipSelection(bool reverse);
    void toggleTriple();
    void updateSizeText();
    void drawInView(UIF::CUIFWidget& widget, CUICSewStitchView& view);
    void placeMapping(UIF::CUIFWidget& widget, CUICSewStitchView& view);
    void drawFineGrid(const CStitchMapping& mapping, const PegRect& rect, TColour colour);
    void drawLine(PegScreen& screen, UIF::CUIFWidget& widget, CUICSewStitchView& view, bool fine);

    CUICSewControl* mControl;
    CNodeList mNodes;
    CNode* mCurrent = nullptr;
    CNode* mAnchor = nullptr;
    CNode* mPlay = nullptr;
    std::int32_t mPlayPhase = 0;
    bool mGridOn = false;
    bool mRecentreView = false;
    char mSizeText[48] = "";
    CEditHistory mHistory;
    CDrawer* mDrawer = nullptr;
    CTouchInput* mTouchInput = nullptr;
    CModelXDistance* mXDistanceModel = nullptr;
    CModelYDistance* mYDistanceModel = nullptr;
    CModelWidthLock* mWidthLockModel = nullptr;
    UIF::CUIFSimpleTextPresentationModel* mSizeTextModel = nullptr;
    CUICSewStitchSnapshotCombination* mSnapshot = nullptr;
};

} // namespace UICSew
