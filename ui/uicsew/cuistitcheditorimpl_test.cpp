/*
 * Drives the stitch editor through its actions and its touch input, as a screen would, and checks
 * the node list, the undo history, the pixels drawn and the messages that reach the sewing
 * controller. Two threads take part: the editor, its control and its view live on the UI thread
 * and are reached through onUi, while the receiving controller lives on the peer thread and
 * records into a log behind a mutex. A test usually builds a list of points in micrometres,
 * selects by 1-based index, runs a numbered action and reads points, marks and selection back as
 * plain values. The pattern text tests need neither thread and call the editor's static functions
 * on a list of their own. The last group feeds bytes of an embroidery file to the USB-stick
 * device's loader and looks at the resulting nodes and messages.
 */
#include "ui/uicsew/cuistitcheditorimpl.h"

#include "embroidery/uepexp/cuepexpmgr.h"
#include "persistence/pcc/ccatalogentry.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"
#include "ui/uicsew/cuicsewusbstickdeviceimpl.h"

#include "swc/swci/cmsgswcloadnewcombination.h"
#include "swc/swci/cmsgswcresetstitchsettings.h"
#include "trace/testing/ctestfileaccess.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/stitchsnapshottestsupport.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UICSew {
namespace {

    using namespace std::chrono_literals;
    using CNode = CUIStitchEditorImpl::CNode;
    using TPoint = std::pair<std::int32_t, std::int32_t>;
    using test::PatternLayout;
    using test::Step;

    // What the sewing controller is sent.
    class CController : public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationReceiver,
                        public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsReceiver {
    public:
        // Arrives on the peer thread while the test body waits on its own, hence the lock around
        // both vectors. A message whose reader is not found is logged with an empty text, so log
        // and texts keep step for load messages.
        void onMessage(const SWCI::CMsgSWCLoadNewCombination& m) override
        {
            const MMU::CRcPtr<CUIStitchEditorImpl::CUSPReader> reader
                = m.getCombinationReader<CUIStitchEditorImpl::CUSPReader>();
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back("load");
            texts.push_back(reader ? reader->getText() : std::string());
        }
        // The entry holds layer and argument in this order, so layer 2 with argument 1 reads
        // "reset 2 1". Sharing one log with the load messages lets a test check the order of the
        // two kinds.
        void onMessage(const SWCI::CMsgSWCResetStitchSettings& m) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back("reset " + std::to_string(m.getLayer()) + " " + std::to_string(m.getArgument()));
        }
        std::mutex mutex;
        std::vector<std::string> log;
        // Unlike the log, this is not emptied by sent(), so back() is the text of the latest load
        // message.
        std::vector<std::string> texts;
    };

    // Answers every box with the result and, when set, the value.
    class CBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        // Returns at once instead of waiting for a user. The answer goes into the parameter's
        // temporary value before the return, where the editor finds it as if it had been typed in.
        // The log takes the value shown before that, so a question for the number with node 3
        // current gives "6 # 3".
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            // A box may come without a value or with one that is not a number; both are logged as
            // "-" instead of being converted.
            const PARI::CVariant* shown = UICUtil::currentValue(value);
            log.push_back(std::to_string(type) + " " + text + " "
                + (shown != nullptr && shown->isNumeric() ? std::to_string(int(shown->getDouble())) : "-"));
            if (answer && value)
                value->setTempValue(new PARI::CVariant(*answer));
            return result;
        }
        std::vector<std::string> log;
        // 0 accepts the box; the jump test sets 1 to cancel it.
        std::int32_t result = 0;
        // Left unset, the value stays as the editor offered it, as when a user confirms without
        // typing.
        std::optional<std::int32_t> answer;
    };

    // The editor with its control, one view and one widget, plus helpers that hop to the UI
    // thread. Since the helpers hop by themselves, test code calls points(), triples() and the
    // like from outside an onUi block and uses index() or the editor directly inside one.
    class StitchEditor : public test::CPreviewFixture {
    protected:
        void SetUp() override
        {
            CPreviewFixture::SetUp();
            // The installed factory is the fixture's until it is uninstalled.
            UICUtil::IUIWinMsgBox::installFactory(boxes = new CBoxes());
            // Has to be in place before the control is created below, as the combination preview
            // the editor listens to comes from these parts.
            CUICSewControl::setPartsFactory(&CUICSewStitchSnapshotPartsFactory::getInstance());
            // Built on the peer thread, and later destroyed there, because that is the thread its
            // messages are delivered on.
            runOn(peer, [&] { controller = std::make_unique<CController>(); });
            onUi([&] {
                control = std::make_unique<CUICSewControl>(worker.thread.get());
                ASSERT_TRUE(control->create());
                editor = new CUIStitchEditorImpl(control.get());
                // The fixture's own reference, given back in TearDown. The editor is reference
                // counted, so it is released there and not deleted.
                editor->addRef();
                view = CUICSewStitchView::getOrCreateView("EditorView");
                // One pixel for 50 micrometres, so 1000 / 50 = 20 pixels a millimetre. The pixel
                // distances in the touch tests rest on this: 20 pixels are 1000 micrometres, one
                // grid step.
                view->mapping.setScale(1, 50);
                // The widget carries the view's name, and by that name the touch input finds the
                // mapping. The area covers x 100 to 399 and y 50 to 449.
                area = widget(100, 50, 300, 400, 0, "EditorView");
                view->mapping.targetX = 250;
                view->mapping.targetY = 250;
            });
        }
        // Goes backwards through SetUp. The editor listens to the control and its preview, so it
        // is released while the control still exists; the controller goes after the control that
        // sends to it.
        void TearDown() override
        {
            onUi([&] {
                editor->release();
                control->terminate();
                control.reset();
            });
            runOn(peer, [&] { controller.reset(); });
            CUICSewControl::setPartsFactory(nullptr);
            UICUtil::IUIWinMsgBox::uninstallFactory();
            CPreviewFixture::TearDown();
        }

        // Points go in through appendNode, which inserts after the current node and makes the new
        // one current. The list therefore keeps the given order and its last node is current
        // afterwards. A point equal to the one before it is dropped, so a list with such
        // neighbours comes out shorter.
        void build(const std::vector<TPoint>& points)
        {
            onUi([&] {
                editor->clear();
                for (const TPoint& p : points)
                    editor->appendNode(p.first, p.second);
            });
        }
        std::vector<TPoint> points()
        {
            std::vector<TPoint> out;
            onUi([&] { editor->forEachNode([&](const CNode& n) { out.emplace_back(n.x, n.y); }); });
            return out;
        }
        // The triple mark of the nodes in list order. A mark belongs to the step into its node,
        // not to the step out of it.
        std::vector<bool> triples()
        {
            std::vector<bool> out;
            onUi([&] { editor->forEachNode([&](const CNode& n) { out.push_back(n.has(CNode::kTriple)); }); });
            return out;
        }
        // Walks the live list, so it must run on the UI thread. 0 means no node, which is how a
        // missing anchor shows in selected().
        std::int32_t index(const CNode* node) { return editor->getNodes().indexOf(node); }
        // Current and anchor as 1-based indexes.
        TPoint selected()
        {
            TPoint out;
            onUi([&] { out = { index(editor->getCurrentNode()), index(editor->getAnchorNode()) }; });
            return out;
        }
        // Index 0 stands for no node, so select(1, 0) is a single selection and select(3, 1) a
        // range from node 1 to node 3. The pointers are set directly: no snapshot is pushed and no
        // listener told.
        void select(std::int32_t current, std::int32_t anchor)
        {
            onUi([&] {
                editor->setCurrentNode(editor->getNodes().at(current));
                editor->setAnchorNode(editor->getNodes().at(anchor));
            });
        }
        // Runs the action without asking isActionEnabled first, so an action also takes effect in
        // a state where its button would be greyed out.
        void run(std::int32_t action)
        {
            onUi([&] { editor->runAction(action); });
        }
        // One pointer event on the drawing at the pixel.
        void touch(int x, int y, bool pressed, int dx = 0, int dy = 0)
        {
            onUi([&] {
                UIF::CUIFPositionRecord record;
                record.x = x;
                record.y = y;
                record.movementX = dx;
                record.movementY = dy;
                record.pressed = pressed;
                editor->getTouchInput()->execute(area, record);
            });
        }
        // The pixel of a stitch point.
        PegPoint at(std::int32_t x, std::int32_t y) { return view->mapping.toScreen(x, y); }
        // Waits until queued messages have been delivered, then hands the log out and leaves it
        // empty, so a call tells what came since the one before. Without the wait an empty result
        // could just mean that a message is still on its way.
        std::vector<std::string> sent()
        {
            oxf::test::settle();
            std::lock_guard<std::mutex> lock(controller->mutex);
            return std::exchange(controller->log, {});
        }
        std::int32_t snapshots()
        {
            std::int32_t n = 0;
            onUi([&] { n = editor->getHistory().getCount(); });
            return n;
        }
        // Puts the patterns into the preview the editor imports from and selects the first one.
        // The stitch list is made outside the UI thread and handed over complete.
        void load(const std::vector<PatternLayout>& patterns)
        {
            const SWCI::RcSewCombinationStitchesPtr list = test::makeStitches(patterns);
            onUi([&] {
                if (auto* combination = editor->getCombinationSnapshot()) {
                    combination->setCombinationStitches(list, true);
                    combination->setValue(0.0F);
                }
            });
        }
        // Fills with white first, so a colour found afterwards comes from this pass and not from
        // an earlier one.
        void draw()
        {
            onUi([&] {
                fill(0xFFFFFF);
                inPass(area, [&] { editor->getBitmapProvider()->drawDirect(area); });
            });
        }

        // Installed as the message box factory in SetUp; the pointer is kept to set answers and
        // read the log, and must not be used after the factory is uninstalled.
        CBoxes* boxes = nullptr;
        std::unique_ptr<CController> controller;
        std::unique_ptr<CUICSewControl> control;
        CUIStitchEditorImpl* editor = nullptr;
        CUICSewStitchView* view = nullptr;
        UIF::CUIFWidget* area = nullptr;
        SERI::CTestFileAccess files;
    };

    // The third point equals the current node and adds nothing, which leaves three of four. With
    // node 1 made current, (500, 500) lands between nodes 1 and 2 instead of at the end and
    // becomes current itself, hence index 2.
    TEST_F(StitchEditor, AppendingInsertsAfterTheCurrentNodeAndSkipsItsOwnPlace)
    {
        build({ { 0, 0 }, { 0, 1000 }, { 0, 1000 }, { 0, 2000 } });
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 0 }, { 0, 1000 }, { 0, 2000 } }));
        select(1, 0);
        onUi([&] { editor->appendNode(500, 500); });
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 0 }, { 500, 500 }, { 0, 1000 }, { 0, 2000 } }));
        EXPECT_EQ(selected(), TPoint(2, 0));
    }

    // A full list has 2000 nodes at y 0 to 19990. Trimming takes from the front, and the current
    // node and the anchor must not be left pointing at the node that went.
    TEST_F(StitchEditor, TheOldestNodeFallsOffAndItsReferencesMoveToTheNewFirst)
    {
        std::vector<TPoint> many;
        for (std::int32_t i = 0; i < CUIStitchEditorImpl::kMaxNodes; ++i)
            many.emplace_back(0, i * 10);
        build(many);
        select(2000, 1);
        // Current and anchor now both refer to the first node, the one the trimming will take.
        onUi([&] { editor->setCurrentNode(editor->getNodes().first()); });
        // A press places the 2001st node after the current (first) one.
        const PegPoint far = at(2000, 50000);
        // At 20 pixels a millimetre the press is 40 pixels right of and 1000 below the first node,
        // too far to pick that node up. It adds node 2001 as the second of the list; the old first
        // node falls off and the new one moves to the front.
        touch(far.x, far.y, true);
        onUi([&] {
            EXPECT_EQ(editor->getNodeCount(), CUIStitchEditorImpl::kMaxNodes);
            EXPECT_EQ(editor->getNodes().first()->x, 2000) << "the first went, the new one is first now";
            EXPECT_EQ(editor->getAnchorNode(), nullptr) << "a press clears the anchor";
        });
        touch(far.x, far.y, false);

        // A free-hand stroke is trimmed only when it ends.
        build(many);
        // Mode 1 draws free-hand, so the moves that follow add nodes.
        onUi([&] { editor->getTouchModeModel()->setValue(1.0F); });
        const PegPoint start = at(0, 30000);
        touch(start.x, start.y, true);
        // Moves of 10 pixels are 500 micrometres in x and in y, long enough to add points. The
        // count may exceed the limit while the pointer is down and has to be back at 2000 after
        // the lift.
        for (int i = 1; i <= 3; ++i)
            touch(start.x + 10 * i, start.y + 10 * i, true, 10, 10);
        onUi([&] { EXPECT_GT(editor->getNodeCount(), CUIStitchEditorImpl::kMaxNodes); });
        touch(start.x + 30, start.y + 30, false);
        onUi([&] { EXPECT_EQ(editor->getNodeCount(), CUIStitchEditorImpl::kMaxNodes); });
    }

    // In a range the two end nodes stay and what lies between them goes. When the range begins at
    // the first node there is no earlier part to stay joined to, so just the far end remains.
    TEST_F(StitchEditor, DeletingKeepsTheEndsOfARangeUnlessItStartsTheList)
    {
        // B, A, C, D, E with the range A..D.
        build({ { 0, 0 }, { 0, 1000 }, { 0, 2000 }, { 0, 3000 }, { 0, 4000 } });
        select(4, 2);
        run(2);
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 0 }, { 0, 1000 }, { 0, 3000 }, { 0, 4000 } }));
        EXPECT_EQ(selected(), TPoint(3, 2));
        EXPECT_EQ(snapshots(), 1);

        // Of y 0, 1000, 3000 and 4000 the range holds the first three. The nodes at 0 and 1000 go,
        // 3000 stays as the new first node, and current and anchor both refer to it, which gives
        // (1, 1).
        select(3, 1);
        run(2);
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 3000 }, { 0, 4000 } }));
        EXPECT_EQ(selected(), TPoint(1, 1));

        // A single node goes and the current node steps back.
        select(2, 0);
        run(2);
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 3000 } }));
        EXPECT_EQ(selected(), TPoint(1, 0));
    }

    // A copy is shifted along the feed, and the nodes after the selection move by the same amount,
    // so the steps between them keep their length.
    TEST_F(StitchEditor, DuplicatesFollowTheStepIntoTheNodeOrTheRangeLength)
    {
        build({ { 500, 0 }, { 1000, 2000 }, { 1000, 3000 } });
        select(1, 0);
        run(3);
        EXPECT_EQ(points(),
            (std::vector<TPoint> { { 500, 0 }, { 500, 1000 }, { 1000, 3000 }, { 1000, 4000 } }))
            << "the first node alone is copied 1 mm along the feed, and the rest follows";

        // The range runs from y 2000 to 3000, so its length is 1000. The copies land at (1000,
        // 3000) and (0, 4000), and the old last node moves from 4000 to 5000. The copies, nodes 4
        // and 5, are selected afterwards, so repeating the action would go on from them.
        build({ { 0, 0 }, { 1000, 2000 }, { 0, 3000 }, { 0, 4000 } });
        select(3, 2);
        run(3);
        EXPECT_EQ(points(),
            (std::vector<TPoint> { { 0, 0 }, { 1000, 2000 }, { 0, 3000 }, { 1000, 3000 }, { 0, 4000 }, { 0, 5000 } }));
        EXPECT_EQ(selected(), TPoint(5, 4));
    }

    // The band is centred on X 0: a lock of 4 mm allows -2000 to 2000. Moving 1500 by 1000 would
    // give 2500 and stops at 2000. Lock 0 means no band, and the X model then reports its wide
    // default limit.
    TEST_F(StitchEditor, AWidthLockHoldsTheSelectionInsideItsBand)
    {
        build({ { 0, 0 }, { 1500, 1000 } });
        onUi([&] { editor->setWidthLock(4); });
        onUi([&] { editor->shiftSelection(1000, 0); });
        EXPECT_EQ(points().back(), TPoint(2000, 1000));
        onUi([&] {
            EXPECT_EQ(editor->clampWidth(2001), 2000);
            EXPECT_EQ(editor->clampWidth(-2500), -2000);
            EXPECT_EQ(editor->getXDistanceModel()->getMax(), 2000.0F);
            editor->setWidthLock(0);
            EXPECT_EQ(editor->getXDistanceModel()->getMax(), 1000000.0F);
            EXPECT_EQ(editor->getYDistanceModel()->getMin(), -1000000.0F);
        });
    }

    // Both actions take the range's nodes in opposite order, and nodes outside it stay. The range
    // here is (2000, 1500), (500, 2000), (1000, 4000). Flip mirrors y within the span, y' = 1500 +
    // 4000 - y, so 2000 becomes 3500. Reverse starts at 1500 and walks the steps backwards, y' =
    // 1500 - (4000 - y), so 2000 becomes -500 and 1500 becomes -1000.
    TEST_F(StitchEditor, FlipAndReverseTurnTheRange)
    {
        struct Case {
            std::int32_t action;
            std::vector<TPoint> expected;
        };
        // p1, p2, p3 of the range: x from the other end, y mirrored within
        // the span (flip) or against the feed (reverse).
        for (const Case& c : { Case { 5, { { 0, 1000 }, { 1000, 1500 }, { 500, 3500 }, { 2000, 4000 }, { 300, 5000 } } },
                 Case { 12, { { 0, 1000 }, { 1000, 1500 }, { 500, -500 }, { 2000, -1000 }, { 300, 5000 } } } }) {
            build({ { 0, 1000 }, { 2000, 1500 }, { 500, 2000 }, { 1000, 4000 }, { 300, 5000 } });
            select(4, 2);
            run(c.action);
            EXPECT_EQ(points(), c.expected) << "action " << c.action;
        }
    }

    // The mark describes the step into a node, and the step into the first selected node begins
    // outside the range. With nodes 1 to 3 selected, just 2 and 3 change, and a second run clears
    // both again.
    TEST_F(StitchEditor, TheTripleToggleLeavesTheFirstSelectedMark)
    {
        build({ { 0, 0 }, { 0, 1000 }, { 0, 2000 }, { 0, 3000 } });
        select(3, 1);
        run(11);
        EXPECT_EQ(triples(), (std::vector<bool> { false, true, true, false }));
        onUi([&] { EXPECT_TRUE(editor->isActionSelected(11)); });
        run(11);
        EXPECT_EQ(triples(), (std::vector<bool> { false, false, false, false }));
    }

    // A snapshot holds the nodes with their marks and the indexes of the current and the anchor
    // node, so going back brings the selection back too. kHistoryCapacity is 20 and 21 snapshots
    // stay: the state that is shown and 20 to go back to.
    TEST_F(StitchEditor, TheHistoryKeepsTwentyOneStepsAndRestoresEverything)
    {
        build({ { 0, 0 }, { 0, 1000 } });
        onUi([&] { editor->pushSnapshot(); });
        // One snapshot is the present state itself; going back needs a second one.
        onUi([&] { EXPECT_FALSE(editor->isActionEnabled(17)) << "nothing to go back to"; });
        // Together with the one above this makes 22 snapshots, one more than are kept.
        for (int i = 0; i < 21; ++i) {
            onUi([&] { editor->appendNode(0, 2000 + i * 1000); });
            onUi([&] { editor->pushSnapshot(); });
        }
        EXPECT_EQ(snapshots(), 21) << "the 22nd edit dropped the oldest";

        build({ { 0, 0 }, { 0, 1000 }, { 0, 2000 } });
        select(3, 1);
        onUi([&] { editor->pushSnapshot(); });
        run(11);
        // Leaves these points where they are and still counts as a step. The history is now:
        // unmarked, marked by action 11, after action 4. Two steps back are therefore needed to
        // reach the unmarked state, and one step forward shows the marks again.
        run(4);
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 0 }, { 0, 1000 }, { 0, 2000 } }));
        run(17);
        run(17);
        EXPECT_EQ(triples(), (std::vector<bool> { false, false, false }));
        EXPECT_EQ(selected(), TPoint(3, 1));
        run(18);
        EXPECT_EQ(triples(), (std::vector<bool> { false, true, true }));
        // The history stands at the second of three snapshots, so both directions are open.
        onUi([&] {
            EXPECT_TRUE(editor->isActionEnabled(18));
            EXPECT_TRUE(editor->isActionEnabled(17));
            // Switches the grid on, so that the pattern change below has something to switch off.
            editor->runAction(16);
            // An empty entry counts as a change of pattern too: drawing, history and grid are
            // dropped, and the next drawing pass is asked to recentre the view.
            editor->onPatternSelected(PCC::CCatalogNodePtr());
            EXPECT_EQ(editor->getNodeCount(), 0);
            EXPECT_EQ(editor->getHistory().getCount(), 0);
            EXPECT_FALSE(editor->isGridOn());
            EXPECT_TRUE(editor->getRecentreView());
        });
    }

    // The grid is 1000 micrometres wide. 1499 goes to 1000 and 1500 to 2000, with -1500 to -2000
    // as its mirror image, so a drawing symmetrical about X 0 stays symmetrical when snapped.
    TEST_F(StitchEditor, SnappingRoundsHalvesAwayFromZero)
    {
        run(16);
        onUi([&] {
            for (const auto& [in, out] : std::vector<TPoint> { { -1500, -2000 }, { 1499, 1000 }, { 1500, 2000 },
                     { -1499, -1000 }, { 0, 0 } }) {
                std::int32_t x = in;
                std::int32_t y = in;
                editor->snapPoint(x, y);
                EXPECT_EQ(x, out) << in;
                EXPECT_EQ(y, out) << in;
            }
            // A lock of 3 mm ends at 1500, which is no grid line. 4000 comes out as 1500, so the
            // band has the last word over the grid; clamping before snapping would leave 2000,
            // outside the band.
            editor->setWidthLock(3);
            std::int32_t x = 4000;
            std::int32_t y = 0;
            editor->snapPoint(x, y);
            EXPECT_EQ(x, 1500);
        });
    }

    // The steps add up to A (0, 100), B (1000, 2100), A' (100, 200) and B' (1050, 2150). A' lies
    // close to A and B' close to B, so the way from A to B is sewn forward, back and forward: one
    // node with the triple mark takes the place of three, at the position of the last pass.
    TEST_F(StitchEditor, ImportTakesThePatternAndFindsItsTripleStitches)
    {
        run(20);
        EXPECT_EQ(points(), std::vector<TPoint> {}) << "no pattern preview: nothing";

        // A, B, A', B' and a skipped point: A, B' with B' triple; the
        // closing node comes after.
        load({ PatternLayout { 0, 1, -1, false,
            { { Step { 0, 100 }, Step { 1000, 2000 }, Step { -900, -1900 }, Step { 950, 1950 },
                Step { 0, 500, true } } } } });
        run(20);
        onUi([&] {
            // No imported point is more than 4.5 mm from the centre, so the 9 mm lock fits and is
            // set. In the second pattern X 4600 lies beyond 4500, and the lock is taken off
            // instead of pushing the point inward.
            EXPECT_EQ(editor->getWidthLock(), 9);
            EXPECT_EQ(editor->getHistory().getCount(), 1);
        });
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 100 }, { 1050, 2150 } }));
        EXPECT_EQ(triples(), (std::vector<bool> { false, true }));

        // Importing replaces the earlier drawing, and the lock is worked out anew from the new
        // points.
        load({ PatternLayout { 0, 1, -1, false, { { Step { 0, 100 }, Step { 4600, 1000 } } } } });
        run(20);
        onUi([&] { EXPECT_EQ(editor->getWidthLock(), 0) << "a point 4.6 mm out"; });
    }

    // The states are an empty list, one current node without an anchor, and a range. Actions 5 and
    // 12 turn a range round and need two different ends, so a single node does not enable them.
    TEST_F(StitchEditor, ActionsAreEnabledAndSelectedAsTheDrawingAllows)
    {
        struct Case {
            std::int32_t action;
            bool enabledEmpty;
            bool enabledSingle;
            bool enabledRange;
        };
        const std::vector<Case> cases { { 0, false, true, true }, { 1, false, true, true }, { 2, false, true, true },
            { 3, false, true, true }, { 4, false, true, true }, { 5, false, false, true }, { 6, false, true, true },
            { 12, false, false, true }, { 13, false, true, true }, { 14, true, true, true }, { 15, true, true, true },
            { 16, true, true, true }, { 19, true, true, true }, { 20, true, true, true } };
        for (const Case& c : cases) {
            build({});
            onUi([&] { EXPECT_EQ(editor->isActionEnabled(c.action), c.enabledEmpty) << c.action; });
            // After build the last of the two nodes is current and there is no anchor, which makes
            // this the single selection.
            build({ { 0, 0 }, { 0, 1000 } });
            onUi([&] { EXPECT_EQ(editor->isActionEnabled(c.action), c.enabledSingle) << c.action; });
            select(2, 1);
            onUi([&] { EXPECT_EQ(editor->isActionEnabled(c.action), c.enabledRange) << c.action; });
        }
        build({ { 0, 0 }, { 0, 1000 }, { 0, 2000 } });
        onUi([&] {
            EXPECT_TRUE(editor->isActionSelected(10));
            // Makes the whole list the range; action 7 then shows as selected, and running it
            // takes the anchor away again.
            editor->runAction(9);
            EXPECT_TRUE(editor->isActionSelected(7));
            EXPECT_FALSE(editor->isActionSelected(6)) << "the whole list";
            editor->runAction(7);
            EXPECT_EQ(editor->getAnchorNode(), nullptr);
            editor->runAction(13);
            // While playing, the editing actions are closed, including those that an empty drawing
            // allows.
            for (std::int32_t action = 0; action <= 20; ++action)
                EXPECT_EQ(editor->isActionEnabled(action), action == 1 || action == 13) << action;
            editor->runAction(13);
        });
    }

    // A node holds the cursor for one period of 250 ms, a triple node for three, one for each pass
    // of the needle. The value model reports the cursor while playing and the current node
    // otherwise.
    TEST_F(StitchEditor, PlaybackWalksOnTheClockAndStaysOnTripleNodes)
    {
        build({ { 0, 0 }, { 0, 1000 }, { 0, 2000 } });
        select(2, 0);
        run(11);
        run(13);
        std::vector<std::int32_t> seen;
        auto value = [&] {
            std::int32_t v = 0;
            onUi([&] { v = static_cast<std::int32_t>(editor->getValue()); });
            return v;
        };
        // Playback starts at the first node although node 2 is current. The readings at 0 to 1250
        // ms are 1, then 2 three times, then 3, and at last 2 again, which is now the current
        // node.
        seen.push_back(value());
        for (int i = 0; i < 5; ++i) {
            oxf::test::advance(250ms);
            seen.push_back(value());
        }
        EXPECT_EQ(seen, (std::vector<std::int32_t> { 1, 2, 2, 2, 3, 2 }))
            << "past the last node playback ends and the current node shows again";
        onUi([&] { EXPECT_FALSE(editor->isPlaying()); });

        // Started anew and advanced by one period, the cursor stands on node 2 when action 14 ends
        // the playback.
        run(13);
        oxf::test::advance(250ms);
        run(14);
        onUi([&] {
            EXPECT_FALSE(editor->isPlaying());
            EXPECT_EQ(index(editor->getCurrentNode()), 2) << "the cursor's node becomes current";
        });
    }

    // The box is offered the present number, 3 for the last of three nodes. Whatever comes back is
    // brought into 1 to 3: 9 gives 3 and -4 gives 1. A cancelled box leaves the current node alone
    // even though its value was changed to 2.
    TEST_F(StitchEditor, JumpingAsksForTheNumberAndClampsIt)
    {
        build({ { 0, 0 }, { 0, 1000 }, { 0, 2000 } });
        boxes->answer = 9;
        run(19);
        EXPECT_EQ(boxes->log, std::vector<std::string> { "6 # 3" });
        EXPECT_EQ(selected().first, 3);
        boxes->answer = -4;
        run(19);
        EXPECT_EQ(selected().first, 1);
        boxes->result = 1;
        boxes->answer = 2;
        run(19);
        EXPECT_EQ(selected().first, 1) << "cancelled";
    }

    // A free-hand stroke from the first node, lifted: what stays of it.
    TEST_F(StitchEditor, TheStrokeSimplificationKeepsTheCornersAndHalvesLongSteps)
    {
        struct Case {
            const char* what;
            std::vector<TPoint> stroke;
            std::vector<TPoint> kept;
        };
        const Case cases[] = {
            { "0.34 mm off the line goes", { { 0, 0 }, { 1000, 340 }, { 2000, 0 } }, { { 0, 0 }, { 2000, 0 } } },
            { "0.36 mm off the line stays", { { 0, 0 }, { 1000, 360 }, { 2000, 0 } },
                { { 0, 0 }, { 1000, 360 }, { 2000, 0 } } },
            { "a corner stays, the points on its legs go",
                { { 0, 0 }, { 1000, 100 }, { 2000, 0 }, { 2000, 1000 }, { 2100, 2000 }, { 2000, 3000 } },
                { { 0, 0 }, { 2000, 0 }, { 2000, 3000 } } },
            // Measured to (2000, 0), which ends the line but is no end of
            // the stroke: it goes, the corner far from that line stays.
            { "a closing stroke is measured to its last point before the return",
                { { 0, 0 }, { 1000, 1000 }, { 2000, 0 }, { 0, 0 } }, { { 0, 0 }, { 1000, 1000 }, { 0, 0 } } },
            { "a step of 4 mm stays whole", { { 0, 0 }, { 4000, 0 } }, { { 0, 0 }, { 4000, 0 } } },
            { "a longer one is halved until no piece is over 4 mm", { { 0, 0 }, { 9000, 0 } },
                { { 0, 0 }, { 2250, 0 }, { 4500, 0 }, { 6750, 0 }, { 9000, 0 } } },
            { "halves are taken in whole micrometres", { { 0, 0 }, { 0, -4001 } },
                { { 0, 0 }, { 0, -2000 }, { 0, -4001 } } },
        };
        for (const Case& c : cases) {
            build(c.stroke);
            onUi([&] {
                // Gives the list the state a finished stroke has: the anchor on the node it
                // started from, the current node at its end, and the drawn points marked as not
                // simplified. The start node gets no mark, as it was there before the stroke.
                const std::int32_t count = editor->getNodes().count();
                for (std::int32_t i = 2; i <= count; ++i)
                    editor->getNodes().at(i)->flags |= CNode::kUnsimplified;
                editor->setAnchorNode(editor->getNodes().at(1));
                editor->setCurrentNode(editor->getNodes().at(count));
                editor->simplifyStroke();
            });
            EXPECT_EQ(points(), c.kept) << c.what;
            onUi([&] {
                editor->forEachNode(
                    [&](const CNode& n) { EXPECT_FALSE(n.has(CNode::kUnsimplified | CNode::kKeep)) << c.what; });
            });
        }
    }

    // The size is the extent of the selected nodes in millimetres: x from -500 to 1000 gives 1.5,
    // y from 1000 to 4000 gives 3.0.
    TEST_F(StitchEditor, TheSizeTextAndDistancesFollowTheSelection)
    {
        onUi([&] { EXPECT_STREQ(editor->getSizeTextModel()->getTextProvider()->getText(), "") << "until measured"; });
        build({ { -500, 1000 }, { 1000, 3500 }, { 200, 4000 } });
        select(3, 1);
        onUi([&] {
            // The selection was set directly, which tells nobody; this call is what works the text
            // out again.
            editor->notifyListeners();
            EXPECT_STREQ(editor->getSizeTextModel()->getTextProvider()->getText(), "1.5 x 3.0");
        });
        select(2, 0);
        onUi([&] {
            EXPECT_EQ(editor->getXDistanceModel()->getValue(), 1000.0F);
            EXPECT_EQ(editor->getYDistanceModel()->getValue(), 2500.0F);
            // The Y model is the feed step into the node. Node 2 is 2500 after node 1, and setting
            // 1000 moves it to y 1000 + 1000 = 2000. This is an edit like others and leaves one
            // snapshot.
            editor->getYDistanceModel()->setValue(1000.0F);
        });
        EXPECT_EQ(points()[1], TPoint(1000, 2000));
        EXPECT_EQ(snapshots(), 1);
    }

    class PatternText : public ::testing::Test {
    protected:
        // Prepares the list as the apply does and cuts the action elements out of the whole text,
        // so the expected strings need none of the frame around them. The list owns the nodes and
        // frees them at the end. At least one point is needed, as the flags go on the last node.
        static std::string actionsOf(const std::vector<TPoint>& nodes, std::uint32_t lastFlags = 0)
        {
            CUIStitchEditorImpl::CNodeList list;
            CNode* tail = nullptr;
            for (const TPoint& p : nodes) {
                auto* node = new CNode(p.first, p.second);
                list.insertAfter(tail, node);
                tail = node;
            }
            tail->flags = lastFlags;
            // Triple steps are written out before long ones are split, so the backward and the
            // repeated forward step are looked at for their length as well.
            CUIStitchEditorImpl::expandTriples(list);
            CUIStitchEditorImpl::splitLongSteps(list);
            const std::string text
                = CUIStitchEditorImpl::patternText(list, CUIStitchEditorImpl::isWide(list), false);
            const std::size_t from = text.find("<Element TYPE='Action'>");
            const std::size_t to = text.rfind("</Child></Element></Child>");
            return from == std::string::npos ? std::string() : text.substr(from, to - from);
        }
        // Lengths are millimetres with six decimals. The skip form carries the additional
        // parameter that marks a point put in by the splitting.
        static std::string step(const char* x, const char* y, bool skip = false)
        {
            return std::string("<Element TYPE='Action'><X>") + x + "</X><Y>" + y + "</Y>"
                + (skip ? " <Property v='ParameterSet'><Content><Element v='Parameter'><ID>127</ID><Def>1</Def>"
                          "</Element></Content></Property> "
                        : "")
                + "</Element>";
        }
    };

    TEST_F(PatternText, TheActionsAreTheStepsWithTheXStepsAddingUp)
    {
        EXPECT_EQ(actionsOf({ { 0, 0 }, { 2000, 3000 } }),
            step("0.000000", "0.000000") + step("2.000000", "3.000000"));
        EXPECT_EQ(actionsOf({ { 1000, 0 }, { 1000, 2000 } }),
            step("1.000000", "0.000000") + step("-1.000000", "2.000000"));
        // 13 mm is more than the 6 mm allowed for one step; halved it is 6.5, still too long, and
        // halved again 3.25. The three points put in carry the skip property, while the real end
        // point does not.
        EXPECT_EQ(actionsOf({ { 0, 0 }, { 0, 13000 } }),
            step("0.000000", "0.000000") + step("0.000000", "3.250000", true) + step("0.000000", "3.250000", true)
                + step("0.000000", "3.250000", true) + step("0.000000", "3.250000"));
        // A triple step of 1 mm becomes 1, -1 and 1 mm, which ends at the same place as the plain
        // step.
        EXPECT_EQ(actionsOf({ { 0, 0 }, { 0, 1000 } }, CNode::kTriple),
            step("0.000000", "0.000000") + step("0.000000", "1.000000") + step("0.000000", "-1.000000")
                + step("0.000000", "1.000000"));
    }

    // The limit itself, kMaxWidth, still counts as narrow: 9000 micrometres are narrow and 9001
    // are wide. Several parameters of the text depend on that answer, so the test runs once on
    // either side of the limit.
    TEST_F(PatternText, NineMillimetresAreStillNarrow)
    {
        for (const auto& [span, wide] : std::vector<std::pair<std::int32_t, bool>> { { 9000, false }, { 9001, true } }) {
            CUIStitchEditorImpl::CNodeList list;
            list.insertAfter(nullptr, new CNode(0, 0));
            list.insertAfter(list.first(), new CNode(span, 1000));
            ASSERT_EQ(CUIStitchEditorImpl::isWide(list), wide);
            const std::string text = CUIStitchEditorImpl::patternText(list, wide, false);
            EXPECT_NE(text.find(wide ? "<ID>217</ID><Def>40C</Def>" : "<ID>217</ID><Def>20C</Def>"),
                std::string::npos);
            EXPECT_NE(text.find(std::string("<ID>1</ID><Min>0.000000</Min><Def>") + (wide ? "500" : "9999")
                          + ".000000</Def><Max>9999.000000</Max>"),
                std::string::npos);
            EXPECT_EQ(text.find("<ID>408</ID>") != std::string::npos, !wide);
            EXPECT_EQ(text.find("<ID>520</ID><Min>0.100000</Min>") != std::string::npos, !wide);
            EXPECT_NE(text.find("<ID>334</ID><Min>0.000000</Min><Def>0.000000</Def><Max>359.899994</Max>"),
                std::string::npos);
            EXPECT_EQ(text.rfind("<root><ElementTreePacker ID='1' VERSION='3'><Combination TYPE='Combination'>", 0),
                0U);
            // The form written to the file has another version number than the one sent, and it
            // adds the pattern reference and the user properties.
            const std::string file = CUIStitchEditorImpl::patternText(list, wide, true);
            EXPECT_EQ(file.rfind("<root><ElementTreePacker ID='1' VERSION='2'>", 0), 0U);
            EXPECT_NE(file.find("</Combination><PatternReference><Element v='PatternReference'><Alias>Pattern</Alias>"
                                "<ObjectId>1 </ObjectId></Element></PatternReference><Pattern ID='1'><Title>"),
                std::string::npos);
            EXPECT_NE(file.find("</Child></Pattern><UserProperties></UserProperties></ElementTreePacker></root>"),
                std::string::npos);
        }
    }

    // The order matters: the drawing is loaded first and the reset of the settings follows,
    // applying to the new combination. With fewer than two nodes there is no step to sew, so
    // neither a message nor a file results.
    TEST_F(StitchEditor, ApplyingSendsTheDrawingThenTheResetAndWritesTheFile)
    {
        build({ { 0, 0 } });
        run(0);
        EXPECT_EQ(sent(), std::vector<std::string> {}) << "one node is no pattern";
        EXPECT_EQ(files.files.count("pirelform.usd"), 0U);

        build({ { 0, 0 }, { 2000, 3000 } });
        // Selects a catalogue entry beforehand, so the -1 checked below shows that applying took
        // the selection away.
        onUi([&] { control->getMainCatalog()->setValue(0.0F); });
        run(0);
        EXPECT_EQ(sent(), (std::vector<std::string> { "load", "reset 2 1" }));
        EXPECT_EQ(controller->texts.back().rfind("<root><ElementTreePacker ID='1' VERSION='3'>", 0), 0U);
        ASSERT_EQ(files.files.count("pirelform.usd"), 1U);
        EXPECT_EQ(files.files["pirelform.usd"].rfind("<root><ElementTreePacker ID='1' VERSION='2'>", 0), 0U);
        // No temporary file may be left beside the finished one.
        EXPECT_EQ(files.files.count("pirelform.usd.tmp"), 0U);
        onUi([&] {
            EXPECT_TRUE(control->isEditedInStitchEditor());
            EXPECT_EQ(control->getMainCatalog()->getValue(), -1.0F);
        });

        // A folder that takes no file keeps the earlier one; the send goes on.
        files.files["pirelform.usd"] = "earlier";
        // Writing fails from here on. The machine still gets the drawing, and the file from before
        // must stay whole instead of being emptied or cut.
        files.refuseWriters = true;
        run(0);
        EXPECT_EQ(sent(), (std::vector<std::string> { "load", "reset 2 1" }));
        EXPECT_EQ(files.files["pirelform.usd"], "earlier");
    }

    // The text breaks off inside a tag. The reader has to report this by returning false, since
    // the receiver has no other sign that the object was not filled.
    TEST_F(StitchEditor, TheReaderParsesTheTextOnlyWhenItIsWellFormed)
    {
        // A small object of the compact XML form: the packer's own test
        // covers the tree itself.
        class CRoot : public SERI::IComplexType {
        public:
            const char* getClassName() const override { return "CRoot"; }
            std::uint16_t getObjectId() const override { return 0; }
            void setObjectId(std::uint16_t) override {}
            void describe(SERI::ISerContext&) override {}
        };
        CRoot root;
        const MMU::CRcPtr<CUIStitchEditorImpl::CUSPReader> broken(
            new CUIStitchEditorImpl::CUSPReader(false, "<root><ElementTreePacker"));
        EXPECT_FALSE(broken->read(root));
    }

    // Seven pixels each way is about 9.9 pixels from the node, near enough to pick it up instead
    // of adding another. Both modes do so on a press.
    TEST_F(StitchEditor, APressNearTheCurrentNodeTakesItAndADragMovesIt)
    {
        for (const std::int32_t mode : { 0, 1 }) {
            build({ { 0, 0 }, { 0, 2000 } });
            UICI::test::CCountingListener listener;
            // The listener is added after the list was built, so its count holds just what the
            // press causes.
            onUi([&] {
                editor->getTouchModeModel()->setValue(static_cast<float>(mode));
                editor->addListener(&listener);
            });
            const PegPoint near = at(0, 2000);
            touch(near.x + 7, near.y - 7, true);
            EXPECT_EQ(points().size(), 2U) << "mode " << mode;
            // No anchor was set and no node came, yet the press is told.
            EXPECT_GT(listener.take(), 0) << "mode " << mode;
            onUi([&] { editor->removeListener(&listener); });
            if (mode == 0) {
                // The node goes to the pointer's place and does not keep the offset of the grip:
                // 20 pixels right is 1000 and 40 down is 2000 + 2000 = 4000. Adding the bare
                // movement of 13 and 47 pixels would give (650, 4350).
                touch(near.x + 20, near.y + 40, true, 13, 47);
                touch(near.x + 20, near.y + 40, false);
                EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 0 }, { 1000, 4000 } }));
            } else {
                touch(near.x + 7, near.y - 7, false);
            }
        }
        // Mode 1 without a drag: the point and one snapshot.
        build({ { 0, 0 } });
        onUi([&] { editor->getTouchModeModel()->setValue(1.0F); });
        const PegPoint p = at(2000, 2000);
        touch(p.x, p.y, true);
        // A jitter of 5 by 4 pixels is too small to begin a stroke, so no second point comes.
        // Press, jitter and lift together make one undo step.
        touch(p.x + 5, p.y + 4, true, 5, 4);
        touch(p.x + 5, p.y + 4, false);
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 0 }, { 2000, 2000 } }));
        EXPECT_EQ(snapshots(), 1);
    }

    // Telling the listeners repaints whatever shows the editor, so it is put off until the lift;
    // during the stroke just the part that changed is marked for painting.
    TEST_F(StitchEditor, AFreeHandStrokeRepaintsOnlyRoundItsNewPieceAndTellsOnLift)
    {
        build({ { 0, 0 }, { 0, 4000 }, { 0, 8000 } });
        select(2, 1);
        UICI::test::CCountingListener listener;
        // As on the sewing screen, the drawing shows the editor.
        auto* shown = static_cast<UIF::test::CTestWidget*>(area);
        onUi([&] {
            shown->setPresentationModel(editor);
            editor->getTouchModeModel()->setValue(1.0F);
            editor->addListener(&listener);
        });
        const PegPoint press = at(3000, 5000);
        touch(press.x, press.y, true);
        // The first move makes the pressed point the stroke's anchor.
        touch(press.x + 12, press.y + 6, true, 12, 6);
        EXPECT_EQ(selected().second, 3);
        listener.take();

        // What one more move asks to repaint, read before the kit paints.
        PegRect dirty(1, 1, 0, 0);
        PegRect whole;
        bool pending = false;
        // Done in a single visit to the UI thread, so that no paint can run between the move and
        // the reading and take the dirty rectangle away.
        onUi([&] {
            // Clears what the press and the first move left pending, which would otherwise be
            // joined into the rectangle.
            UIF::CUIFWidget::flushDirtyRect();
            UIF::CUIFPositionRecord record;
            record.x = press.x + 20;
            record.y = press.y + 16;
            record.movementX = 8;
            record.movementY = 10;
            record.pressed = true;
            editor->getTouchInput()->execute(area, record);
            pending = UIF::CUIFWidget::isDirtyRectPending();
            dirty = UIF::CUIFWidget::getDirtyRect();
            whole = area->clipRect();
        });
        EXPECT_EQ(listener.take(), 0) << "a move tells no listener";
        const std::vector<TPoint> nodes = points();
        // The new point was put before the old last node, so two lines change: the one from the
        // previous point and the one on to the next node. That is why the next node belongs to the
        // box as well.
        ASSERT_EQ(nodes.size(), 6U);
        // The previous point, the new one and the next node, 10 pixels round.
        const PegPoint previous = at(nodes[3].first, nodes[3].second);
        const PegPoint added = at(nodes[4].first, nodes[4].second);
        const PegPoint next = at(nodes[5].first, nodes[5].second);
        EXPECT_EQ(next, at(0, 8000));
        const PegRect expected(std::min({ previous.x, added.x, next.x }) - 10,
            std::min({ previous.y, added.y, next.y }) - 10, std::max({ previous.x, added.x, next.x }) + 10,
            std::max({ previous.y, added.y, next.y }) + 10);
        EXPECT_TRUE(pending);
        // The box is cut to the widget, as nothing outside it can be painted.
        EXPECT_EQ(dirty, expected & whole);
        EXPECT_NE(dirty, whole);

        touch(press.x + 20, press.y + 16, false);
        EXPECT_GT(listener.take(), 0) << "the lift does";
        onUi([&] {
            editor->removeListener(&listener);
            shown->setPresentationModel(nullptr);
        });
    }

    // Panning changes the mapping and not the drawing, so there is no undo step. With a width lock
    // X 0 stays in the centre: of a movement by 20 and 30 pixels just the 30 along the feed are
    // taken.
    TEST_F(StitchEditor, PanningMovesTheViewOnlyAndPickingTakesTheEarlierNode)
    {
        build({ { -1000, 0 }, { 1000, 0 } });
        onUi([&] {
            editor->setWidthLock(9);
            editor->getTouchModeModel()->setValue(2.0F);
        });
        const CStitchMapping before = view->mapping;
        touch(200, 200, true);
        touch(220, 230, true, 20, 30);
        touch(220, 230, false);
        EXPECT_EQ(view->mapping.targetX, before.targetX) << "locked sideways";
        EXPECT_EQ(view->mapping.targetY, before.targetY + 30);
        EXPECT_EQ(snapshots(), 0);

        onUi([&] { editor->getTouchModeModel()->setValue(3.0F); });
        // Both nodes are 20 pixels from here. With equal distances the earlier one in the list
        // wins, although node 2 was current after the build.
        const PegPoint middle = at(0, 0);
        touch(middle.x, middle.y, true);
        touch(middle.x, middle.y, false);
        EXPECT_EQ(selected().first, 1);

        // Ignored while playing and on a widget without a view.
        run(13);
        touch(middle.x + 40, middle.y, true);
        touch(middle.x + 40, middle.y, false);
        run(13);
        EXPECT_EQ(points().size(), 2U);
        onUi([&] {
            // The view is looked up by the widget's name. With no view there is no mapping to turn
            // the pixel into a stitch point, so the press is ignored and the input stays in state
            // 0, ready for the next press.
            area->setName("NoView");
            UIF::CUIFPositionRecord record;
            record.pressed = true;
            editor->getTouchInput()->execute(area, record);
            EXPECT_EQ(editor->getTouch()->getState(), 0);
        });
    }

    // The two points are 20 mm apart, 400 pixels at this scale and thus the whole height of the
    // area. They cannot both keep a margin, so the checks ask it of the second one, which is the
    // current node.
    TEST_F(StitchEditor, TheDrawingRecentresAndShowsTheLockAndTheFineGrid)
    {
        const TColour line = rgb(50, 50, 50);
        build({ { 0, 0 }, { 0, 20000 } });
        onUi([&] {
            view->repeatCount = 0;
            // Without a grid colour the first passes show nothing but the line, so its colour is
            // looked for on its own.
            view->gridColour.reset();
            editor->setRecentreView(true);
        });
        draw();
        EXPECT_FALSE(anyIn(100, 50, 300, 400, line)) << "no repetition, no line";

        // The view draws the list once for each repetition; with 0 the earlier pass left the area
        // without a line.
        onUi([&] { view->repeatCount = 1; });
        draw();
        EXPECT_TRUE(anyIn(100, 50, 300, 400, line));
        const PegPoint shown = at(0, 20000);
        EXPECT_GE(shown.y, 50 + 30);
        EXPECT_LE(shown.y, 449 - 30);
        EXPECT_GE(shown.x, 100 + 15);

        onUi([&] {
            view->gridColour = rgb(255, 0, 0);
            view->highlightColour = rgb(0, 0, 255);
            editor->setWidthLock(4);
        });
        draw();
        // The pixel is asked for after drawing, since the pass itself places the mapping anew.
        const PegPoint centre = at(0, 10000);
        EXPECT_EQ(centre.x, (100 + 399) / 2) << "a lock puts X 0 at the centre";
        EXPECT_TRUE(anyIn(100, 50, 300, 400, 0xFF0000)) << "20 pixels a millimetre show the grid";
        // 1000 / 200 = 5 pixels a millimetre, where the grid lines would run together, so they are
        // left out.
        onUi([&] { view->mapping.setScale(1, 200); });
        draw();
        EXPECT_FALSE(anyIn(100, 50, 300, 400, 0xFF0000)) << "5 pixels a millimetre show none";
    }


    // An entry's bytes as the stick's reader hands them out.
    class CBytesReader : public SDDI::CDeviceCatalogReader {
    public:
        explicit CBytesReader(std::string bytes)
            : mBytes(std::move(bytes))
        {
        }
        // The result is the state of the stream after the object has read itself, so bytes that
        // end too early come back as false and the loader can tell them from a complete file.
        bool read(SERI::ISerializable& object) override
        {
            SERI::CBinaryBufferReader reader(mBytes.data(), static_cast<std::int32_t>(mBytes.size()));
            SERI::CByteStream2Obj stream(&reader);
            object.readFrom(stream);
            return stream.isGood();
        }

    private:
        std::string mBytes;
    };

    // The loader reads through the installed embroidery manager, so one is put in after the
    // fixture is up and taken out before it goes down.
    class ExpLoader : public StitchEditor {
    protected:
        void SetUp() override
        {
            StitchEditor::SetUp();
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
        }
        void TearDown() override
        {
            UEPI::IUepMGR::deleteInstance();
            StitchEditor::TearDown();
        }
        // Loads the bytes as the named entry, then tells what was sent.
        std::vector<std::string> load(const std::string& bytes, const std::string& name = "A.EXP")
        {
            onUi([&] {
                CUICSewUSBStickDeviceImpl::CExpLoader loader(editor);
                auto* node = new PCC::CCatalogEntry(name, nullptr);
                const PCC::CCatalogNodePtr entry(node);
                const MMU::CRcPtr<CBytesReader> reader(new CBytesReader(bytes));
                loader.load(reader.get(), entry);
            });
            return sent();
        }
        // One step is two bytes, first across and then along the feed, repeated for the given
        // count.
        static std::string steps(int count, char dx, char dy)
        {
            std::string out;
            for (int i = 0; i < count; ++i) {
                out += dx;
                out += dy;
            }
            return out;
        }
    };

    // A unit in the file is 0.1 mm and its Y axis points the other way: the bytes 3 and 4 become x
    // 300 and y -400. The start adds a node at (0, 0), so one step gives two nodes.
    TEST_F(ExpLoader, TheStitchesBecomeNodesAndAreApplied)
    {
        EXPECT_EQ(load(steps(1, 3, 4)), (std::vector<std::string> { "load", "reset 2 1" }));
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 0 }, { 300, -400 } }));
        // Steps that never leave the start keep its one node, which the
        // apply leaves alone.
        EXPECT_EQ(load(steps(3, 0, 0)), std::vector<std::string> {});
        EXPECT_EQ(points(), (std::vector<TPoint> { { 0, 0 } }));
    }

    // With the start node 1999 steps make 2000 nodes, which just fits. One step more would push
    // the oldest node out, so the file is turned down as a whole and the editor is left empty
    // instead of holding a pattern without its beginning.
    TEST_F(ExpLoader, MoreNodesThanTheEditorKeepsAreRefused)
    {
        EXPECT_EQ(load(steps(1999, 5, 5)), (std::vector<std::string> { "load", "reset 2 1" }));
        onUi([&] { EXPECT_EQ(editor->getNodeCount(), 2000); });
        EXPECT_EQ(load(steps(2000, 5, 5)), std::vector<std::string> {});
        onUi([&] { EXPECT_EQ(editor->getNodeCount(), 0); });
    }

    // Nothing at all and the lone first byte of a pair are no complete stitch. The earlier drawing
    // is gone even then, so a failed load cannot be mistaken for the drawing that was there
    // before.
    TEST_F(ExpLoader, ACutOrEmptyFileLeavesTheEditorCleared)
    {
        for (const std::string& bytes : { std::string(), std::string("\x80"), std::string("\x03") }) {
            build({ { 0, 0 }, { 0, 1000 } });
            EXPECT_EQ(load(bytes), std::vector<std::string> {});
            onUi([&] { EXPECT_EQ(editor->getNodeCount(), 0); });
        }
        // The long name must not keep the stitches from loading: the two messages, load and reset,
        // are sent as for a short one.
        build({ { 0, 0 }, { 0, 1000 } });
        EXPECT_EQ(load(steps(2, 3, 4), std::string(200, 'x') + ".exp").size(), 2U) << "a long name";
    }

} // namespace
} // namespace UICSew
