#pragma once

// AAdvancedElement: the base of the levels with children (combination,
// pattern, segment). The operations are declared here; the levels define
// them.
//
// | thing                | replaced name                             | name used                      | why              |
// |----------------------|-------------------------------------------|--------------------------------|------------------|
// | geometry summary     | named maxima, extremes, skip flag, speed  | extentFigures[10] with         | the storage the  |
// |                      | limit                                     | getExtentFigure0..9,           | levels' extent   |
// |                      |                                           | boundingRect, maxSpeed,        | computation and  |
// |                      |                                           | hasSkippedAction               | its readers use  |
// | one repetition sewn  | advance(value) on the condition           | stepRepeatCondition() calls    | the condition's  |
// |                      |                                           | step()                         | own name         |
// | tree passes          | adoptChildren, checkValueRangeOfChildren, | relinkTree, checkChildrenValues| the element      |
// |                      | checkConsistencyOfChildren,               | checkChildrenProcessed,        | base's names     |
// |                      | applyLevelStepTree                        | updateCountersInTree           |                  |
// | extrema cache        | eight getters and eight setters           | getExtremaLimit and            | one pair by kind |
// |                      |                                           | setExtremaLimit                | and axis         |
// | sixth own operation  | a query that answers true                 | isAdvanced                     | named for tests  |
//
// The ten extent figures (EExtentFigure): figures 1, 4, 7 and 8 are running
// maxima that start at -1.0 (not computed), the others start at 0.0. The
// summary is valid when figures 1 and 8 are not negative; the design width
// is figure 2 - figure 0.

#include "usp/usp/aelement.h"
#include "usp/usp/celementvector.h"
#include "usp/usp/cextent.h"
#include "usp/usp/cextentpoint.h"

#include <cstdint>
#include <string>

namespace USP {

// The meaning of each extent figure.
enum EExtentFigure : std::int32_t {
    eExtentMinX = 0,
    eExtentLargestXStep = 1,
    eExtentMaxX = 2,
    eExtentMinFFX = 3,
    eExtentLargestFFXSpan = 4,
    eExtentMaxFFX = 5,
    eExtentMinY = 6,
    eExtentLargestAbsY = 7,
    eExtentLargestYStep = 8,
    eExtentMaxY = 9,
};

inline constexpr std::int32_t kExtentFigureCount = 10;

class AAdvancedElement : public AElement {
public:
    // Each level passes its title ("(segment)", "(combination)").
    AAdvancedElement(IElementFactory* factory, float x, float y, const char* title);
    ~AAdvancedElement() override;

    // The child's level must be 2 to 4 and the parent's plus one (each
    // condition that fails is an assertion report); the child is added all
    // the same and gets this element as its parent.
    void addChild(AElement* child) override;
    void insertChild(AElement* child, std::int32_t index) override;
    void removeChild(AElement* child) override;
    void clearChildren() override;
    RcElementPtr getChildByNumber(std::int32_t index) const override;
    std::int32_t getChildCount() const override;
    std::int32_t getChildIndex(const AElement* child) const override;
    const CElementVector* getChildren() const override;
    std::int32_t getDescendantCount() const override;
    std::int32_t getElementCount(bool withChildren) const override;
    // This element, or the direct child that is the one asked for.
    AElement* findElement(const AElement* element) override;
    // Every child learns this element as its parent, down the tree.
    void relinkTree() override;
    // Any child refers to the position; every child is asked.
    bool hasReferenceTo(const CElementPointer& pointer, bool flag) override;
    // One reference on every child, after the element was read.
    void retainChildren();
    void reverseChildren(bool recursive) override;
    void collectActions(CElementVector& actions) override;
    void collectControlLinkIds(PARI::CParamIdKeySet& ids, bool recursive) const override;
    void collectStateOutputIds(PARI::CParamIdKeySet& ids, bool recursive) const override;
    void setParameterNotifier(IParameterNotifier* notifier) override;
    bool prepareTree(bool force, bool recursive, bool childrenFirst) override;
    bool updateCountersInTree(bool recursive, bool childrenFirst, std::int32_t arg) override;
    // The first child that is missing or fails ends the check.
    bool checkChildrenValues(bool recursive, bool childrenFirst) override;
    // Every child is checked.
    bool checkChildrenProcessed(bool recursive, bool childrenFirst) override;
    // Every child is asked; true only when all answered true.
    bool resolveReferenceInformation(const CElementPointer& pointer, bool first, bool second) override;
    bool resolveReverseReferenceInformation() override;
    // Only segments answer these: an Error line, an assertion, false.
    bool getCurrentLength(double& out) override;
    bool getCurrentWidth(double& out) override;
    bool getScaledExtendY(double& out, double step) override;
    bool getScaledExtendY(double& out) override;

    // The own User values, or any child's; every child is asked.
    bool hasUserSettings() override;

    void getTitle(std::string& out) const override;
    void setTitle(const std::string& title) override;

    // The extent figures, one operation each, in figure order; the setters
    // round to 0.001.
    float getExtentFigure0() const;
    float getExtentFigure1() const;
    float getExtentFigure2() const;
    float getExtentFigure3() const;
    float getExtentFigure4() const;
    float getExtentFigure5() const;
    float getExtentFigure6() const;
    float getExtentFigure7() const;
    float getExtentFigure8() const;
    float getExtentFigure9() const;
    void setExtentFigure1(float x);
    virtual void setExtentFigure4(float x);
    virtual void setExtentFigure7(float x);
    void setExtentFigure8(float x);
    // Figures 1 and 8 back to -1.0.
    void resetExtentMaxima();
    // Figure 1 or figure 8 is negative.
    bool hasUndefinedExtent() const;
    CExtent getBoundingRect() const override;
    CExtentPoint getStartPoint() const override;
    CExtentPoint getEndPoint() const override;
    bool hasSkippedAction() const;
    // The lowest SEW_MAX_SPEED found below; 0x7FFFFFFF without one.
    std::int32_t getMaxSpeed() const;

    RcOperandPtr getScalerX() const override;
    RcOperandPtr getScalerY() const override;
    RcOperandPtr getTranslatorX() const override;
    RcRepeatConditionPtr getMyRepeatCondition() const override;
    bool needsRepeat() override;
    // With the look-ahead of the scaled Y extent.
    bool needsRepeatForLength();
    bool hasRepeatCondition() const override;
    void resetRepeatCondition() override;
    // When the condition's step answers true, onRepeatConditionStepped.
    void stepRepeatCondition() override;
    virtual float getAuxValue() const;
    // False for ids 28 and 29 when their state output, found upwards, holds
    // true.
    virtual bool isReverseYAllowed(PARI::PARAM_ID id);
    virtual void setAuxValue(float value);
    virtual bool isAdvanced() const;

    // The coordinate-extrema cache of the segments, one value per kind and
    // axis.
    enum EExtremaLimit : std::int32_t {
        eMostNegative = 0,
        eLargestPositive = 1,
        eNearestNegative = 2,
        eSmallestPositive = 3,
    };
    double getExtremaLimit(EExtremaLimit which, bool y) const;
    void setExtremaLimit(EExtremaLimit which, bool y, double value);

protected:
    virtual void onRepeatConditionStepped();

    // The repeats left after the repeat count changed from previous to
    // count: those already sewn (previous - remainder) count against the new
    // count; a count of 0 leaves none, and at least one is always left
    // otherwise.
    static double carriedRemainder(double count, double previous, double remainder);

    // For the levels' stored attribute "Title".
    std::string* getTitleSlot();
    // For the levels' extent computation and their operand set-up.
    CElementVector& children();
    CExtent& boundingRect();
    // The figure as given, without rounding.
    void setExtentFigure(EExtentFigure figure, float value);
    void setStartPoint(const CExtentPoint& point);
    void setEndPoint(const CExtentPoint& point);
    void setHasSkippedAction(bool skipped);
    void setMaxSpeed(std::int32_t speed);
    void setScalerX(RcOperandPtr scaler);
    void setScalerY(RcOperandPtr scaler);
    void setTranslatorX(RcOperandPtr translator);
    // The condition built while the element is prepared, and its install.
    RcRepeatConditionPtr getPendingRepeatCondition() const;
    void setPendingRepeatCondition(RcRepeatConditionPtr condition);
    void installPendingRepeatCondition();

private:
    CElementVector mChildren;
    CExtent mBoundingRect;
    RcOperandPtr mScalerX;
    RcOperandPtr mScalerY;
    std::string mTitle;
    RcOperandPtr mTranslatorX;
    float mExtentFigures[kExtentFigureCount] = { 0.0F, -1.0F, 0.0F, 0.0F, -1.0F, 0.0F, 0.0F, -1.0F, -1.0F, 0.0F };
    CExtentPoint mEndPoint;
    bool mHasSkippedAction = false;
    float mAuxValue = 0.0F;
    std::int32_t mMaxSpeed = 0x7FFFFFFF;
    double mExtremaLimits[4][2] = { { -0.1, -0.1 }, { 0.1, 0.1 }, { -100.0, -100.0 }, { 100.0, 100.0 } };
    RcRepeatConditionPtr mRepeatCondition;
    RcRepeatConditionPtr mPendingRepeatCondition;
    CExtentPoint mStartPoint;
};

} // namespace USP
