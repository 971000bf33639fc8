#pragma once

#include "trace/seri/icomplextype.h"
#include "usp/usp/aelement.h"

#include <cstdint>
#include <vector>

namespace USP {

// A node of a combination's tree named by position: the combination and
// up to three indexes (pattern, segment, action; -1 for none). It does not
// keep the element alive: every query resolves the indexes anew, so it
// stays meaningful while the tree changes and answers null where the
// position no longer exists. Stored as "ElementPointer" with its four
// numbers; the combination and the wrap flag are set again by the reader.
class CElementPointer : public SERI::IComplexType {
public:
    // All numbers -1, no combination, no wrap.
    CElementPointer();
    CElementPointer(AElement* combination, bool wrapAround);
    // The numbers, the combination and the flag; the object id starts at 0.
    CElementPointer(const CElementPointer& other);
    CElementPointer& operator=(const CElementPointer& other);
    ~CElementPointer() override = default;
    void copy(const CElementPointer& other);
    // Same combination and the same four numbers.
    bool operator==(const CElementPointer& other) const;

    const char* getClassName() const override { return "ElementPointer"; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    std::int32_t getVersion() const override { return 0; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    void setVersion(std::int32_t) override {}

    // The element at the given indexes of the pointer's combination, or
    // null (no combination, an empty pointer, a position that is no node).
    RcElementPtr getElementAt(std::int32_t pattern, std::int32_t segment, std::int32_t action) const;
    RcElementPtr getElement() const;
    // All four numbers -1.
    void clear();
    // The indexes are kept also when they designate nothing yet.
    RcElementPtr setIndexes(std::int32_t pattern, std::int32_t segment, std::int32_t action);
    // -1 designates the combination.
    RcElementPtr selectPattern(std::int32_t index);
    // The element's position in the combination; nothing when either is
    // null or the element has no index path.
    void setElement(AElement* combination, const AElement* element);
    void setWrapAround(bool wrapAround) { mWrapAround = wrapAround; }
    bool getWrapAround() const { return mWrapAround; }

    bool pointsToSameElement(const CElementPointer& other) const;
    // The deepest element both positions lie in; neither pointer changes.
    RcElementPtr getCommonElement(const CElementPointer& other) const;
    // Moves this pointer up to the element both positions lie in.
    RcElementPtr reduceToCommonElement(const CElementPointer& other);
    // The designated element and its ancestors, bottom-up, up to (without)
    // the stop element.
    void collectPathTo(std::vector<RcElementPtr>& path, const AElement* stop) const;

    // Moves and answer the element then designated; null leaves the
    // pointer as it was unless said otherwise.
    RcElementPtr stepToParent();
    // At a segment the action index becomes 0 even when there is no action.
    RcElementPtr stepIntoFirstChild();
    RcElementPtr stepIntoLastChild();
    RcElementPtr nextAction();
    RcElementPtr nextSegment();
    RcElementPtr nextPattern();
    RcElementPtr previousAction();
    RcElementPtr previousSegment();
    RcElementPtr previousPattern();
    // The operation of the designated element's level.
    RcElementPtr nextSibling();
    RcElementPtr previousSibling();
    // The next element depth-first, each element before its children; past
    // the last one the pointer is cleared, or with wrap back at the
    // combination.
    void step();

    AElement* getCombination() const { return mCombination; }
    // Not counted.
    void setCombination(AElement* combination) { mCombination = combination; }
    std::int32_t getCombinationNumber() const { return mCombinationNumber; }
    std::int32_t getPatternNumber() const { return mPatternNumber; }
    std::int32_t getSegmentNumber() const { return mSegmentNumber; }
    std::int32_t getActionNumber() const { return mActionNumber; }
    void setSegmentNumber(std::int32_t segment) { mSegmentNumber = segment; }

private:
    // Moves the index of one level by delta when the element there exists.
    RcElementPtr moveAt(std::int32_t level, std::int32_t delta);

    std::int32_t mActionNumber = -1;
    std::int32_t mCombinationNumber = -1;
    std::uint16_t mObjectId = 0;
    std::int32_t mPatternNumber = -1;
    std::int32_t mSegmentNumber = -1;
    bool mWrapAround = false;
    AElement* mCombination = nullptr;
};

} // namespace USP
