/*
 * Lets a test build a small element tree from nested lists, edit it by command and compare the
 * outcome as one line of text. The fixture wires an element factory, a manager on top of it and a
 * command factory on top of that into a tree editor, which holds the combination being edited.
 * Tests reach single elements by index, pass command arguments through a chained builder, and read
 * the tree and the last error report back as strings.
 */
#pragma once

// For tests only: a composition root for the edit commands, stand-ins for
// the combination and pattern levels, and the fixture that builds small
// trees of them with real segments and actions and edits them through a
// tree editor.

#include "usp/testing/celementtest.h"
#include "usp/usp/aadvancedelement.h"
#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/ceditcommandfactory.h"
#include "usp/usp/celementtreeeditor.h"
#include "usp/usp/iuspmanager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace USP::test {

// A combination (1) or pattern (2) with the children operations of the
// advanced element and nothing else.
class CUpperLevel : public AAdvancedElement {
public:
    // Level 1 is a combination; any other number is treated as a pattern, both in the text here
    // and in getClassName.
    CUpperLevel(IElementFactory* factory, std::int32_t level)
        : AAdvancedElement(factory, 0.0F, 0.0F, level == 1 ? "(combination)" : "(pattern)")
        , mLevel(level)
    {
    }
    const char* getClassName() const override { return mLevel == 1 ? "Combination" : "Pattern"; }
    void describe(SERI::ISerContext&) override {}
    std::uint16_t getObjectId() const override { return mId; }
    void setObjectId(std::uint16_t id) override { mId = id; }
    std::int32_t getType() const override { return mLevel; }
    // Gives an empty pointer, so an edit that deep-copies an element of this class gets no copy.
    RcElementPtr makeDeepCopy() const override { return {}; }
    bool checkProcessed() override { return true; }
    bool resetCounters(std::int32_t) override { return true; }
    bool hasSidewayMotion() const override { return false; }

protected:
    bool doPrepare() override { return true; }
    bool doUnprepare() override { return true; }

private:
    std::int32_t mLevel;
    std::uint16_t mId = 0;
};

// Makes every level: combinations and patterns of the real classes, and by
// class name the stand-ins.
class CEditTreeFactory : public CLevelFactory {
public:
    CCombination* createCombination() override { return new CCombination(this); }
    SERI::IComplexType* create(const char* name) override
    {
        // Makes the comparisons go by content instead of by pointer; name must not be null.
        const std::string n = name;
        if (n == "Combination")
            return new CUpperLevel(this, 1);
        if (n == "Pattern")
            return new CUpperLevel(this, 2);
        return CLevelFactory::create(name);
    }
};

// Offers only the element factory and the error manager and operand factory reached through it.
// The other getters return null, so a command that needs one of those services cannot be tested
// with this manager. The factory is not owned and has to outlive it.
class CTestUspManager : public IUspManager {
public:
    explicit CTestUspManager(IElementFactory* factory)
        : mFactory(factory)
    {
    }
    CElementTreePacker* createElementTreePacker() override { return nullptr; }
    IElementDefaultFactory* getElementDefaultFactory() const override { return nullptr; }
    IElementFactory* getElementFactory() const override { return mFactory; }
    IElementTreeEditor* getElementTreeEditor() const override { return nullptr; }
    IElementTreePacker* getElementTreePacker() const override { return nullptr; }
    IErrorManager* getErrorManager() const override { return mFactory->getErrorManager(); }
    IMachineDefaultFactory* getMachineDefaultFactory() const override { return nullptr; }
    IOperandFactory* getOperandFactory() const override { return mFactory->getOperandFactory(); }
    CProcessor* getProcessor() const override { return nullptr; }
    IUspCommandSupplier* getUspCommandSupplier() const override { return nullptr; }
    CUsp2003Processor* getUspProcessor() const override { return nullptr; }
    CUsp2003StitchManager* getUspStitchManager() const override { return nullptr; }

private:
    IElementFactory* mFactory;
};

// Arguments by name: args("Position", 0)("Copy", true).
class CArgs {
public:
    // The type of the value passed selects the argument's type: 0 makes an int argument and true a
    // bool one, so a test has to write the type the command expects. A repeated name replaces the
    // earlier entry, and returning the object itself allows the chaining.
    template <class T> CArgs& operator()(const std::string& name, const T& value)
    {
        mMap[name] = new CArgument(name, value);
        return *this;
    }
    // The reference points into this object. A chain that starts with args() lives until the end
    // of the full expression, so pass it straight to the call and do not keep the reference.
    operator const TArgumentMap&() const { return mMap; } // NOLINT: used where a map is asked for

private:
    TArgumentMap mMap;
};

inline CArgs args() { return {}; }

// One action as X, fabric feed X and Y.
struct CStep {
    // The defaults let a test leave out trailing values: {1} is X 1 with feed 0 and Y 0.
    float x = 0.0F;
    float ffx = 0.0F;
    float y = 0.0F;
};

class CEditTreeTest : public CUspTest {
protected:
    using TTree = std::vector<std::vector<std::vector<CStep>>>;

    void SetUp() override
    {
        CUspTest::SetUp();
        editor = std::make_unique<CElementTreeEditor>(
            &factory.errors, &factory, factory.getOperandFactory(), &commands, nullptr);
    }
    void TearDown() override
    {
        // The editor was given pointers to the factory and the commands, so it goes while both
        // still exist.
        editor.reset();
        CUspTest::TearDown();
    }

    // Patterns of segments of actions; the editor holds the combination.
    RcElementPtr build(const TTree& tree)
    {
        // The counted pointers hold each element while it is being filled; once added, it is kept
        // by its parent when the local pointer ends.
        RcElementPtr combination(new CUpperLevel(&factory, 1));
        for (const auto& segments : tree) {
            RcElementPtr pattern(new CUpperLevel(&factory, 2));
            combination->addChild(pattern.get());
            for (const auto& actions : segments) {
                RcElementPtr segment(factory.createSegment());
                pattern->addChild(segment.get());
                for (const CStep& step : actions) {
                    RcElementPtr action(factory.createAction());
                    action->setX(step.x);
                    action->setFFX(step.ffx);
                    action->setY(step.y);
                    segment->addChild(action.get());
                }
            }
        }
        editor->setCombination(combination);
        return combination;
    }

    // Walks down from the combination and skips negative indices: at(1) is the second pattern,
    // at(1, 0) its first segment, at(1, 0, 2) that segment's third action and at(-1) the
    // combination itself. Once the pointer is empty, the walk stops descending and an empty
    // pointer is returned.
    RcElementPtr at(std::int32_t p, std::int32_t s = -1, std::int32_t a = -1) const
    {
        RcElementPtr element = editor->getCombination();
        for (std::int32_t index : { p, s, a }) {
            if (index >= 0 && element)
                element = element->getChildByNumber(index);
        }
        return element;
    }

    // Selects through the editor's command path, so the result is whatever apply reports for the
    // command.
    bool select(AElement* element) { return editor->apply("select element", args()("SelectElement", element), 0); }

    // "x/ffx/y" per action, segments split by " | ", patterns by " || ".
    std::string text() const
    {
        std::string out;
        RcElementPtr combination = editor->getCombination();
        // Without a combination the loop does not run and the text is empty.
        for (std::int32_t p = 0; combination && p < combination->getChildCount(); ++p) {
            RcElementPtr pattern = combination->getChildByNumber(p);
            out += p > 0 ? " || " : "";
            for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
                RcElementPtr segment = pattern->getChildByNumber(s);
                // The separator is written even for an empty segment, so "1/0/2 | " with an
                // emptied second segment differs from "1/0/2" with that segment removed.
                out += s > 0 ? " | " : "";
                for (std::int32_t a = 0; a < segment->getChildCount(); ++a) {
                    RcElementPtr action = segment->getChildByNumber(a);
                    // %g writes at most six significant digits, so three numbers with their
                    // separators fit well within 64 characters. Smaller differences between values
                    // do not show in the text.
                    char step[64];
                    std::snprintf(step, sizeof step, "%s%g/%g/%g", a > 0 ? " " : "", action->getX(), action->getFFX(),
                        action->getY());
                    out += step;
                }
            }
        }
        return out;
    }

    // The last report as "code text", or "" without one.
    std::string lastReport() const
    {
        const auto& reports = factory.errors.reports;
        // Reports add up in the list, so after an edit that reports nothing this still gives an
        // earlier one unless the list was cleared.
        return reports.empty() ? std::string() : std::to_string(reports.back().code) + " " + reports.back().text;
    }

    // The order of these members matters: each takes the address of the one before it, and
    // destruction in reverse order ends the user before what it uses.
    CEditTreeFactory factory;
    CTestUspManager manager { &factory };
    CEditCommandFactory commands { &manager };
    std::unique_ptr<CElementTreeEditor> editor;
};

} // namespace USP::test
