/*
 * Runs element edit commands through the editor on a small tree and compares the tree's text, the
 * last report and the elements' getters with expected values. Structure edits are rows of one
 * table: a row selects an element, applies a command by name and, if the command took effect, goes
 * through undo and redo as well. Titles, ids, properties and references are read from the elements
 * in separate tests, because the tree text shows just the numbers of the actions. The element is
 * selected before the command is applied, and undo takes the commands back in reverse order.
 */
#include "usp/usp/cecelementcommands.h"

#include "usp/testing/cedittreetest.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/cpropertyoperation.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/celementpointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace USP::test {
namespace {

    // Builds the same tree anew for each test, so a test may leave its edits in place.
    class CElementCommandsTest : public CEditTreeTest {
    public:
        // Public, because the table's lambdas are not members and reach the tree through this
        // method. An index left at -1 ends the path: (1) is the second pattern, (0, 0, 0) the
        // first action.
        RcElementPtr element(std::int32_t p, std::int32_t s = -1, std::int32_t a = -1) const { return at(p, s, a); }

    protected:
        // Two patterns: the first with a segment of three actions and an
        // empty one, the second with one segment of one action.
        void SetUp() override
        {
            CEditTreeTest::SetUp();
            // An action is given as X, feed X and feed Y. The empty segment is there so that the
            // tree text also covers a segment without actions.
            build({ { { { 1, 0, 2 }, { 2, 1, 4 }, { 3, 0, 6 } }, {} }, { { { 5, 0, 1 } } } });
            editor->enableUndo(true);
        }
    };

    // One row of the structure table: what to select, what to apply, and the tree and report
    // expected afterwards.
    struct CStructureCase {
        const char* label;
        // The element to select as pattern, segment and action index.
        std::int32_t p, s, a;
        const char* command;
        // A function and not a finished map, because the rows are created before any test has
        // built its tree; elements can be looked up only once SetUp has run.
        std::function<TArgumentMap(CElementCommandsTest&)> arguments;
        bool applies;
        // The tree text after the command. A rejected command has to leave the start tree, so
        // those rows name kStart.
        const char* tree;
        const char* report;
    };

    // The text of the tree built in SetUp: actions are split by blanks, segments by one bar,
    // patterns by two. The two blanks before the double bar enclose the empty segment. A change to
    // the built tree has to be made here too, as undo is compared with this text.
    constexpr const char* kStart = "1/0/2 2/1/4 3/0/6 |  || 5/0/1";

    class CStructureTable : public CElementCommandsTest, public ::testing::WithParamInterface<CStructureCase> {};

    // Undo has to give back the start tree exactly, and redo the same tree as the first run, so a
    // command must not use up its arguments or its stored state when it is applied.
    TEST_P(CStructureTable, AppliesReportsAndUndoes)
    {
        const CStructureCase& c = GetParam();
        // Comes before the arguments and the command: "add element" and "remove element" get their
        // target from the selection and not from an argument.
        ASSERT_TRUE(select(at(c.p, c.s, c.a).get()));
        const TArgumentMap arguments = c.arguments(*this);
        EXPECT_EQ(editor->apply(c.command, arguments, 0), c.applies);
        EXPECT_EQ(text(), c.tree);
        // Read before undo and redo run, so it belongs to the first application; an empty text
        // means that nothing was reported.
        EXPECT_EQ(lastReport(), c.report);
        // A rejected command is not undone here, as it has made no step of its own to take back.
        if (c.applies) {
            ASSERT_TRUE(editor->undo(0));
            EXPECT_EQ(text(), kStart) << "undo";
            ASSERT_TRUE(editor->redo(0));
            EXPECT_EQ(text(), c.tree) << "redo";
        }
    }

    // The arguments of "add element". Position counts the children before the new one, and -1
    // appends: in a segment of three actions 3 is the last place and 4 is refused.
    TArgumentMap addArgs(double x, double fx, double fy, std::int32_t pos, bool between)
    {
        return args()("UsdPositionX", x)("UsdFeedX", fx)("UsdFeedY", fy)("Position", pos)("InsertBetween", between);
    }

    // The numbers show how steps are kept consistent. Adding in between at position 1 splits the
    // action 2/1/4 into two of 1/0.5/2 and ignores the given nines. At position 0 the new action
    // starts without feed, so 1.5/0.5/2 becomes 1.5/0/0. Removing 2/1/4 adds it to its successor
    // 3/0/6, which gives 5/1/10; the last child has no successor, so its step goes with it.
    INSTANTIATE_TEST_SUITE_P(Structure, CStructureTable,
        ::testing::Values(CStructureCase { "AddCreatesAnActionUnderASegment", 0, 0, -1, "add element",
                              [](CElementCommandsTest&) { return addArgs(1.5, 0.5, 2, -1, true); }, true,
                              "1/0/2 2/1/4 3/0/6 1.5/0.5/2 |  || 5/0/1", "" },
            CStructureCase { "AddUnderAnActionHasNothingToMake", 0, 0, 0, "add element",
                [](CElementCommandsTest&) { return addArgs(1, 0, 1, -1, true); }, false, kStart,
                "5 pNewElement.isNull()" },
            CStructureCase { "AddAtPositionZeroIgnoresTheFeeds", 0, 0, -1, "add element",
                [](CElementCommandsTest&) { return addArgs(1.5, 0.5, 2, 0, false); }, true,
                "1.5/0/0 1/0/2 2/1/4 3/0/6 |  || 5/0/1", "" },
            CStructureCase { "AddInBetweenHalvesTheNeighbour", 0, 0, -1, "add element",
                [](CElementCommandsTest&) { return addArgs(9, 9, 9, 1, true); }, true,
                "1/0/2 1/0.5/2 1/0.5/2 3/0/6 |  || 5/0/1", "" },
            CStructureCase { "AddOfTheWrongLevel", 0, 0, -1, "add element",
                [](CElementCommandsTest& t) {
                    // The selected parent is a segment and takes only the level right below it, an
                    // action; a pattern is offered here.
                    TArgumentMap map = addArgs(1, 0, 1, -1, true);
                    map["NewElement"] = new CArgument("NewElement", t.element(1).get());
                    return map;
                },
                false, kStart, "5 pNewElement->getType() != ( pParent->getType() + 1 )" },
            CStructureCase { "AddBeyondTheChildren", 0, 0, -1, "add element",
                [](CElementCommandsTest&) { return addArgs(1, 0, 1, 4, false); }, false, kStart,
                "5 CECaddElement::apply()" },
            CStructureCase { "TransferBeyondTheChildren", 0, 0, -1, "transfer element",
                [](CElementCommandsTest& t) {
                    // The second pattern has one segment, so places 0 and 1 exist and 2 is the
                    // first one refused.
                    return args()("Element", t.element(0, 0).get())("NewOwner", t.element(1).get())("Position", 2);
                },
                false, kStart, "5 CECtransferElement::apply()" },
            CStructureCase { "RemoveHandsItsStepsToTheNext", 0, 0, 1, "remove element",
                [](CElementCommandsTest&) { return TArgumentMap(); }, true, "1/0/2 5/1/10 |  || 5/0/1", "" },
            CStructureCase { "RemoveTheLastChild", 0, 0, 2, "remove element",
                [](CElementCommandsTest&) { return TArgumentMap(); }, true, "1/0/2 2/1/4 |  || 5/0/1", "" },
            CStructureCase { "RemoveOfTheCombination", -1, -1, -1, "remove element",
                [](CElementCommandsTest&) { return TArgumentMap(); }, false, kStart, "4 CECremoveElement::apply()" },
            CStructureCase { "TransferMovesASegment", 0, 0, -1, "transfer element",
                [](CElementCommandsTest& t) {
                    // The first pattern keeps its empty segment, which is why the expected text
                    // begins with nothing before the double bar.
                    return args()("Element", t.element(0, 0).get())("NewOwner", t.element(1).get())("Position", 0)(
                        "Copy", false);
                },
                true, " || 1/0/2 2/1/4 3/0/6 | 5/0/1", "" },
            CStructureCase { "TransferCopiesASegment", 0, 0, -1, "transfer element",
                [](CElementCommandsTest& t) {
                    // With a copy the source stays as it was, and position -1 puts the copy behind
                    // the segment already there.
                    return args()("Element", t.element(0, 0).get())("NewOwner", t.element(1).get())("Position", -1)(
                        "Copy", true);
                },
                true, "1/0/2 2/1/4 3/0/6 |  || 5/0/1 | 1/0/2 2/1/4 3/0/6", "" },
            CStructureCase { "TransferBetweenLevels", 0, 0, -1, "transfer element",
                [](CElementCommandsTest& t) {
                    // An action cannot go straight into a pattern, since the segment level between
                    // them would be skipped.
                    return args()("Element", t.element(0, 0, 0).get())("NewOwner", t.element(1).get());
                },
                false, kStart, "5 CECtransferElement::apply()" },
            CStructureCase { "ReverseTurnsTheActions", 0, 0, -1, "reverse element",
                [](CElementCommandsTest& t) { return args()("Element", t.element(0, 0).get()); }, true,
                "3/0/6 2/1/4 1/0/2 |  || 5/0/1", "" },
            CStructureCase { "IdOfASegment", 0, 0, -1, "set element id",
                [](CElementCommandsTest&) { return args()("NewId", 7); }, false, kStart, "4 CECsetElementId::apply()" },
            CStructureCase { "TitleOfAnAction", 0, 0, 0, "set element title",
                [](CElementCommandsTest&) { return args()("NewTitle", std::string("x")); }, false, kStart,
                "4 CECsetElementTitle::apply()" }),
        [](const ::testing::TestParamInfo<CStructureCase>& info) { return std::string(info.param.label); });

    TEST_F(CElementCommandsTest, IdAndTitleAreKeptForTheirUndo)
    {
        ASSERT_TRUE(select(at(0).get()));
        // Set directly and not by a command, so it makes no undo step; 3 is the value the undo of
        // the id has to find again.
        at(0)->setObjectId(3);
        ASSERT_TRUE(editor->apply("set element id", args()("NewId", 42), 0));
        ASSERT_TRUE(editor->apply("set element title", args()("NewTitle", std::string("Flower")), 0));
        std::string title;
        at(0)->getTitle(title);
        EXPECT_EQ(title, "Flower");
        EXPECT_EQ(at(0)->getObjectId(), 42);
        // The first undo takes back the title and the second the id, as the title was set last.
        ASSERT_TRUE(editor->undo(0));
        ASSERT_TRUE(editor->undo(0));
        at(0)->getTitle(title);
        // The text that getTitle gives for this pattern before a title is set.
        EXPECT_EQ(title, "(pattern)");
        EXPECT_EQ(at(0)->getObjectId(), 3);
    }

    TEST_F(CElementCommandsTest, AddedAndRemovedPropertiesComeBackOnUndo)
    {
        RcElementPtr segment = at(0, 0);
        // The segment already owns this property, so the command below has to replace a value, and
        // its undo has to restore 300 and not merely drop 500.
        segment->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 300).get());
        ASSERT_TRUE(select(segment.get()));

        ASSERT_TRUE(
            editor->apply("add property", args()("SelectedProperty", intParameter(PARI::SEW_MAX_SPEED, 500)), 0));
        EXPECT_EQ(valueOf(segment->getProperty(PARI::SEW_MAX_SPEED)), 500);
        // An edit has to leave the element unprepared, or values worked out before the change
        // could still be used.
        EXPECT_FALSE(segment->isPrepared());
        ASSERT_TRUE(editor->undo(0));
        EXPECT_EQ(valueOf(segment->getProperty(PARI::SEW_MAX_SPEED)), 300);

        // Just the id of the given parameter counts: its value 0 differs from the stored 300, yet
        // the property is found, and undo brings back 300.
        ASSERT_TRUE(
            editor->apply("remove property", args()("SelectedProperty", intParameter(PARI::SEW_MAX_SPEED, 0)), 0));
        EXPECT_FALSE(segment->hasProperty(PARI::SEW_MAX_SPEED));
        ASSERT_TRUE(editor->undo(0));
        EXPECT_EQ(valueOf(segment->getProperty(PARI::SEW_MAX_SPEED)), 300);
    }

    TEST_F(CElementCommandsTest, AReferenceAddedWhereThereWasNoneIsClearedByItsUndo)
    {
        RcElementPtr segment = at(0, 0);
        ASSERT_TRUE(select(segment.get()));
        RcOperandPtr first(new CConstantOperation(2.0));
        RcOperandPtr second(new CConstantOperation(3.0));

        ASSERT_TRUE(
            editor->apply("add reference", args()("ReferenceName", std::string("Extent X"))("NewReference", first), 0));
        // Compares addresses: the segment has to hold the very operand that was given, not an
        // equal one.
        EXPECT_EQ(segment->getRefExtX().get(), first.get());
        ASSERT_TRUE(editor->apply(
            "add reference", args()("ReferenceName", std::string("Extent X"))("NewReference", second), 0));
        EXPECT_EQ(segment->getRefExtX().get(), second.get());

        // Each command remembers the reference it replaced: the second one gives back the first
        // operand, the first one gives back none.
        ASSERT_TRUE(editor->undo(0));
        EXPECT_EQ(segment->getRefExtX().get(), first.get()) << "the previous reference is back";
        ASSERT_TRUE(editor->undo(0));
        EXPECT_FALSE(segment->getRefExtX()) << "there was none before";

        // The declared operand is none.
        EXPECT_FALSE(editor->apply("add reference", args()("ReferenceName", std::string("Offset X")), 0));
        EXPECT_EQ(lastReport(), "5 CECaddReference::setReference()   0 || 0");
    }

    TEST_F(CElementCommandsTest, AReferenceRemovedByNameComesBackOnUndoAndAPropertyNameTakesOnlyAPropertyOperation)
    {
        RcElementPtr segment = at(0, 0);
        ASSERT_TRUE(select(segment.get()));
        RcOperandPtr offset(new CConstantOperation(1.5));
        // A property operation on the segment's own speed.
        segment->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 300).get());
        // The plain pointer is kept for the setters of the derived class; the counted pointer made
        // from it below owns the object.
        auto* speed = new CPropertyOperation();
        speed->setParameterId(PARI::SEW_MAX_SPEED);
        RcOperandPtr property(speed);
        CElementPointer onSegment(editor->getCombination().get(), false);
        onSegment.setIndexes(0, 0, -1);
        speed->setElementPointer(onSegment);
        // Guards the setup: the id and the element pointer together have to lead to the segment's
        // speed parameter, or the keyed reference below would prove nothing.
        ASSERT_TRUE(property->getParameter());
        ASSERT_TRUE(editor->apply(
            "add reference", args()("ReferenceName", std::string("Offset X"))("NewReference", offset), 0));
        // Any other name is a reference property, keyed by the id the operation refers to.
        ASSERT_TRUE(editor->apply(
            "add reference", args()("ReferenceName", std::string("__invalid__"))("NewReference", property), 0));
        EXPECT_EQ(segment->getRefProperty(PARI::SEW_MAX_SPEED).get(), property.get());
        // This name belongs to a property, and a constant refers to none, so the command is
        // refused and the reference stored before stays.
        EXPECT_FALSE(editor->apply("add reference",
            args()("ReferenceName", std::string("SEW_MAX_SPEED"))(
                "NewReference", RcOperandPtr(new CConstantOperation(2.0))),
            0));
        EXPECT_EQ(lastReport(), "5 pNewReference->getOperationType() != USP::eProperty");
        EXPECT_EQ(segment->getRefProperty(PARI::SEW_MAX_SPEED).get(), property.get());

        struct CCase {
            const char* name;
            // A function, because the reference is read again after each step.
            std::function<RcOperandPtr()> held;
            const RcOperandPtr& before;
        };
        // The property reference was added under "__invalid__" but is removed by its parameter's
        // name, as it is stored under the parameter id.
        const CCase cases[] = {
            { "Offset X", [&segment] { return segment->getRefOffX(); }, offset },
            { "SEW_MAX_SPEED", [&segment] { return segment->getRefProperty(PARI::SEW_MAX_SPEED); }, property },
        };
        for (const CCase& c : cases) {
            ASSERT_TRUE(editor->apply("remove reference", args()("ReferenceName", std::string(c.name)), 0)) << c.name;
            EXPECT_FALSE(c.held()) << c.name;
            ASSERT_TRUE(editor->undo(0)) << c.name;
            EXPECT_EQ(c.held().get(), c.before.get()) << c.name;
            // Leaves the reference removed for the next row, which does not matter there because
            // the rows use different references.
            ASSERT_TRUE(editor->redo(0)) << c.name;
            EXPECT_FALSE(c.held()) << c.name;
        }
        // An action holds no references.
        ASSERT_TRUE(select(at(0, 0, 1).get()));
        EXPECT_FALSE(editor->apply("remove reference", args()("ReferenceName", std::string("Offset X")), 0));
        EXPECT_EQ(lastReport(), "4 CECremoveReference::apply() --> ! canApply()");
    }

} // namespace
} // namespace USP::test
