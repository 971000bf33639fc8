/*
 * Drives the editor through its public calls on small trees and checks the tree, the histories,
 * the selection and the notices afterwards. build({ { {}, {} } }) makes one pattern with two empty
 * segments, and at(0, 1) is then the second of them. A segment has to be selected before
 * addAction, because the new element becomes its child. Undo starts disabled, so tests that look
 * at the histories enable it first. A recording observer and a command that fails on demand cover
 * the notices and the failing paths.
 */
#include "usp/usp/celementtreeeditor.h"

#include "usp/testing/cedittreetest.h"
#include "usp/usp/cecelementcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP::test {
namespace {

    // Records every notification as "applied <name> <context>" or
    // "undone ...", prefixed by its own tag.
    class CRecordingObserver : public IElementTreeEditorObserver {
    public:
        CRecordingObserver(std::vector<std::string>& log, std::string tag)
            : mLog(log)
            , mTag(std::move(tag))
        {
        }
        void onEditCommandApplied(const RcEditCommandPtr& command, std::int32_t context) override
        {
            mLog.push_back(mTag + " applied " + command->getName() + " " + std::to_string(context));
        }
        void onEditCommandUndone(const RcEditCommandPtr& command, std::int32_t context) override
        {
            mLog.push_back(mTag + " undone " + command->getName() + " " + std::to_string(context));
        }

    private:
        // Shared by the observers of a test, so the order between them shows as well as the order
        // of events.
        std::vector<std::string>& mLog;
        std::string mTag;
    };

    // A command whose undo and redo fail as often as told; counts what it
    // carried out.
    class CFlakyCommand : public AEditCommand {
    public:
        explicit CFlakyCommand(IUspManager* manager)
            : AEditCommand("flaky", manager)
        {
        }
        // The first call succeeds, as calls is then 1; from the second on, which is a redo, each
        // failure uses up one of failRedos.
        bool apply() override
        {
            if (++calls > 1 && failRedos > 0) {
                --failRedos;
                return false;
            }
            ++applies;
            return true;
        }
        bool canApply() override { return true; }
        bool canUndo() override { return true; }
        // The factory hands out clones of the registered prototype, so right after an apply, last
        // is the command the editor has just run. It is a plain pointer that the next clone moves
        // on, and it does not keep the command alive: use it while the editor's history still
        // holds the command.
        RcEditCommandPtr clone() const override { return last = new CFlakyCommand(getManager()); }
        bool undo() override
        {
            if (failUndos > 0) {
                --failUndos;
                return false;
            }
            --applies;
            return true;
        }
        bool checkState() override { return true; }

        // Net count: a successful apply adds one and a successful undo takes one off, so 1 means
        // in effect and 0 taken back.
        int applies = 0;
        int calls = 0;
        int failUndos = 0;
        int failRedos = 0;
        static inline CFlakyCommand* last = nullptr;
    };

    class CElementTreeEditorTest : public CEditTreeTest {
    protected:
        bool addAction() { return editor->apply("add element", args()("UsdPositionX", 1.0)("UsdFeedY", 1.0), 0); }

        std::vector<std::string> undoNames() const
        {
            std::vector<std::string> names;
            for (const RcEditCommandPtr& command : editor->getHistory().getUndoList())
                names.push_back(command->getName());
            return names;
        }
    };

    TEST_F(CElementTreeEditorTest, UnknownCommandAnswersFalseAndLeavesTheHistories)
    {
        build({ { {} } });
        editor->enableUndo(true);
        ASSERT_TRUE(select(at(0, 0).get()));
        ASSERT_TRUE(addAction());

        EXPECT_FALSE(editor->apply("no such command", args(), 0));
        EXPECT_FALSE(editor->canApply("no such command"));
        EXPECT_TRUE(editor->canApply("add element"));
        EXPECT_EQ(undoNames(), std::vector<std::string> { "add element" });
        EXPECT_FALSE(editor->canRedo());
        // An unknown name is answered by false alone; nothing goes to the error manager.
        EXPECT_TRUE(factory.errors.reports.empty());
    }

    TEST_F(CElementTreeEditorTest, ANewEditEndsTheRedoList)
    {
        build({ { {} } });
        editor->enableUndo(true);
        ASSERT_TRUE(select(at(0, 0).get()));
        // Three adds less two undos leave one child and two commands to redo; the remove must then
        // drop both and bring the child count to 0.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(addAction());
        ASSERT_TRUE(editor->undo(0));
        ASSERT_TRUE(editor->undo(0));
        EXPECT_TRUE(editor->canRedo());
        ASSERT_EQ(at(0, 0)->getChildCount(), 1);

        ASSERT_TRUE(select(at(0, 0, 0).get()));
        ASSERT_TRUE(editor->apply("remove element", args(), 0));

        EXPECT_FALSE(editor->canRedo());
        EXPECT_EQ(undoNames(), (std::vector<std::string> { "add element", "remove element" }));
        EXPECT_EQ(at(0, 0)->getChildCount(), 0);
    }

    TEST_F(CElementTreeEditorTest, WithUndoDisabledNothingIsRecordedAndNothingUndone)
    {
        build({ { {} } });
        ASSERT_TRUE(select(at(0, 0).get()));
        ASSERT_TRUE(addAction());
        EXPECT_FALSE(editor->canUndo());
        EXPECT_FALSE(editor->undo(0));
        EXPECT_FALSE(editor->redo(0));

        // Disabling drops what was recorded; enabling again starts empty.
        editor->enableUndo(true);
        ASSERT_TRUE(addAction());
        ASSERT_TRUE(addAction());
        ASSERT_TRUE(editor->undo(0));
        editor->enableUndo(false);
        EXPECT_FALSE(editor->canUndo());
        EXPECT_FALSE(editor->canRedo());
        editor->enableUndo(true);
        EXPECT_FALSE(editor->canUndo());
        EXPECT_FALSE(editor->canRedo());
        // One add before enabling plus two after, less one undo: 1 + 2 - 1 = 2. Dropping the
        // histories leaves the tree alone.
        EXPECT_EQ(at(0, 0)->getChildCount(), 2);
    }

    TEST_F(CElementTreeEditorTest, SelectCommandsChangeTheSelectionButAreNeverRecorded)
    {
        build({ { {}, {} } });
        editor->enableUndo(true);
        ASSERT_TRUE(select(at(0, 1).get()));
        EXPECT_EQ(editor->getSelection().getAt(0).get(), at(0, 1).get());
        // An ActionIndex of -1 stops at the segment, so the selection becomes the segment itself
        // and not one of its actions.
        ASSERT_TRUE(editor->apply(
            "select indexed element", args()("PatternIndex", 0)("SegmentIndex", 0)("ActionIndex", -1), 0));
        EXPECT_EQ(editor->getSelection().size(), 1);
        EXPECT_EQ(editor->getSelection().getAt(0).get(), at(0, 0).get());
        EXPECT_FALSE(editor->canUndo());
    }

    TEST_F(CElementTreeEditorTest, ResetReplacesTheCombinationAndDropsBothHistories)
    {
        build({ { {} } });
        editor->enableUndo(true);
        ASSERT_TRUE(select(at(0, 0).get()));
        ASSERT_TRUE(addAction());
        ASSERT_TRUE(addAction());
        // Leaves one command in each history, so the reset has something to drop in both.
        ASSERT_TRUE(editor->undo(0));
        RcElementPtr other(new CUpperLevel(&factory, 1));

        ASSERT_TRUE(editor->apply("reset", args()("NewCombination", other.get()), 0));
        EXPECT_EQ(editor->getCombination().get(), other.get());
        EXPECT_FALSE(editor->canUndo());
        EXPECT_FALSE(editor->canRedo());
        EXPECT_EQ(editor->getSelection().size(), 1) << "the selection is not the reset's business";

        // Without a combination of its own the reset makes one pattern with
        // one empty segment.
        ASSERT_TRUE(editor->apply("reset", args(), 0));
        RcElementPtr made = editor->getCombination();
        ASSERT_TRUE(made);
        EXPECT_NE(made.get(), other.get());
        EXPECT_EQ(made->getType(), 1);
        ASSERT_EQ(made->getChildCount(), 1);
        ASSERT_EQ(at(0)->getChildCount(), 1);
        EXPECT_EQ(at(0, 0)->getType(), 3);
        EXPECT_EQ(at(0, 0)->getChildCount(), 0);

        // A pattern is no combination.
        EXPECT_FALSE(editor->apply("reset", args()("NewCombination", at(0).get()), 0));
        EXPECT_EQ(lastReport(), "5 CECreset::apply()");
        // The refused command returns before the editor's own reset branch, so the combination
        // made above is still held.
        EXPECT_EQ(editor->getCombination().get(), made.get());
    }

    TEST_F(CElementTreeEditorTest, SetCombinationKeepsTheHistoriesOnlyForTheHeldElement)
    {
        RcElementPtr combination = build({ { {} } });
        editor->enableUndo(true);
        ASSERT_TRUE(select(at(0, 0).get()));
        ASSERT_TRUE(addAction());

        // Setting the held element again must not cost the recorded add; the next call passes a
        // different element and does drop it.
        editor->setCombination(combination);
        EXPECT_TRUE(editor->canUndo());
        editor->setCombination(RcElementPtr(new CUpperLevel(&factory, 1)));
        EXPECT_FALSE(editor->canUndo());
        EXPECT_EQ(editor->getSelection().size(), 1);
        editor->setCombination(RcElementPtr());
        EXPECT_FALSE(editor->getCombination());
    }

    TEST_F(CElementTreeEditorTest, ObserversAreRegisteredOnceAndToldInOrder)
    {
        build({ { {} } });
        std::vector<std::string> log;
        CRecordingObserver first(log, "first");
        CRecordingObserver second(log, "second");
        CRecordingObserver stranger(log, "stranger");
        editor->addObserver(&first);
        editor->addObserver(&second);
        // A second registration, a null and the removal of an observer not on the list: all three
        // must leave the list at first, second.
        editor->addObserver(&first);
        editor->addObserver(nullptr);
        editor->removeObserver(&stranger);
        EXPECT_TRUE(editor->hasObserver(&second));
        editor->enableUndo(true);

        ASSERT_TRUE(select(at(0, 0).get()));
        ASSERT_TRUE(addAction());
        // Context 7 here and 3 for the redo differ from the 0 of the original apply, which shows
        // that undo and redo pass on their own argument.
        ASSERT_TRUE(editor->undo(7));
        editor->removeObserver(&first);
        ASSERT_TRUE(editor->redo(3));

        // Two observers hear three events and, once first has left, second alone hears the redo: 2
        // * 3 + 1 = 7 entries. Selecting is announced although it is not recorded.
        EXPECT_EQ(log,
            (std::vector<std::string> { "first applied select element 0", "second applied select element 0",
                "first applied add element 0", "second applied add element 0", "first undone add element 7",
                "second undone add element 7", "second applied add element 3" }));
    }

    TEST_F(CElementTreeEditorTest, AFailedUndoOrRedoLeavesTheCommandWhereItWas)
    {
        build({ { {} } });
        ASSERT_TRUE(commands.registerPrototype(new CFlakyCommand(&manager)));
        EXPECT_FALSE(commands.registerPrototype(new CFlakyCommand(&manager))) << "the first prototype stays";
        editor->enableUndo(true);
        ASSERT_TRUE(editor->apply("flaky", args(), 0));
        CFlakyCommand* command = CFlakyCommand::last;
        // The next undo uses this up and fails, leaving the command in the undo list; the one
        // after it succeeds.
        command->failUndos = 1;

        EXPECT_FALSE(editor->undo(0));
        EXPECT_TRUE(editor->canUndo());
        EXPECT_FALSE(editor->canRedo());
        EXPECT_FALSE(editor->redo(0));
        EXPECT_EQ(command->applies, 1) << "a command never undone is not carried out again";

        ASSERT_TRUE(editor->undo(0));
        EXPECT_EQ(command->applies, 0);
        // This edit clears the redo list that held the first command, so command must not be used
        // from here on.
        ASSERT_TRUE(editor->apply("flaky", args(), 0));
        EXPECT_FALSE(editor->canRedo()) << "a new edit ends the redo list";
        ASSERT_TRUE(editor->undo(0));
        CFlakyCommand* second = CFlakyCommand::last;
        // The next redo is the second call of apply, with calls = 2 and failRedos = 1, and fails;
        // the one after finds failRedos = 0 and brings applies back to 1.
        second->failRedos = 1;
        EXPECT_FALSE(editor->redo(0));
        EXPECT_TRUE(editor->canRedo());
        EXPECT_FALSE(editor->canUndo());
        EXPECT_TRUE(editor->redo(0));
        EXPECT_EQ(second->applies, 1);
    }

} // namespace
} // namespace USP::test
