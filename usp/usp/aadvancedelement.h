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
//
// The ten extent figures (EExtentFigure): figures 1, 4, 7 and 8 are running
// maxima that start at -1.0 (not computed), the others start at 0.0. The
// summary is valid when figures 1 and 8 are not negative; the design width
// is figure 2 - figure 0.

#include "usp/usp/aelement.h"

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
    std::int32_t getDescendantCount() const;
    std::int32_t getElementCount(bool withChildren) const;
    // One reference on every child, after the element was read.
    void retainChildren();
    void reverseChildren(bool recursive) override;
    void collectActions(CElementVector& actions) override;
    void collectControlLinkIds(PARI::CParamIdKeySet& ids, bool recursive) const override;
    void collectStateOutputIds(PARI::CParamIdKeySet& ids, bool recursive) const override;
    void setParameterNotifier(IParameterNotifier* notifier) override;
    bool prepareTree(bool force, bool recursive, bool childrenFirst) override;
    bool updateCountersInTree(bool recursive, bool childrenFirst, std::int32_t arg);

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
    CExtent getBoundingRect() const;
    CExtentPoint getStartPoint() const;
    CExtentPoint getEndPoint() const;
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
    void stepRepeatCondition();
    // False for ids 28 and 29 when their state output, found upwards, holds
    // true.
    virtual bool isReverseYAllowed(PARI::PARAM_ID id);

protected:
    virtual void onRepeatConditionStepped();
};

} // namespace USP
