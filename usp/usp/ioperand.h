#pragma once

// Operands: the counted expression objects that give element properties
// their values, and the names their operations go by.
//
// The operations are known by two sets of names; these are the ones used,
// and the replaced spellings appear nowhere else in the code (a lint keeps
// it so, tools/tables/usp_replaced_names.tsv):
//
// | thing                     | replaced name                | name used            | why                                   |
// |---------------------------|------------------------------|----------------------|---------------------------------------|
// | accepted child type       | acceptsArgumentType          | acceptsOperandType   | the operand operations own it         |
// | child count               | getMaxArgumentCount          | getOperandCount      | as above                              |
// | type code 1 to 25         | getOperationType             | getType              | the callers compare the code; the     |
// |                           |                              |                      | kind query getOperationType stays and |
// |                           |                              |                      | answers it as EOperationType          |
// | moved reference           | relocateReference            | findMovedReference   | the operand operations own it         |
// | completeness              | isValid                      | isComplete           | as above                              |
// | attach to a tree          | setOwner                     | attachToTree         | as above                              |
// | children                  | getArgument, addArgument,    | getOperand,          | as above                              |
// |                           | setArgument, myArguments     | addOperand,          |                                       |
// |                           |                              | setOperand, children |                                       |
// | child value               | getArgumentValue (the        | getOperandValue      | the operations' results depend on it: |
// |                           | child's own answer)          | (true whenever the   | a child that gives no value counts    |
// |                           |                              | child exists)        | with the value it left                |
// | conditional truth         | "the condition's value is    | child 0 > 0.0        | so -0.5 selects the third child       |
// |                           | true"                        |                      |                                       |
// | control link's second     | (an unnamed getter and       | getOldParameter,     | the only names given                  |
// | parameter                 | setter)                      | setOldParameter      |                                       |
// | machine control link      | serialisable                 | no stored form       | rebuilt from the machine defaults;    |
// | storage                   |                              |                      | writing one is a program fault,       |
// |                           |                              |                      | reading one a format error            |

#include "parameters/pari/cparameter.h"
#include "trace/seri/icomplextype.h"
#include "usp/usp/ccountedobject.h"
#include "usp/usp/usptypes.h"

#include "frame/mmu/crcptr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace USP {

class AElement;
class CElementPointer;
class IControlLinkObserver;
class IOperandFactory;
class IOperand;

using RcOperandPtr = MMU::CRcPtr<IOperand>;
using RcElementPtr = MMU::CRcPtr<AElement>;

// The common interface of operands. An operation owns one reference to each
// child operand. Operations that only some kinds answer are declared here;
// the base answer is an Error line on the "USP" trace area and an assertion
// report, then 0, false or null.
class IOperand : public SERI::IComplexType, public CCountedObject<IOperand> {
public:
    // The last line: an operand destroyed while it is referenced.
    static constexpr CCountSource kCountSource { "usp/ioperand", 94, 273, 274, __LINE__ };

    IOperand() = default;
    // Releases every child.
    ~IOperand() override;
    IOperand(const IOperand&) = delete;
    IOperand& operator=(const IOperand&) = delete;

    std::uint16_t getObjectId() const override { return mObjectId; }
    std::int32_t getVersion() const override { return 0; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    void setVersion(std::int32_t) override {}

    // Only control links take observers.
    virtual void addControlLinkObserver(IControlLinkObserver* observer);
    virtual bool acceptsOperandType(std::int32_t type) const = 0;
    virtual std::uint32_t getOperandCount() const = 0;
    // The class's text, kept in the operand.
    virtual const std::string& getDescription();
    // The element a referencing operation designates, counted.
    virtual RcElementPtr getElement();
    // The position a referencing operation designates; null from operands
    // that designate none.
    virtual const CElementPointer* getElementPointer() const;
    // The copy of a parameter that a control link keeps beside its own.
    virtual PARI::CParameterPtr getOldParameter() const;
    // The type code (EOperationType).
    virtual std::int32_t getType() const = 0;
    virtual PARI::CParameterPtr getParameter();
    // A referencing operation designating the element at the old position
    // answers true with the new position in out.
    virtual bool findMovedReference(
        const CElementPointer& oldPosition, const CElementPointer& newPosition, CElementPointer& out);
    // The element a referencing operation resolved to; not counted.
    virtual AElement* getResolvedElement() const;
    virtual bool getValue(double& out) = 0;
    virtual bool isComplete() = 0;
    // A new operand with one reference held by the result.
    virtual RcOperandPtr clone() const = 0;
    virtual void notify();
    virtual void removeAllControlLinkObservers();
    virtual void removeControlLinkObserver(IControlLinkObserver* observer);
    virtual void reset();
    // Asks every child in order, also after one failed; true when none did.
    virtual bool resolveReferenceInformation(
        const CElementPointer& position, const CElementPointer& other, bool move, bool mirror);
    virtual bool resolveReverseReferenceInformation();
    virtual void setElementPointer(const CElementPointer& pointer);
    // Control links keep a copy; false from other operands.
    virtual bool setOldParameter(PARI::CParameter* parameter);
    // Hands the element to every child in order.
    virtual void attachToTree(AElement* element);
    virtual void setParameter(const PARI::CParameterPtr& parameter);
    virtual void update();

    // The type code as the kind of operation.
    EOperationType getOperationType() const { return static_cast<EOperationType>(getType()); }

    // Child index with a reference added, or null beyond the children.
    RcOperandPtr getOperand(std::size_t index) const;
    // Asks child index for its value; true whenever that child exists,
    // whatever the child answered.
    bool getOperandValue(std::size_t index, double& out) const;
    // Appends the operand while there are fewer children than
    // getOperandCount(); otherwise it is dropped. A null operand is ignored.
    void addOperand(RcOperandPtr operand);
    // Puts the operand at index, growing the children with empty entries;
    // the operand there before is released. A null operand is ignored.
    void setOperand(std::size_t index, RcOperandPtr operand);
    std::size_t getChildCount() const { return mChildren.size(); }

    // The factory that created the operand; it creates the children read
    // from a stored tree.
    IOperandFactory* getOperandFactory() const { return mFactory; }
    void setOperandFactory(IOperandFactory* factory) { mFactory = factory; }

protected:
    // Keeps the class's text as the description and answers it.
    const std::string& storeDescription(const char* text)
    {
        mDescription = text;
        return mDescription;
    }
    std::vector<RcOperandPtr>& children() { return mChildren; }
    const std::vector<RcOperandPtr>& children() const { return mChildren; }
    // The children while the operand is read or written.
    std::vector<IOperand*>& scratchOperands() { return mScratch; }

private:
    std::vector<RcOperandPtr> mChildren;
    std::string mDescription;
    std::vector<IOperand*> mScratch;
    std::uint16_t mObjectId = 0;
    IOperandFactory* mFactory = nullptr;
};

} // namespace USP
