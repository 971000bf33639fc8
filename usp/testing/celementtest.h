/*
 * Builds element trees from nested action counts and collects what the code under test reports or
 * publishes while working on them. The fixture passes the address of its own factory to each
 * element it makes, so reports sent through that factory's error manager end up in the one list
 * that reports() returns. Elements answer from public fields that a test sets beforehand, and keep
 * counters it reads afterwards. The level factory adds creation by class name and passes itself on
 * to the actions, segments and patterns it makes. Its operand maps get the operand factory it
 * holds as a member.
 */
#pragma once

// For tests only: a small element tree (one class stands for every level),
// an element factory that hands out a recording error manager, and the
// fixture that builds trees with them.

#include "parameters/pari/crwparamset.h"
#include "usp/usp/aelement.h"
#include "usp/usp/caction.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/celementvector.h"
#include "usp/usp/coperandmap.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/cpropertyoperation.h"
#include "usp/usp/csegment.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/ioperandfactory.h"
#include "usp/usp/iparameternotifier.h"
#include "usp/testing/usptestsupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace USP::test {

// Every report as kind ('E' or 'W'), code, parameter id and text.
class CElementErrorRecorder : public IErrorManager {
public:
    // An id of -1 marks a report made without a parameter id, and an empty text one made without
    // text.
    struct CReport {
        char kind;
        std::int32_t code;
        std::int32_t id;
        std::string text;
    };

    void doError(USPI::EError code, const char* text) override { add('E', code, -1, text); }
    void doError(USPI::EError code, PARI::PARAM_ID id, const char* text) override { add('E', code, id, text); }
    void doError(USPI::EError code, PARI::PARAM_ID id) override { add('E', code, id, ""); }
    // The parameter handed over is not read, so this report looks the same as one made with the
    // code alone.
    void doError(USPI::EError code, const PARI::RcParamPtrConst&) override { add('E', code, -1, ""); }
    void doError(USPI::EError code) override { add('E', code, -1, ""); }
    void doWarning(USPI::EWarning code, const char* text) override { add('W', code, -1, text); }
    void doWarning(USPI::EWarning code, PARI::PARAM_ID id, const char* text) override { add('W', code, id, text); }
    void doWarning(USPI::EWarning code, PARI::PARAM_ID id) override { add('W', code, id, ""); }
    void doWarning(USPI::EWarning code, const PARI::RcParamPtrConst&) override { add('W', code, -1, ""); }
    void doWarning(USPI::EWarning code) override { add('W', code, -1, ""); }
    std::string getErrorText(USPI::EError) const override { return {}; }
    IErrorTable* getErrorTable() const override { return nullptr; }
    std::string getWarningText(USPI::EWarning) const override { return {}; }
    void setErrorHandler(USPI::IErrorHandler*) override {}
    void setErrorTable(IErrorTable*) override {}

    std::vector<CReport> reports;

private:
    void add(char kind, std::int32_t code, std::int32_t id, const char* text)
    {
        // A null text is stored as an empty one, because a std::string must not be built from a
        // null pointer.
        reports.push_back({ kind, code, id, text != nullptr ? text : "" });
    }
};

// Hands out the recording error manager; creates nothing.
class CTreeElementFactory : public IElementFactory {
public:
    // Every name gets null here. A test that needs objects created by name has to use a factory
    // that overrides this, as CLevelFactory does.
    SERI::IComplexType* create(const char*) override { return nullptr; }
    CAction* createAction() override { return nullptr; }
    CCombination* createCombination() override { return nullptr; }
    CPattern* createPattern() override { return nullptr; }
    CPatternReference* createPatternReference() override { return nullptr; }
    CSegment* createSegment() override { return nullptr; }
    IErrorManager* getErrorManager() const override { return &errors; }
    IOperandFactory* getOperandFactory() const override { return nullptr; }

    // Mutable because the const getErrorManager() hands out a non-const pointer, through which
    // reports are then added.
    mutable CElementErrorRecorder errors;
};

// An element of any level, named like the level's class, with counted
// children; the preparation steps are counted and their answer chosen.
class CTreeElement : public AElement {
public:
    // The level is 1 for a combination, 2 for a pattern, 3 for a segment and 4 for an action. It
    // is not checked here; getClassName() copes with other values.
    CTreeElement(IElementFactory* factory, std::int32_t level)
        : AElement(factory, 0.0F, 0.0F)
        , mLevel(level)
    {
    }

    const char* getClassName() const override
    {
        static const char* const kNames[] = { "Element", "Combination", "Pattern", "Segment", "Action" };
        // A level outside 1 to 4 falls back to entry 0, so the table is not read past its end:
        // level 3 gives "Segment", level 7 gives "Element".
        return kNames[mLevel >= 1 && mLevel <= 4 ? mLevel : 0];
    }
    void describe(SERI::ISerContext&) override {}
    // Combinations and patterns have an object id.
    std::uint16_t getObjectId() const override { return mLevel <= 2 ? objectId : AElement::getObjectId(); }
    std::int32_t getType() const override { return mLevel; }
    // An index below zero or past the last child gives a null pointer instead of failing, and
    // child() passes that null on.
    RcElementPtr getChildByNumber(std::int32_t index) const override
    {
        return index >= 0 && index < getChildCount() ? mChildren[static_cast<std::size_t>(index)] : RcElementPtr();
    }
    std::int32_t getChildCount() const override { return static_cast<std::int32_t>(mChildren.size()); }
    // Children are compared by address, so an equal but separate element is not found. The answer
    // is then -1.
    std::int32_t getChildIndex(const AElement* child) const override
    {
        for (std::size_t i = 0; i < mChildren.size(); ++i) {
            if (mChildren[i].get() == child)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    void addChild(AElement* child) override
    {
        // The child is dereferenced before it is stored, so it must not be null. It gets this
        // element as a plain pointer, while the list below holds the child by a counted one.
        child->setParent(this);
        mChildren.emplace_back(child);
    }
    // Walks depth first and adds each action when it is reached, so the actions come out in tree
    // order. For a pattern with segments of 2 and 1 actions, the first segment's two come first,
    // then the second segment's one.
    void collectActions(CElementVector& actions) override
    {
        if (mLevel == 4)
            actions.add(this);
        for (const RcElementPtr& child : mChildren)
            child->collectActions(actions);
    }
    // There is no copy to be had from a test element: the result is a null pointer.
    RcElementPtr makeDeepCopy() const override { return {}; }
    void getTitle(std::string& out) const override { out = title; }
    void setTitle(const std::string& text) override { title = text; }
    // Gives the base class's prepared state, so the answer follows the real prepare and unprepare
    // calls and not a field of this class.
    bool checkProcessed() override { return isPrepared(); }
    bool resetCounters(std::int32_t) override { return true; }
    CExtentPoint getStartPoint() const override { return {}; }
    CExtentPoint getEndPoint() const override { return {}; }
    bool hasSidewayMotion() const override { return false; }
    bool hasElongationStyleOne() const override { return satin; }
    // Hands back the four chosen values in array order. The two trailing arguments have no
    // influence on the result.
    void findCoordinateExtremaX(double& a, double& b, double& c, double& d, std::int32_t, std::int32_t) override
    {
        a = extremaX[0];
        b = extremaX[1];
        c = extremaX[2];
        d = extremaX[3];
    }
    void findCoordinateExtremaY(double& a, double& b, double& c, double& d, std::int32_t, std::int32_t) override
    {
        a = extremaY[0];
        b = extremaY[1];
        c = extremaY[2];
        d = extremaY[3];
    }
    bool getWidth(double& out) override
    {
        out = width;
        return true;
    }
    bool getHeight(double& out) override
    {
        out = height;
        return true;
    }
    // A combination declares the ids of "declared".
    void getControlLinkIds(PARI::CParamIdKeySet& ids) const override
    {
        // Levels other than the combination keep the base behaviour, so only level 1 answers from
        // the chosen list.
        if (mLevel != 1) {
            AElement::getControlLinkIds(ids);
            return;
        }
        // The ids are added to whatever the set already holds; it is not cleared first.
        for (PARI::PARAM_ID id : declared)
            ids.insert(id);
    }

    // A combination keeps the sizes of the machine's maps it is handed.
    void setControlLinkMap(const TLinkMap& links) override
    {
        // For a combination the links themselves are not stored and the base class does not see
        // them, so no link lookup on it can rely on this call.
        if (mLevel != 1)
            AElement::setControlLinkMap(links);
        else
            controlLinkMapSize = static_cast<std::int32_t>(links.size());
    }
    void setStateOutputMap(const TLinkMap& links) override
    {
        if (mLevel != 1)
            AElement::setStateOutputMap(links);
        else
            stateOutputMapSize = static_cast<std::int32_t>(links.size());
    }

    // The child at the index as this class.
    CTreeElement* child(std::int32_t index) const { return static_cast<CTreeElement*>(getChildByNumber(index).get()); }

    std::string title;
    // Returned in this order by findCoordinateExtremaX(); the Y values below work the same way.
    double extremaX[4] = { 0, 0, 0, 0 };
    double extremaY[4] = { 0, 0, 0, 0 };
    double width = 0.0;
    double height = 0.0;
    std::vector<PARI::PARAM_ID> declared;
    // Read for combinations and patterns only. On a segment or action a value set here has no
    // effect, as the base class answers there.
    std::uint16_t objectId = 0;
    bool satin = false;
    // Stays at -1 until a map is handed over, which tells "not called" from "called with an empty
    // map", where it becomes 0.
    std::int32_t controlLinkMapSize = -1;
    std::int32_t stateOutputMapSize = -1;
    // Set to false to let the preparation of this element fail.
    bool prepareAnswer = true;
    int prepares = 0;
    int unprepares = 0;

protected:
    bool doPrepare() override
    {
        // Counted before the answer is given, so failed attempts are included in the number.
        ++prepares;
        return prepareAnswer;
    }
    bool doUnprepare() override
    {
        ++unprepares;
        return true;
    }

private:
    std::int32_t mLevel;
    // Counted pointers: the children live at least as long as this element holds them.
    std::vector<RcElementPtr> mChildren;
};

// A segment whose preparation runs only the steps of the segment core and
// whose scale outputs answer as chosen; it reacts to no link.
class CTestSegment : public CSegment {
public:
    explicit CTestSegment(IElementFactory* factory)
        : CSegment(factory)
    {
    }

    void onControlLinkChanged(PARI::PARAM_ID) override {}
    // The answer is static, so it applies to all test segments at once and outlasts a single test.
    // A test that sets it to false has to set it back to true for those that follow.
    bool publishScaleOutputs() override { return scaleOutputsAnswer; }

    using AAdvancedElement::setScalerX;
    using AAdvancedElement::setScalerY;
    using CSegment::setSegmentLengthOperand;

    // Shared by all test segments: a segment has the size of its class.
    static inline bool scaleOutputsAnswer = true;

protected:
    // The order matters: when checkValues() fails, the second step is not run and no property
    // links are bound.
    bool doPrepare() override { return checkValues() && bindRefPropertyLinks(); }
    bool doUnprepare() override { return unbindRefPropertyLinks(); }
    void onRepeatConditionStepped() override {}
};

// Property operations and constants by class name.
class CTestOperandFactory : public IOperandFactory {
public:
    CTestOperandFactory()
        : IOperandFactory(nullptr)
    {
    }
    // Names are matched exactly, including case, and each match gives a newly allocated object.
    // The name must not be null, since a std::string is made from it.
    SERI::IComplexType* create(const char* name) override
    {
        const std::string n = name;
        if (n == "PropertyOperation")
            return new CPropertyOperation;
        if (n == "ConstantOperation")
            return new CConstantOperation;
        // An unknown name gives null, so a caller must check the result before using it.
        return nullptr;
    }
};

// Makes actions and test segments, their property sets and operand maps.
class CLevelFactory : public CTreeElementFactory {
public:
    // The element names lead to the virtual create methods, so a derived factory that overrides
    // one of those also changes what creation by name returns. Other names, "Combination" among
    // them, give null.
    SERI::IComplexType* create(const char* name) override
    {
        const std::string n = name;
        if (n == "Action")
            return createAction();
        if (n == "Segment")
            return createSegment();
        if (n == "Pattern")
            return createPattern();
        if (n == "ParameterSet")
            return new PARI::CRwParamSet;
        if (n == "OperandMap") {
            auto* map = new COperandMap;
            // The map gets the same operand factory that getOperandFactory() returns, and it is
            // set before the map leaves this method.
            map->setOperandFactory(&operands);
            return map;
        }
        return nullptr;
    }
    // Passing this factory lets the new action reach the recording error manager and the operand
    // factory.
    CAction* createAction() override { return new CAction(this, 0.0F, 0.0F, false); }
    CSegment* createSegment() override { return new CTestSegment(this); }
    CPattern* createPattern() override { return new CPattern(this, 0.0F, 0.0F); }
    IOperandFactory* getOperandFactory() const override { return &operands; }

    // Mutable for the same reason as the error recorder: a const getter hands out its address as a
    // non-const pointer.
    mutable CTestOperandFactory operands;
};

// Records what the tree publishes; answers every other call with nothing.
class CRecordingNotifier : public IParameterNotifier {
public:
    void forwardParameterKey(PARI::PARAM_ID) override {}
    bool getCurrentPosition(std::int32_t&, std::int32_t&, std::int32_t&) override { return false; }
    void forwardSecondParameterKey(PARI::PARAM_ID) override {}
    bool setControlLinkRange(
        PARI::CParameter* parameter, bool, bool, std::int32_t, std::int32_t, std::int32_t, bool) override
    {
        // The range limits and flags are dropped; only the id is kept. The answer is false
        // although the call was recorded.
        ranges.push_back(parameter->getId());
        return false;
    }
    bool setControlLinkValue(
        PARI::CParameter* parameter, bool, bool, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) override
    {
        // The value is read at the time of the call, so later changes to the parameter do not
        // alter the record.
        controlValues.push_back({ parameter->getId(), effective(parameter) });
        return false;
    }
    bool setStateOutputRange(PARI::CParameter*, bool, bool, std::int32_t, std::int32_t, std::int32_t) override
    {
        // Ranges of state outputs leave no trace, unlike those of control links.
        return false;
    }
    bool setStateOutputValue(PARI::CParameter* parameter, bool, bool, std::int32_t, std::int32_t, std::int32_t) override
    {
        stateValues.push_back({ parameter->getId(), effective(parameter) });
        return false;
    }
    void notifyStateOutputValue(PARI::PARAM_ID id) override { announced.push_back(id); }
    void publishControlInputs(const PARI::IParameterSet& set) override { published.push_back(set.getSize()); }
    void withdrawControlInputs(const PARI::IParameterSet& set) override { withdrawn.push_back(set.getSize()); }

    struct CValue {
        PARI::PARAM_ID id;
        double value;
    };

    // The size of each set handed over.
    std::vector<std::int32_t> published;
    std::vector<std::int32_t> withdrawn;
    // Each value handed over with its id, the ids of the ranges and of the
    // announced state outputs.
    std::vector<CValue> controlValues;
    std::vector<CValue> stateValues;
    std::vector<PARI::PARAM_ID> ranges;
    std::vector<PARI::PARAM_ID> announced;

private:
    // Turns the value read with the temporary layer into a number a test can compare. A missing
    // value, or one that is neither numeric nor boolean, such as a text, becomes -999.0.
    static double effective(PARI::CParameter* parameter)
    {
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && (value->isNumeric() || value->isBool()) ? value->getDouble() : -999.0;
    }
};

// Builds trees of test elements: a combination holding patterns holding
// segments holding actions, given as the number of actions of each segment
// of each pattern.
class CElementTest : public CUspTest {
protected:
    using TShape = std::vector<std::vector<std::int32_t>>;

    // The new element is not yet owned by anyone. The caller has to put it in a counted pointer or
    // add it to a parent.
    CTreeElement* make(std::int32_t level) { return new CTreeElement(&factory, level); }

    MMU::CRcPtr<CTreeElement> tree(const TShape& shape)
    {
        // The shape { { 2, 1 }, { 3 } } gives two patterns: the first with segments of 2 and 1
        // actions, the second with one segment of 3. That makes 12 elements with the combination.
        // An empty shape gives a bare combination.
        MMU::CRcPtr<CTreeElement> combination(make(1));
        for (const std::vector<std::int32_t>& segments : shape) {
            CTreeElement* pattern = make(2);
            // Added before it is filled, so the pattern already belongs to the tree while its
            // segments are made.
            combination->addChild(pattern);
            for (std::int32_t actions : segments) {
                CTreeElement* segment = make(3);
                pattern->addChild(segment);
                for (std::int32_t i = 0; i < actions; ++i)
                    segment->addChild(make(4));
            }
        }
        return combination;
    }

    // A reference to the live list, not a copy: it grows as further reports come in.
    const std::vector<CElementErrorRecorder::CReport>& reports() const { return factory.errors.reports; }

    CLevelFactory factory;
};

} // namespace USP::test
