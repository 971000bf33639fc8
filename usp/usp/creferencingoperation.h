#pragma once

#include "usp/usp/celementpointer.h"
#include "usp/usp/ioperand.h"

#include <cstdint>
#include <string>

namespace USP {

// An operand that refers to another element of the same tree by position
// ("Child", an element pointer). It gives no value itself: it carries the
// reference for the property, width and height operations built on it. The
// element it last resolved to is not counted.
class CReferencingOperation : public IOperand {
public:
    static constexpr const char* kDescription
        = "does not return any value. this is neede to have parameter-links between elements";

    CReferencingOperation() = default;
    // Copies the pointer and resolves it.
    explicit CReferencingOperation(const CElementPointer& pointer);

    const char* getClassName() const override;
    void describe(SERI::ISerContext& sink) override;
    bool acceptsOperandType(std::int32_t type) const override;
    std::uint32_t getOperandCount() const override;
    const std::string& getDescription() override;
    std::int32_t getType() const override;
    // The pointer resolved anew, counted, or null.
    RcElementPtr getElement() override;
    const CElementPointer* getElementPointer() const override;
    // True with out := the new position when this operation refers to the
    // pattern or segment at the old position and that position moved.
    bool findMovedReference(
        const CElementPointer& oldPosition, const CElementPointer& newPosition, CElementPointer& out) override;
    AElement* getResolvedElement() const override;
    bool getValue(double& out) override;
    // The pointer resolves to an element.
    bool isComplete() override;
    RcOperandPtr clone() const override;
    // adjustReference, then the pointer is resolved; true.
    bool resolveReferenceInformation(
        const CElementPointer& position, const CElementPointer& other, bool move, bool mirror) override;
    // The indexes taken again from the resolved element; false with a
    // warning when there is none.
    bool resolveReverseReferenceInformation() override;
    void setElementPointer(const CElementPointer& pointer) override;
    // The pointer's combination becomes the root of the element's tree; a
    // null element empties the reference.
    void attachToTree(AElement* element) override;

    // Mirror: the segment index is counted from the other end of the
    // position's pattern. Move: a reference into a pattern at or behind a
    // moved one follows the position's pattern.
    virtual void adjustReference(const CElementPointer& position, const CElementPointer& other, bool move, bool mirror);

protected:
    // The pointer followed from its root; the element becomes the resolved
    // one.
    RcElementPtr resolve();
    // Copies the pointer into the copy, which then resolves it.
    RcOperandPtr withPointer(CReferencingOperation* copy) const;
    CElementPointer& pointer() { return mPointer; }
    const CElementPointer& pointer() const { return mPointer; }

private:
    CElementPointer mPointer;
    AElement* mResolved = nullptr;
};

} // namespace USP
