#pragma once

// AElement: the abstract node of a stitch pattern's element tree, levels
// combination 1, pattern 2, segment 3 and action 4, and the names its
// operations go by. The operations are declared here; the levels define
// them.
//
// | thing                      | replaced name                 | name used                 | why                                |
// |----------------------------|-------------------------------|---------------------------|------------------------------------|
// | element level              | getLevel                      | getType                   | the names the processor and the    |
// |                            |                               |                           | command supply call                |
// | child by index             | getChild                      | getChildByNumber, counted | as above                           |
// | upward look-ups            | findInheritedControlLink,     | findControlLink,          | as above                           |
// |                            | findInheritedStateOutput,     | findStateOutput,          |                                    |
// |                            | findInheritedProperty         | findProperty              |                                    |
// | own link ids               | acquireControlInputKeys,      | collectControlLinkIds,    | as above                           |
// |                            | acquireStateOutputKeys        | collectStateOutputIds     |                                    |
// | dropping a link            | removeControlLink,            | dropControlLink,          | as above                           |
// |                            | removeStateOutput             | dropStateOutput           |                                    |
// | processing                 | ensureProcessed, processTree, | prepare, prepareTree,     | as above; checkProcessed keeps its |
// |                            | process, unprocess,           | doPrepare, doUnprepare,   | name                               |
// |                            | myIsProcessed                 | the prepared flag         |                                    |
// | flag clear by edit         | markUnprocessed               | setPrepared(false)        | as above                           |
// | commands                   |                               |                           |                                    |
// | key lists                  | partitionKeys,                | registerParameterKeys,    | as above                           |
// |                            | clearKeyPartitions            | clearKeyLists             |                                    |
// | notifier                   | setProcessorCallback,         | setParameterNotifier      | as above                           |
// |                            | itsProcessorCallback          | (IParameterNotifier)      |                                    |
// | error text after a         | "   " before the extra text   | nothing between           | the error manager owns the texts   |
// | parameter name             |                               |                           |                                    |
// | release-info default text  | with umlauts                  | ASCII, one constant       | kCombinationReleaseInfoDefault     |
// |                            |                               |                           | (usptexts.h) for both users        |

#include "parameters/pari/cparameter.h"
#include "trace/seri/icomplextype.h"
#include "usp/usp/ccountedobject.h"
#include "usp/usp/icontrollinkobserver.h"
#include "usp/usp/ioperand.h"
#include "usp/usp/irepeatcondition.h"

#include <cstdint>
#include <string>

namespace PARI {
class CParamIdKeySet;
class IParameterSet;
} // namespace PARI

namespace USP {

class CElementVector;
class CExtent;
class CExtentPoint;
class IElementFactory;
class IErrorManager;
class IParameterNotifier;

// The base of every element. An element is counted by its holders (parent
// lists, element pointers, operands, the packer); the last release destroys
// it. A tree is used by one thread at a time (CThreadBinding). Operations
// that only some levels answer write an Error line on the "USP" trace area,
// report an assertion and answer 0, false or null.
class AElement : public SERI::IComplexType, public IControlLinkObserver, public CCountedObject<AElement> {
public:
    // The last line: an element destroyed while it is referenced.
    static constexpr CCountSource kCountSource{"aelement", __LINE__, __LINE__, __LINE__, __LINE__};

    // Takes the error manager and the operand factory from the element
    // factory.
    AElement(IElementFactory* factory, float x, float y);
    ~AElement() override;
    AElement(const AElement&) = delete;
    AElement& operator=(const AElement&) = delete;

    // Only combinations and patterns have an object id and a version.
    std::uint16_t getObjectId() const override;
    std::int32_t getVersion() const override;
    void setObjectId(std::uint16_t id) override;
    void setVersion(std::int32_t version) override;

    // --- the tree ---------------------------------------------------------
    // 1 combination, 2 pattern, 3 segment, 4 action.
    virtual std::int32_t getType() const = 0;
    // Null for a combination or a detached element; not counted.
    AElement* getParent() const;
    void setParent(AElement* parent);
    // The topmost ancestor; the element itself without a parent.
    AElement* getRoot();
    // The child at the index, counted; null outside the children.
    virtual RcElementPtr getChildByNumber(std::int32_t index) const;
    virtual std::int32_t getChildCount() const;
    // -1 for an element that is no child, and for null.
    virtual std::int32_t getChildIndex(const AElement* child) const;
    virtual void addChild(AElement* child);
    virtual void insertChild(AElement* child, std::int32_t index);
    virtual void removeChild(AElement* child);
    virtual void clearChildren();
    // Every child learns its parent again, down the tree (after reading).
    virtual void relinkTree();
    virtual void reverseChildren(bool recursive);
    // Appends every action below the element in tree order (an action
    // itself).
    virtual void collectActions(CElementVector& actions) = 0;
    virtual AElement* findElement(const AElement* element);
    // A new element with a copy of the whole subtree.
    virtual RcElementPtr makeDeepCopy() const = 0;
    virtual void getTitle(std::string& out) const = 0;
    virtual void setTitle(const std::string& title) = 0;
    // The index path: pattern, segment and action index, -1 where none.
    void getElementIndexes(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) const;

    // --- properties -------------------------------------------------------
    // The parameter of the element's own property set, counted, or null.
    virtual PARI::CParameterPtr getProperty(PARI::PARAM_ID id) const;
    virtual PARI::CParameterPtr getPropertyCopy(PARI::PARAM_ID id) const;
    bool hasProperty(PARI::PARAM_ID id) const;
    // The own property, else the parameter of the reference property.
    virtual PARI::CParameterPtr getPropertyOrReference(PARI::PARAM_ID id) const;
    // Into the own set (made when missing), replacing one of the same id;
    // false for null.
    bool addPropertyParameter(PARI::CParameter* parameter);
    // The own set is dropped when it becomes empty; false when absent.
    bool removePropertyParameter(PARI::PARAM_ID id);
    void copyPropertySet(const PARI::IParameterSet& set);
    void dropPropertySet();
    std::int32_t getPropertyCount() const;

    // --- control links and state outputs ----------------------------------
    // Each list keeps one entry per id, in the order added; only operands of
    // type 2 are taken.
    virtual void addControlLink(PARI::PARAM_ID id, RcOperandPtr link);
    void addStateOutput(PARI::PARAM_ID id, RcOperandPtr link);
    void dropControlLink(PARI::PARAM_ID id);
    void dropStateOutput(PARI::PARAM_ID id);
    // The own entry, counted, or null.
    RcOperandPtr getControlLink(PARI::PARAM_ID id) const;
    RcOperandPtr getStateOutput(PARI::PARAM_ID id) const;
    PARI::CParameterPtr getControlLinkParameter(PARI::PARAM_ID id) const;
    PARI::CParameterPtr getStateOutputParameter(PARI::PARAM_ID id) const;
    // The element's own answer, else its parent's, up to the root.
    RcOperandPtr findControlLink(PARI::PARAM_ID id) const;
    RcOperandPtr findStateOutput(PARI::PARAM_ID id) const;
    PARI::CParameterPtr findProperty(PARI::PARAM_ID id) const;
    // The ids of the own links, and with recursive those of the subtree.
    virtual void collectControlLinkIds(PARI::CParamIdKeySet& ids, bool recursive) const;
    virtual void collectStateOutputIds(PARI::CParamIdKeySet& ids, bool recursive) const;
    // Collects both key lists for the pattern compiler; true.
    bool registerParameterKeys();
    // Empties the four key lists; true.
    bool clearKeyLists();
    // The processor's notifier; the levels with children hand it down.
    virtual void setParameterNotifier(IParameterNotifier* notifier);
    IParameterNotifier* getParameterNotifier() const;
    void onControlLinkChanged(PARI::PARAM_ID id) override;

    // --- preparation ------------------------------------------------------
    // When forced or not yet prepared: doUnprepare, then doPrepare, whose
    // result becomes the prepared flag; answers the flag.
    bool prepare(bool force);
    virtual bool prepareTree(bool force, bool recursive, bool childrenFirst);
    bool isPrepared() const;
    // The edit commands clear the flag on every element they change, so
    // that the next preparation runs in full.
    void setPrepared(bool prepared);
    // True when prepared; else error 34 with the element's text.
    virtual bool checkProcessed() = 0;
    virtual bool bindAfterPrepare();

    // --- geometry and repetition -----------------------------------------
    // Only segments answer these two.
    virtual bool getWidth(double& out);
    virtual bool getHeight(double& out);
    virtual bool getScaledExtendY(double& out, double step);
    virtual bool getScaledExtendY(double& out);
    virtual RcOperandPtr getScalerX() const;
    virtual RcOperandPtr getScalerY() const;
    virtual RcOperandPtr getTranslatorX() const;
    virtual RcRepeatConditionPtr getMyRepeatCondition() const;
    // A repeat condition is present and not fulfilled.
    virtual bool needsRepeat();
    virtual bool hasRepeatCondition() const;
    virtual void resetRepeatCondition();

    // --- reference properties (segments) ---------------------------------
    virtual RcOperandPtr getRefExtX() const;
    virtual RcOperandPtr getRefExtY() const;
    virtual RcOperandPtr getRefOffX() const;
    virtual RcOperandPtr getRefProperty(PARI::PARAM_ID id) const;
    virtual void setRefExtX(RcOperandPtr operand);
    virtual void setRefExtY(RcOperandPtr operand);
    virtual void setRefOffX(RcOperandPtr operand);
    virtual void setRefProperty(PARI::PARAM_ID id, RcOperandPtr operand);
    virtual void removeRefProperty(PARI::PARAM_ID id);
    virtual bool resolveReferenceInformation(const CElementPointer& pointer, bool first, bool second);
    virtual bool resolveReverseReferenceInformation();

protected:
    // The level's preparation steps and their release, run by prepare.
    virtual bool doPrepare() = 0;
    virtual bool doUnprepare() = 0;

    IElementFactory* getElementFactory() const;
    IErrorManager* getErrorManager() const;
    IOperandFactory* getOperandFactory() const;
};

} // namespace USP
