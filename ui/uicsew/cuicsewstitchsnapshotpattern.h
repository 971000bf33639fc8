#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "swc/swci/csewpatternstitches.h"
#include "ui/uicsew/cuicsewstitchsnapshot.h"
#include "ui/uicsew/iuicsewstitchsnapshotcombination.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <vector>

namespace UICSew {

class CUICSewStitchSnapshotCombination;

// The preview of one pattern of the loaded combination: its segments as
// absolute stitch points, drawn with selection, current segment, needles,
// unsuitable stitches and markers. Its value model is the selected segment.
class CUICSewStitchSnapshotPattern : public CUICSewStitchSnapshot,
                                     public UIF::CUIFValueModel,
                                     public IUICSewStitchSnapshot,
                                     public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    struct CStitchPoint {
        std::int32_t segment = 0;
        std::int32_t repetition = 0;
        bool isSkip = false;
        bool isSuitable = true;
        bool isViewOnly = false;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    using TPoints = std::vector<CStitchPoint>;

    // One segment in a widget of its own.
    class CSegmentPresentationModel : public UIF::CUIFDefaultPresentationModel {
    public:
        class CDrawer : public UIF::IUIFBitmapProvider {
        public:
            explicit CDrawer(CSegmentPresentationModel* model)
                : mModel(model)
            {
            }
            PegBitmap* getBitmap() override { return nullptr; }
            void drawDirect(PegThing* thing) override;

        private:
            CSegmentPresentationModel* mModel;
        };
        CSegmentPresentationModel(float segmentIndex, CUICSewStitchSnapshotPattern* pattern);
        ~CSegmentPresentationModel() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override { return mDrawer; }
        float getSegmentIndex() const { return mSegmentIndex; }

    private:
        float mSegmentIndex;
        CUICSewStitchSnapshotPattern* mPattern;
        CDrawer* mDrawer = nullptr;
    };

    // A null owner or list is an assertion.
    CUICSewStitchSnapshotPattern(CUICSewStitchSnapshotCombination* owner, const SWCI::RcSewPatternStitchesPtr& list);
    ~CUICSewStitchSnapshotPattern() override;

    void setPatternStitches(const SWCI::RcSewPatternStitchesPtr& list);
    void setStartPoint(std::int32_t x, std::int32_t y)
    {
        mStartX = x;
        mStartY = y;
    }
    void getStartPoint(std::int32_t& x, std::int32_t& y) const
    {
        x = mStartX;
        y = mStartY;
    }
    // The last point of the plain list with all repetitions (or one), the
    // start point when empty.
    void getEndPoint(std::int32_t& x, std::int32_t& y, bool singleRepetition = false);
    // mode 0 plain, 1 balanced.
    void buildPoints(std::int32_t mode, bool singleRepetition, std::int32_t startX, std::int32_t startY, TPoints& out);
    void keepBalancedSegments(bool keep);
    std::int32_t getRepetitionsOfSegment(std::int32_t segmentIndex) const;
    // The number of pattern repetitions buildPoints uses.
    std::int32_t getRepetitions(bool singleRepetition) const;

    // The snapshot's operations.
    void getExtents(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY, bool balanced,
        bool singleRepetition) override;
    // The extents, the start point for an empty pattern.
    void getExtentsFromStart(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY,
        bool balanced, bool singleRepetition);
    void getStitchPosition(std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t stitchIndex,
        std::int32_t& x, std::int32_t& y) override;
    bool hasSidewayMotion() override { return mSidewayMotion; }
    bool allowsRotation() override { return mRotatable; }
    void notifyChanged() override { notifyListeners(); }
    void drawStitches(const CStitchMapping& mapping, UIF::CUIFWidget& widget, bool singleRepetition) override;
    void drawInView(UIF::CUIFWidget& widget, CUICSewStitchView& view) override;
    virtual void drawSegment(std::int32_t segmentIndex, const CStitchMapping& mapping, UIF::CUIFWidget& widget);

    // The value model: the selected segment.
    float getValue() override;
    float getMax() override { return static_cast<float>(mSegments.size()) - 1.0F; }
    float getMin() override { return 0; }
    float getDisplayValue() override { return static_cast<float>(mPatternIndex) + 1.0F; }
    bool isSelected() override;
    void setValue(float value) override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override { return getDrawer(); }
    UIF::CUIFPresentationModel* getItemModel(float value) override;

    // What the sewing control asks of a pattern preview.
    PARI::CParameterPtr renderHistoryThumbnail(std::int32_t width, std::int32_t height) override
    {
        return renderHistoryThumbnailImpl(width, height);
    }

    bool getFinalize() const { return mFinalize; }
    bool getShowPenetrationPoints() const { return mShowPenetrationPoints; }
    std::uint16_t getPatternIndex() const { return mPatternIndex; }
    std::uint16_t getRepeatCount() const { return mRepeatCount; }
    std::int32_t getPatternType() const { return mPatternType; }
    const std::vector<SWCI::RcSewSegmentStitchesPtr>& getSegments() const { return mSegments; }
    CUICSewStitchSnapshotCombination* getOwner() const { return mOwner; }
    // The owner's selection of this pattern (or all of them).
    bool isSelectedPattern() const;
    static bool isSpecialType(std::int32_t type) { return type == 31 || type == 32 || type == 35 || type == 44; }

private:
    struct CDrawStyle;
    void drawWith(const CStitchMapping& mapping, UIF::CUIFWidget& widget, const CDrawStyle& style);
    std::vector<std::int32_t> needleOffsets(const CStitchMapping& mapping) const;

    bool mFinalize = true;
    bool mSidewayMotion = false;
    bool mRotatable = true;
    bool mShowPenetrationPoints = false;
    std::uint16_t mPatternIndex = 0;
    std::uint16_t mRepeatCount = 1;
    std::int32_t mPatternType = 4;
    std::vector<SWCI::RcSewSegmentStitchesPtr> mSegments;
    std::vector<SWCI::RcSewSegmentStitchesPtr> mKeptSegments;
    std::int32_t mStartX = 0;
    std::int32_t mStartY = 0;
    CUICSewStitchSnapshotCombination* mOwner;
};

} // namespace UICSew
