/*
 * Runs a real processor on machine defaults that a test can extend, with a tree whose answers are
 * set through public fields. SetUp() makes the defaults and then the processor; setUpWith() needs
 * both, so it must come after. makeTree() builds the smallest useful tree and leaves it in the
 * fixture. Reports go two ways: the processor is given the fixture's error manager, while the
 * elements get the one of a factory shared by the whole process.
 */
#pragma once

// For tests only: a small element tree the pattern compiler can walk, an
// error manager that records, and an observer that records.

#include "parameters/pari/crwparamset.h"
#include "usp/testing/celementtest.h"
#include "usp/testing/usptestsupport.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/cmachinedefaultfactory.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/elementwalk.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/irepeatcondition.h"
#include "usp/uspi/iuniversalsewingprocessorparameterobserver.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace USP::test {

// A repeat condition fulfilled after the given number of steps.
class CStepCondition : public IRepeatCondition {
public:
    // With 2 steps the condition is open at first, still open after one step and fulfilled after
    // the second. Zero or a negative number is fulfilled from the start.
    explicit CStepCondition(std::int32_t steps)
        : IRepeatCondition("steps")
        , mLeft(steps)
    {
    }
    bool isFulfilled() override { return mLeft <= 0; }
    // Does not bring the count back, so a condition that is used up stays fulfilled after a reset.
    void reset() override {}
    void trace() override {}
    bool step() override
    {
        // The count goes on below zero when stepped further, which is why isFulfilled() tests for
        // zero or less.
        --mLeft;
        return true;
    }

private:
    std::int32_t mLeft;
};

// Hands the elements their error manager; creates nothing.
inline CTreeElementFactory& compilerTestFactory()
{
    // Made on first use and kept until the program ends. Its list of reports is therefore carried
    // over from one test to the next unless a test clears it.
    static CTreeElementFactory factory;
    return factory;
}

// An element of any level with the operations the compiler asks of the
// levels; what the compiler tells it is recorded.
class CTestElement : public CTreeElement {
public:
    // Coordinates come in as double but are narrowed to float, so a value such as 0.1 is kept only
    // to float precision. Compare with a tolerance or use values that a float holds exactly.
    CTestElement(std::int32_t type, std::string name, double x = 0.0, double y = 0.0, double ffx = 0.0)
        : CTreeElement(&compilerTestFactory(), type)
    {
        title = std::move(name);
        setX(static_cast<float>(x));
        setY(static_cast<float>(y));
        setFFX(static_cast<float>(ffx));
    }

    // Returns the child and not this element, so calls can be chained downwards, as in
    // addPattern("P")->addSegment("S").
    CTestElement* add(CTestElement* child)
    {
        addChild(child);
        return child;
    }
    CTestElement* addPattern(const std::string& name) { return add(new CTestElement(2, name)); }
    CTestElement* addSegment(const std::string& name) { return add(new CTestElement(3, name)); }
    CTestElement* addAction(double x, double y, double ffx = 0.0)
    {
        return add(new CTestElement(4, "action", x, y, ffx));
    }
    // Hides the base class's method of the same name to save casts. The cast is unchecked, so
    // every child must be a CTestElement; an index out of range gives null.
    CTestElement* child(std::int32_t index) const { return static_cast<CTestElement*>(getChildByNumber(index).get()); }
    void setProperty(const PARI::CParameterPtr& p) { addPropertyParameter(p.get()); }
    void setLink(const PARI::CParameterPtr& p, bool state = false)
    {
        // The parameter is wrapped in a new link and filed under its own id, so it must not be
        // null. The flag decides between the state outputs and the control links.
        RcOperandPtr link(new CControlLink(p));
        if (state)
            addStateOutput(p->getId(), link);
        else
            addControlLink(p->getId(), link);
    }

    // --- the element ------------------------------------------------------
    void collectControlLinkIds(PARI::CParamIdKeySet& ids, bool recursive) const override
    {
        // The base class is asked for this element's own ids only; the loop below does the
        // descent, so that each child's override is used as well.
        AElement::collectControlLinkIds(ids, false);
        // The flag is part of the loop condition: without it no child is visited.
        for (std::int32_t i = 0; recursive && i < getChildCount(); ++i)
            getChildByNumber(i)->collectControlLinkIds(ids, true);
    }
    // Works like collectControlLinkIds(): own ids first, then those of the children if asked for.
    void collectStateOutputIds(PARI::CParamIdKeySet& ids, bool recursive) const override
    {
        AElement::collectStateOutputIds(ids, false);
        for (std::int32_t i = 0; recursive && i < getChildCount(); ++i)
            getChildByNumber(i)->collectStateOutputIds(ids, true);
    }
    // Reaches the elements that are in the tree at the time of the call. addChild() does not pass
    // the notifier on, so build the tree first or call this again.
    void setParameterNotifier(IParameterNotifier* notifier) override
    {
        AElement::setParameterNotifier(notifier);
        for (std::int32_t i = 0; i < getChildCount(); ++i)
            getChildByNumber(i)->setParameterNotifier(notifier);
    }
    // A pattern's run state: a function chain's mark goes off as the
    // pattern's own hook takes it off.
    void resetRunState() override
    {
        ++runStateResets;
        // An element without this control link has nothing to switch off; the call is still
        // counted.
        if (const PARI::CParameterPtr chain = getControlLinkParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE))
            chain->setTempBool(false);
    }
    RcOperandPtr getScalerX() const override { return scalerX; }
    RcOperandPtr getScalerY() const override { return scalerY; }
    RcOperandPtr getTranslatorX() const override { return translatorX; }
    RcOperandPtr getRefOffX() const override { return refOffX; }
    RcOperandPtr getRefExtX() const override { return refExtX; }
    RcRepeatConditionPtr getMyRepeatCondition() const override { return condition; }
    bool hasRepeatCondition() const override { return static_cast<bool>(condition); }
    // An element without a condition does not repeat. With one it repeats until the condition is
    // fulfilled, which stepRepeatCondition() brings about.
    bool needsRepeat() override { return condition && !condition->isFulfilled(); }
    bool hasUserSettings() override { return false; }
    void setFirstAbsoluteX(float x) override { firstAbsoluteX = x; }
    void setLastAbsoluteX(float x) override { lastAbsoluteX = x; }
    bool getScaledExtendY(double& out, double step) override
    {
        // A positive step rounds the extent to the nearest multiple: 10.3 with step 0.5 is 20.6
        // steps, rounded to 21, which gives 10.5. A step of zero or less leaves 10.3 as it is and
        // avoids a division by zero.
        out = step > 0.0 ? std::round(extentY / step) * step : extentY;
        // Only a segment answers true, but the value has been written for the other levels as
        // well.
        return getType() == 3;
    }
    bool needsFillGapY(double& y, bool) override
    {
        // A negative value means there is no gap to fill, and y is then left untouched. Zero
        // counts as a gap.
        if (fillGapY < 0.0)
            return false;
        y = fillGapY;
        return true;
    }
    bool isMirroredVertically(bool) const override { return mirrorVertical; }
    double getAscender() override { return ascender; }
    double getDescender() override { return descender; }

    // --- what the compiler asks -------------------------------------------
    bool getExtremaX(double& minX, double& maxX) const override
    {
        // Both values are written whatever the answer is, so a caller has to go by the returned
        // flag.
        minX = extremaX[0];
        maxX = extremaX[1];
        return hasExtremaX;
    }
    bool hasReferencedExtent() const override { return referencedExtent; }
    void setPatternStartX(double x) override { patternStartX = x; }
    void stepRepeatCondition() override
    {
        // Counts each call, also on an element without a condition, so the number can be higher
        // than the steps a condition has taken.
        ++steps;
        if (condition)
            condition->step();
    }
    void onSegmentDone() override { ++segmentsDone; }
    // Only counts the call; the condition itself is not touched.
    void resetRepeatCondition() override { ++resets; }
    void clearSecuringStitchRequest() override
    {
        // Noted even if the element lacks the property, so a test can see that the request was
        // made. The property's temporary value is switched off only where there is one.
        switched.emplace_back(PARI::SEW_INSERT_SECURING_STITCHES, false);
        if (PARI::CParameterPtr p = getProperty(PARI::SEW_INSERT_SECURING_STITCHES))
            p->setTempBool(false);
    }
    RcOperandPtr getValueOperand() const override { return valueOperand; }
    std::int32_t getRepeatCountSnapshot(double& length) override
    {
        // The repeat count is the return value and the length comes back through the argument;
        // both are chosen by the test.
        length = snapshotLength;
        return snapshotRepeats;
    }
    bool hasLmsMode() override { return false; }
    bool hasManualMode() override { return false; }
    bool hasStitchCounterMode() override { return stitchCounterMode; }
    bool hasOrientationOrDistortionY() const override { return reportsDistortionY; }
    // A reset (children first) always succeeds; a rewind answers as chosen.
    bool updateCountersInTree(bool, bool childrenFirst, std::int32_t) override { return childrenFirst || rewindResult; }

    std::int32_t steps = 0;
    std::int32_t segmentsDone = 0;
    std::int32_t resets = 0;
    bool stitchCounterMode = false;
    bool reportsDistortionY = false;
    // Used for calls of updateCountersInTree() that are not children first; the others succeed
    // regardless.
    bool rewindResult = true;
    bool mirrorVertical = false;
    bool referencedExtent = false;
    bool hasExtremaX = false;
    // Hides the four values of the same name in the base class. Setting it through a CTestElement
    // affects getExtremaX(), while findCoordinateExtremaX() goes on reading the base class's
    // array.
    double extremaX[2] = { 0.0, 0.0 };
    double extentY = 0.0;
    // Negative by default, which stands for no gap.
    double fillGapY = -1.0;
    double ascender = 0.0;
    double descender = 0.0;
    double patternStartX = 0.0;
    float firstAbsoluteX = 0.0F;
    float lastAbsoluteX = 0.0F;
    // All null until a test sets them, and the getters return them as they are.
    RcOperandPtr scalerX, scalerY, translatorX, refOffX, refExtX, valueOperand;
    std::int32_t runStateResets = 0;
    std::int32_t snapshotRepeats = 1;
    double snapshotLength = 0.0;
    RcRepeatConditionPtr condition;
    std::vector<std::pair<PARI::PARAM_ID, bool>> switched;
};

using RcTestElementPtr = MMU::CRcPtr<CTestElement>;

// Records every report as (code, text); warnings have negative codes.
class CRecordingErrorManager : public IErrorManager {
public:
    // The text goes straight into a std::string, so it must not be null in this recorder. The
    // overloads without a text store an empty one, and parameter ids are dropped.
    void doError(USPI::EError code, const char* text) override { reports.emplace_back(code, text); }
    void doError(USPI::EError code, PARI::PARAM_ID, const char* text) override { reports.emplace_back(code, text); }
    void doError(USPI::EError code, PARI::PARAM_ID) override { reports.emplace_back(code, ""); }
    void doError(USPI::EError code, const PARI::RcParamPtrConst&) override { reports.emplace_back(code, ""); }
    void doError(USPI::EError code) override { reports.emplace_back(code, ""); }
    // The sign tells the two kinds apart: error 12 is stored as 12, warning 12 as -12.
    void doWarning(USPI::EWarning code, const char* text) override { reports.emplace_back(-code, text); }
    void doWarning(USPI::EWarning code, PARI::PARAM_ID, const char* text) override
    {
        reports.emplace_back(-code, text);
    }
    void doWarning(USPI::EWarning code, PARI::PARAM_ID) override { reports.emplace_back(-code, ""); }
    void doWarning(USPI::EWarning code, const PARI::RcParamPtrConst&) override { reports.emplace_back(-code, ""); }
    void doWarning(USPI::EWarning code) override { reports.emplace_back(-code, ""); }
    std::string getErrorText(USPI::EError) const override { return ""; }
    IErrorTable* getErrorTable() const override { return nullptr; }
    std::string getWarningText(USPI::EWarning) const override { return ""; }
    void setErrorHandler(USPI::IErrorHandler*) override {}
    void setErrorTable(IErrorTable*) override {}

    std::vector<std::pair<std::int32_t, std::string>> reports;
};

// Keeps scope, range and value notices in one list, so their order relative to each other can be
// checked. A change of value for id 17 reads "value 17".
class CRecordingObserver : public USPI::IUniversalSewingProcessorParameterObserver {
public:
    void onChangeRange(PARI::PARAM_ID key) override { events.push_back("range " + std::to_string(key)); }
    void onChangeScope(PARI::PARAM_ID key) override { events.push_back("scope " + std::to_string(key)); }
    void onChangeValue(PARI::PARAM_ID key) override { events.push_back("value " + std::to_string(key)); }
    void onEnterScope(PARI::PARAM_ID key) override { events.push_back("enter " + std::to_string(key)); }
    void onExitScope(PARI::PARAM_ID key) override { events.push_back("exit " + std::to_string(key)); }
    std::vector<std::string> events;
};

// A processor on the built-in machine defaults, with extra control inputs.
class CProcessorTest : public CUspTest {
protected:
    void SetUp() override
    {
        CUspTest::SetUp();
        mDefaults = std::make_unique<CMachineDefaultFactory>();
        // The processor is given the plain addresses of the error manager and the defaults, so the
        // defaults have to exist before it.
        mProcessor = std::make_unique<CProcessor>(&mErrors, mDefaults.get());
    }
    void TearDown() override
    {
        // The processor goes before the defaults whose address it was given. Swapping these two
        // lines would leave it with a dangling pointer while it is destroyed.
        mProcessor.reset();
        mDefaults.reset();
        m_tree.reset();
        CUspTest::TearDown();
    }
    // Replaces the machine's control inputs with the built-in ones plus
    // the given parameters, and its state outputs with the built-in ones
    // plus the further ones, then sets the processor up.
    void setUpWith(
        const std::vector<PARI::CParameterPtr>& extra, const std::vector<PARI::CParameterPtr>& extraOutputs = {})
    {
        // The built-in parameters of the ids that are not given, then the
        // given ones.
        auto merge = [](PARI::CRwParamSet& into, const PARI::CParamIdKeySet& ids,
                         const std::vector<PARI::CParameterPtr>& given, auto builtIn) {
            std::vector<PARI::PARAM_ID> list;
            ids.toVector(list);
            for (const PARI::PARAM_ID id : list) {
                // A built-in parameter is left out when one with the same id was given, so the
                // given one takes its place and is not added twice.
                if (std::none_of(
                        given.begin(), given.end(), [id](const PARI::CParameterPtr& p) { return p->getId() == id; }))
                    into.addParameter(builtIn(id).get());
            }
            // Given parameters come last, including those with ids the machine does not have. With
            // built-in ids 10 and 20 and given ids 20 and 30, the set gets the built-in 10, then
            // the given 20 and 30.
            for (const PARI::CParameterPtr& p : given)
                into.addParameter(p.get());
        };
        PARI::CRwParamSet inputs, outputs;
        PARI::CParamIdKeySet inputIds, outputIds;
        // The ids and the built-in parameters are read while the old links are still in place, so
        // this has to happen before setDefaultLinks() replaces them.
        mDefaults->getControlInputIds(inputIds);
        mDefaults->getStateOutputIds(outputIds);
        merge(inputs, inputIds, extra,
            [this](PARI::PARAM_ID id) { return mDefaults->getControlInputLink(id)->getParameter(); });
        merge(outputs, outputIds, extraOutputs,
            [this](PARI::PARAM_ID id) { return mDefaults->getStateOutputLink(id)->getParameter(); });
        // The links must be replaced before the processor is initialized from the defaults, or it
        // would start with the old set.
        mDefaults->setDefaultLinks(inputs, outputs);
        mProcessor->initializeMachineDefaults(false, false, false);
    }
    // A combination of one pattern with one segment of the given actions.
    CTestElement* makeTree(const std::vector<std::pair<double, double>>& actions)
    {
        // The assignment lets go of the tree from an earlier call. The plain pointer returned
        // below is held by m_tree, so do not use it after the next makeTree() or TearDown() unless
        // another counted pointer holds the tree.
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        CTestElement* segment = m_tree->addPattern("P")->addSegment("S");
        // Each pair is an action's X and Y, added in the given order. An empty list leaves the
        // segment without actions.
        for (const auto& a : actions)
            segment->addAction(a.first, a.second);
        return m_tree.get();
    }

    // Declared before the processor, so it is destroyed after it. It starts empty for each test,
    // since every test gets its own fixture object.
    CRecordingErrorManager mErrors;
    std::unique_ptr<CMachineDefaultFactory> mDefaults;
    std::unique_ptr<CProcessor> mProcessor;
    RcTestElementPtr m_tree;
};

} // namespace USP::test
