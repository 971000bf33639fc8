#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "swc/swci/cmsgswcremovepatternfromcombination.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshot.h"
#include "ui/uicsew/cuicsewstitchsnapshotpattern.h"
#include "ui/uicsew/iuicsewstitchsnapshotcombination.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactionposcb.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICSew {

// The preview of the combination loaded in the sewing controller: one
// pattern preview per pattern, chained end to start, and the value model of
// the selected pattern. The sewing control owns it; its message part runs
// on the control's UI thread.
class CUICSewStitchSnapshotCombination
    : public CUICSewStitchSnapshot,
      public UIF::CUIFValueModel,
      public IUICSewStitchSnapshotCombination,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public UIF::CUIFModelCB,
      public SWCI::CMsgSWCRemovePatternFromCombination::CMsgSWCRemovePatternFromCombinationSender,
      public SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotReceiver {
public:
    class CModelPatternPosition : public UIF::CUIFValueModel {
    public:
        explicit CModelPatternPosition(CUICSewStitchSnapshotCombination* owner)
            : mOwner(owner)
        {
        }
        float getValue() override;
        float getMax() override;
        float getMin() override;
        void setValue(float value) override;

    private:
        CUICSewStitchSnapshotCombination* mOwner;
    };

    class CModelSelectedPattern : public UIF::CUIFValueModel {
    public:
        class CModelSelectedPatternSimpleText : public UIF::CUIFValueModel {
        public:
            explicit CModelSelectedPatternSimpleText(CModelSelectedPattern* owner)
                : mOwner(owner)
            {
            }
            ~CModelSelectedPatternSimpleText() override;
            UIF::IUIFTextProvider* getTextProvider() override;

        private:
            CModelSelectedPattern* mOwner;
            UIF::IUIFTextProvider* mText = nullptr;
            std::string mBuffer;
        };
        explicit CModelSelectedPattern(CUICSewStitchSnapshotCombination* owner);
        ~CModelSelectedPattern() override;
        float getValue() override;
        float getMax() override;
        float getMin() override;
        void setValue(float value) override;
        UIF::CUIFPresentationModel* getItemModel(float value) override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        CModelSelectedPatternSimpleText* getTextModel() const { return mTextModel; }

    private:
        CUICSewStitchSnapshotPattern* selected() const;
        CUICSewStitchSnapshotCombination* mOwner;
        CModelSelectedPatternSimpleText* mTextModel = nullptr;
    };

    // "%d/%d": the selected pattern and the number of patterns.
    class CUICSewStitchSnapshotSimpleText : public UIF::CUIFValueModel {
    public:
        explicit CUICSewStitchSnapshotSimpleText(CUICSewStitchSnapshotCombination* owner)
            : mOwner(owner)
        {
        }
        ~CUICSewStitchSnapshotSimpleText() override;
        UIF::IUIFTextProvider* getTextProvider() override;

    private:
        CUICSewStitchSnapshotCombination* mOwner;
        UIF::IUIFTextProvider* mText = nullptr;
        std::string mBuffer;
    };

    class CModelAllPatternsSelected : public UIF::CUIFValueModel,
                                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        CModelAllPatternsSelected();
        float getValue() override { return mFlag ? 1.0F : 0.0F; }
        float getMax() override { return 1; }
        float getMin() override { return 0; }
        void setValue(float value) override;
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    private:
        bool mFlag = false;
    };

    class CActionSelectPattern : public UIF::IUIFActionPosCB {
    public:
        explicit CActionSelectPattern(CUICSewStitchSnapshotCombination* combination);
        void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

    private:
        CUICSewStitchSnapshotCombination* mCombination;
    };

    class CActionMovePattern : public UIF::IUIFActionPosCB {
    public:
        explicit CActionMovePattern(CUICSewStitchSnapshotCombination* combination);
        void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

    private:
        CUICSewStitchSnapshotCombination* mCombination;
    };

    class CActionKeepRecentBalancedSegments : public UICI::IUIAction {
    public:
        CActionKeepRecentBalancedSegments(CUICSewStitchSnapshotCombination* combination, bool keep);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CUICSewStitchSnapshotCombination* mCombination;
        bool mKeep;
    };

    explicit CUICSewStitchSnapshotCombination(OMThread* thread = nullptr);
    ~CUICSewStitchSnapshotCombination() override;

    // The life cycle: the nested models at create, the subscriptions while
    // initialised.
    bool create() override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void terminate() override;

    CModelAllPatternsSelected* getAllPatternsSelectedModel();
    CModelPatternPosition* getPatternPositionModel() const { return mPatternPositionModel; }
    CModelSelectedPattern* getSelectedPatternModel() const { return mSelectedPatternModel; }
    CUICSewStitchSnapshotSimpleText* getPatternCounterModel() const { return mPatternCounterModel; }

    void setCombinationStitches(const SWCI::RcSewCombinationStitchesPtr& stitches, bool rebuild);
    // Selects the pattern a drawing shows without telling the machine: for
    // a preview of stitches that are not the ones being sewn.
    void showSelected(std::int32_t index);
    // The preview whose pattern index is index; -1 the current value.
    CUICSewStitchSnapshotPattern* getPatternPreview(std::int32_t index);
    CUICSewStitchSnapshotPattern* getPatternAt(std::size_t position) const;
    std::size_t getPatternCount() const { return mPatterns.size(); }
    void clearPatterns();
    void updateMinimumExtent();

    // The value model: the selected pattern index, over the patterns from 0;
    // a list's item p is the preview of pattern p.
    float getValue() override { return static_cast<float>(mSelectedIndex); }
    float getMax() override { return static_cast<float>(mPatterns.size()) - 1.0F; }
    void setValue(float value) override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override { return getDrawer(); }
    UIF::IUIFTextProvider* getTextProvider() override { return getExtentText(); }
    UIF::CUIFPresentationModel* getItemModel(float value) override;
    void modelChanged() override { notifyListeners(); }
    // Its owner deletes it: the last release of a model reference does not.
    void destroyUnreferenced() override {}

    // The snapshot's operations.
    void getExtents(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY, bool balanced,
        bool flag) override;
    void getStitchPosition(std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t stitchIndex,
        std::int32_t& x, std::int32_t& y) override;
    bool hasSidewayMotion() override;
    void notifyChanged() override;
    void drawStitches(const CStitchMapping& mapping, UIF::CUIFWidget& widget, bool single) override;
    void drawInView(UIF::CUIFWidget& widget, CUICSewStitchView& view) override;
    void setUseDefaultLayer(bool useDefault) override;

    // What the sewing control asks.
    std::int32_t getHighestPatternIndex() override { return static_cast<std::int32_t>(mPatterns.size()) - 1; }
    std::int32_t getSelectedPatternIndex() override { return mSelectedIndex; }
    bool isInsertBefore() override { return mBeforeFirst; }
    void removePattern(std::int32_t index) override;
    // Drive state 0: every pattern preview renews its kept balanced set.
    void onDriveStopped() override;
    PARI::CParameterPtr renderThumbnail(
        std::int32_t width, std::int32_t height, bool rotated, bool keepAspect, bool useSaveView) override
    {
        return renderThumbnailImpl(width, height, rotated, keepAspect, useSaveView);
    }
    PARI::CParameterPtr renderHistoryThumbnail(std::int32_t width, std::int32_t height) override
    {
        return renderHistoryThumbnailImpl(width, height);
    }
    IUICSewStitchSnapshot* getPatternSnapshot(std::int32_t index) override;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const SWCI::CMsgSWCStitchSnapShot& message) override;

    bool isSelectedByTouch() const { return mSelectedByTouch; }
    bool isBeforeFirst() const { return mBeforeFirst; }
    void setBeforeFirst(bool beforeFirst);
    std::int32_t getCurrentStitchIndex() const { return mCurrentStitchIndex; }
    std::int32_t getCurrentSegmentIndex() const { return mCurrentSegmentIndex; }
    std::int32_t getCurrentRepetition() const { return mCurrentRepetition; }
    bool allPatternsSelected() const override;
    void getStart(std::int32_t& x, std::int32_t& y) const
    {
        x = mStartX;
        y = mStartY;
    }
    // The mapping a touch on the widget uses: its view's, else computed.
    CStitchMapping touchMapping(UIF::CUIFWidget& widget);

private:
    friend class CActionSelectPattern;
    friend class CActionMovePattern;
    friend class CModelPatternPosition;

    void notifySelection();
    void select(std::int32_t index);
    CUICSewStitchSnapshotPattern* findPattern(std::int32_t index) const;
    // The patterns a drawing wants: every one, or only the selected one.
    bool onlySelectedWanted(std::uint16_t style, bool& single);
    void endVector(std::int32_t& x, std::int32_t& y);
    // The selected pattern's rows across a portrait widget.
    void drawSelectedBand(UIF::CUIFWidget& widget, const CStitchMapping& mapping, TColour colour);
    // Each pattern drawn from where the balanced one before it ended.
    void drawBalancedChain(bool single, const std::function<void(CUICSewStitchSnapshotPattern&)>& drawOne);
    // count passes, the mapping moved by the end vector after each.
    void drawRepeated(
        CStitchMapping& mapping, std::int32_t count, const std::function<void(CUICSewStitchSnapshotPattern&)>& drawOne);

    bool mSelectedByTouch = false;
    bool mBeforeFirst = false;
    std::int16_t mTouchX = 0;
    std::int16_t mTouchY = 0;
    std::int32_t mCurrentStitchIndex = 0;
    std::int32_t mSelectedIndex = -1;
    std::int32_t mCurrentSegmentIndex = 0;
    std::int32_t mCurrentRepetition = 0;
    SWCI::RcSewCombinationStitchesPtr mStitches;
    std::int32_t mStartX = 0;
    std::int32_t mStartY = 0;
    CModelAllPatternsSelected* mAllSelectedModel = nullptr;
    CModelPatternPosition* mPatternPositionModel = nullptr;
    CModelSelectedPattern* mSelectedPatternModel = nullptr;
    std::vector<CUICSewStitchSnapshotPattern*> mPatterns;
    CUICSewStitchSnapshotSimpleText* mPatternCounterModel = nullptr;
    bool mSubscribed = false;
};

// Makes the sewing control's combination preview and its history.
class CUICSewStitchSnapshotPartsFactory : public CUICSewControl::IPartsFactory {
public:
    IUICSewStitchSnapshotCombination* createCombinationSnapshot(CUICSewControl& control) override;
    IUICSewModelHistory* createHistory(CUICSewControl& control) override;
    // The factory of the process, for the sewing sub-application to install.
    static CUICSewStitchSnapshotPartsFactory& getInstance();
};

} // namespace UICSew
