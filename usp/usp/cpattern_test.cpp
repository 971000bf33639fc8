/*
 * Checks a pattern from its stored form through geometry, property checks, scaling, repeats and
 * tapering to preparation and release. The base fixture builds patterns from lists of relative
 * steps and reads back the findings that the factory's error recorder collected. A recording
 * notifier stands in for the processor: it notes what the pattern hands over, and the tests
 * compare that list with the links and properties. Two derived fixtures put the pattern under a
 * combination, one for the scale ranges and one for a full preparation. Where a test links by hand
 * it also unlinks or unprepares by hand before the pattern is released.
 */
#include "usp/usp/cpattern.h"

#include "frame/mmu/cpagedpool.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "trace/seri/istreamer.h"
#include "trace/tcsi/ctracearea.h"
#include "usp/usp/caction.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/cpropertyoperation.h"
#include "usp/usp/usptrace.h"
#include "usp/testing/celementtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CTestSegment;
    using test::CTreeElement;

    // One action as a move from the end of the one before: x and y are distances, not positions.
    // The steps {1, 1}, {1, 2} therefore end at 2, 3.
    struct CStep {
        float x;
        float y;
        float ffx = 0.0F;
    };
    using TSegments = std::vector<std::vector<CStep>>;

    class PatternTest : public test::CElementTest {
    protected:
        MMU::CRcPtr<CPattern> pattern(const TSegments& segments = {})
        {
            // The counted pointer takes the new pattern at once. The segments and actions are
            // plain pointers until addChild, and from then on their parent holds them.
            MMU::CRcPtr<CPattern> made(factory.createPattern());
            for (const std::vector<CStep>& steps : segments)
                made->addChild(segment(steps));
            return made;
        }
        CTestSegment* segment(const std::vector<CStep>& steps)
        {
            auto* made = new CTestSegment(&factory);
            for (const CStep& step : steps) {
                CAction* action = factory.createAction();
                action->setX(step.x);
                action->setY(step.y);
                action->setFFX(step.ffx);
                made->addChild(action);
            }
            return made;
        }
        static CAction* action(const AElement& pattern, std::int32_t segment, std::int32_t index)
        {
            // The indexes follow the present order, so after a reversal index 1 of two segments is
            // the one that was first. The segment must exist, since its pointer is used unchecked;
            // a child that is not an action gives null.
            return dynamic_cast<CAction*>(pattern.getChildByNumber(segment)->getChildByNumber(index).get());
        }
        static void give(AElement& element, const PARI::CParameterPtr& parameter)
        {
            element.addPropertyParameter(parameter.get());
        }
        static PARI::CParameterPtr textParameter(PARI::PARAM_ID id, const std::string& text)
        {
            return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(text)));
        }
        static PARI::CParameterPtr floatRange(PARI::PARAM_ID id, float value, float min, float max)
        {
            // The order is value, minimum, maximum. The range tests depend on these limits,
            // because the pattern derives its own limits from them.
            return PARI::CParameterPtr(
                new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
        }
        // No expected limit or value in these tests is -999, so a missing one shows up as a failed
        // comparison and not as a null access.
        static double limit(const PARI::CVariant* value) { return value != nullptr ? value->getDouble() : -999.0; }
        static double effective(const PARI::CParameterPtr& parameter)
        {
            // Asks for the temporary layer but accepts a lower one, so a parameter that was merely
            // constructed answers with its default, while a later setTempFloat wins over it.
            const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
            return value != nullptr && !value->isEmpty() ? value->getDouble() : -999.0;
        }
        // A combination in combination mode holding the pattern.
        MMU::CRcPtr<CTreeElement> inCombination(CPattern* held)
        {
            // The combination holds the pattern as its child, so the caller's pointer to the
            // pattern is not the last count while the combination lives.
            MMU::CRcPtr<CTreeElement> combination(make(1));
            combination->addControlLink(
                PARI::SEW_MODE_IS_COMBINATION, link(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true)));
            combination->addChild(held);
            return combination;
        }
        std::vector<test::CElementErrorRecorder::CReport> reportsOf(char kind, std::int32_t code) const
        {
            // Returns copies in the order of reporting. Tests may therefore index the findings by
            // position, and clearing the recorder afterwards does not touch a list already taken.
            std::vector<test::CElementErrorRecorder::CReport> found;
            for (const auto& report : reports()) {
                if (report.kind == kind && report.code == code)
                    found.push_back(report);
            }
            return found;
        }
        static std::string info(const AElement& element)
        {
            // Expected texts are put together from this, so they stay right whatever the element
            // puts into its info.
            std::string text;
            element.getElementInfo(text);
            return text;
        }

        // The patterns keep a plain pointer to this, and as a fixture member it outlives those
        // that are local to a test body. It gathers over the whole test, so tests with several
        // cases clear the lists they compare.
        test::CRecordingNotifier notifier;
    };

    // --- the element -------------------------------------------------------------

    TEST_F(PatternTest, ANewPatternAndItsPool)
    {
        const MMU::CRcPtr<CPattern> made = pattern();
        std::string title;
        made->getTitle(title);
        EXPECT_EQ(title, "(pattern)");
        EXPECT_EQ(made->getVersion(), 2);
        EXPECT_EQ(made->getObjectId(), 0);
        EXPECT_FALSE(made->isReversed());
        EXPECT_EQ(made->getPatternValue(), 0.0);
        EXPECT_EQ(made->getType(), 2);
        EXPECT_STREQ(made->getClassName(), "Pattern");
        EXPECT_EQ(assertions(), 0u);

        // The pool reports the wrong size but still returns a block. That block is not one of the
        // pool's own, so it goes back through the global operator and not through the pool.
        void* odd = CPattern::getPagedPool().allocate(sizeof(CPattern) + 16);
        EXPECT_EQ(assertions(), 1u) << "a block of another size is a fault";
        ::operator delete(odd);
    }

    // Writes a pattern of two segments to XML and reads it into a fresh one, which must then have
    // the same title, id, version, properties and children.
    TEST_F(PatternTest, ReadsWhatItWrote)
    {
        MMU::CRcPtr<CPattern> written = pattern({ { { 1, 0 }, { 2, 1 } }, { { 3, 0 } } });
        written->setTitle("A");
        written->setObjectId(7);
        give(*written, intParameter(PARI::SEW_PATTERN_TYPE, 3));
        const std::string data = PARI::test::write(PARI::test::EForm::eXml, *written);
        MMU::CRcPtr<CPattern> read = pattern();
        // A new pattern already has version 2. Setting 0 first makes the later 2 proof that the
        // version came from the data.
        read->setVersion(0);
        ASSERT_EQ(PARI::test::read(PARI::test::EForm::eXml, data, *read), SERI::IStreamer::eGood) << data;
        std::string title;
        read->getTitle(title);
        EXPECT_EQ(title, "A");
        EXPECT_EQ(read->getObjectId(), 7);
        EXPECT_EQ(read->getVersion(), 2);
        EXPECT_EQ(valueOf(read->getProperty(PARI::SEW_PATTERN_TYPE)), 3);
        ASSERT_EQ(read->getChildCount(), 2);
        EXPECT_EQ(read->getChildByNumber(1)->getParent(), read.get());
        const AElement* second = read->getChildByNumber(1).get();
        // The pointer to the segment is plain, so the test adds no count of its own. A second
        // count here would mean that reading left a reference behind and the segment would never
        // be released.
        EXPECT_EQ(second->getRefCount(), 1) << "held by the pattern only";
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(PatternTest, OnlyType44IsAnOffsetBalancePatternAndGetsItsDefaults)
    {
        const MMU::CRcPtr<CPattern> plain = pattern();
        EXPECT_FALSE(plain->isOffsetBalancePattern());
        // 43 lies next to the special type and must get neither the answer nor the balance
        // properties.
        give(*plain, intParameter(PARI::SEW_PATTERN_TYPE, 43));
        plain->addDefaultProperties();
        EXPECT_FALSE(plain->isOffsetBalancePattern());
        EXPECT_FALSE(plain->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X));

        const MMU::CRcPtr<CPattern> balance = pattern();
        give(*balance, intParameter(PARI::SEW_PATTERN_TYPE, 44));
        // Balance X is given with 5 and balance Y is left out, so the one call shows both sides:
        // an existing property is not overwritten, and a missing one is made with 0 and its
        // limits.
        give(*balance, intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, 5));
        balance->addDefaultProperties();
        EXPECT_TRUE(balance->isOffsetBalancePattern());
        EXPECT_EQ(valueOf(balance->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X)), 5) << "kept";
        const PARI::CParameterPtr y = balance->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y);
        ASSERT_TRUE(y);
        EXPECT_EQ(valueOf(y), 0);
        EXPECT_EQ(y->getMinValue()->getInt(), -1000000);
        EXPECT_EQ(y->getMaxValue()->getInt(), 1000000);
    }

    TEST_F(PatternTest, ADeepCopyKeepsTheReversedFlagButNotTheSnapshot)
    {
        MMU::CRcPtr<CPattern> source = pattern({ { { 1, 0 }, { 2, 1 } }, { { 3, 0 } } });
        source->setObjectId(9);
        source->setTitle("S");
        give(*source, intParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 4));
        // Takes the snapshot of the count 4. A copy that carried the snapshot along would answer 4
        // at the end of the test and not 1.
        source->linkRepeat();
        source->reverseDirection(0, 0, 0, false, false);
        ASSERT_TRUE(source->isReversed());

        // The timed scope traces at info level, so the level is raised for this one call and reset
        // before the records are searched.
        getTraceArea().setLevel(TCSI::eTraceInfo);
        const RcElementPtr copied = source->makeDeepCopy();
        getTraceArea().resetLevel();
        // A timed scope: its entry line and its exit line.
        const auto timed = [this](const char* tail) {
            return std::any_of(trace.records.begin(), trace.records.end(), [tail](const std::string& record) {
                const std::size_t at = record.find("USP::CPattern::makeDeepCopy()");
                // A failed find gives npos, the largest value. A record without "Time: " therefore
                // fails the first comparison, and one without the method's name fails the second.
                // The tail is looked for behind the name only.
                return record.find("Time: ") < at && at != std::string::npos && record.find(tail, at) != std::string::npos;
            });
        };
        EXPECT_TRUE(timed("..."));
        EXPECT_TRUE(timed(" delayed "));
        auto* copy = dynamic_cast<CPattern*>(copied.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->isReversed());
        EXPECT_FALSE(copy->isPrepared());
        EXPECT_EQ(copy->getObjectId(), 9);
        std::string title;
        copy->getTitle(title);
        EXPECT_EQ(title, "S");
        EXPECT_EQ(valueOf(copy->getProperty(PARI::SEW_PATTERN_REPEAT_COUNT)), 4);
        ASSERT_EQ(copy->getChildCount(), 2);
        // The segments must be objects of their own; shared ones would let a change in the copy
        // reach the source.
        EXPECT_NE(copy->getChildByNumber(0).get(), source->getChildByNumber(0).get());
        double length = 0.0;
        EXPECT_EQ(copy->getRepeatCountSnapshot(length), 1) << "no link and no snapshot in the copy";
    }

    TEST_F(PatternTest, CommittingToTheDefaultsDropsThePatternNumber)
    {
        for (const bool toDefault : { false, true }) {
            const MMU::CRcPtr<CPattern> made = pattern();
            give(*made, intParameter(PARI::SEW_PATTERN_NUMBER, 3));
            give(*made, floatParameter(PARI::SEW_THREAD_TENSION, 2.0F));
            // The change of 0.005 stays below the 0.01 that a backup needs, and no tension
            // strategy is given either, so no backup is expected in either case.
            made->getProperty(PARI::SEW_THREAD_TENSION)->setTempFloat(2.005F);
            made->commitTemporaryValues(toDefault);
            EXPECT_EQ(made->hasProperty(PARI::SEW_PATTERN_NUMBER), !toDefault) << toDefault;
            EXPECT_FALSE(made->hasProperty(PARI::SEW_THREAD_TENSION_BACKUP)) << toDefault;
            const PARI::CParameterPtr tension = made->getProperty(PARI::SEW_THREAD_TENSION);
            // The flag decides where the temporary value lands: in the default layer when
            // committing to the defaults, otherwise in the user layer.
            const std::int32_t layer = toDefault ? PARI::LAYER_DEFAULT : PARI::LAYER_USER;
            EXPECT_FLOAT_EQ(tension->getValue(layer, false)->getFloat(), 2.005F) << toDefault;
        }
    }

    // --- geometry ------------------------------------------------------------------

    TEST_F(PatternTest, WithoutSegmentsTheGeometryIsAnEmptyBoxAtTheOrigin)
    {
        const MMU::CRcPtr<CPattern> made = pattern();
        double x = 5.0;
        EXPECT_TRUE(made->computeExtents(x));
        EXPECT_EQ(x, 5.0) << "the running X is not handed back";
        const CExtent box = made->getBoundingRect();
        EXPECT_EQ(box.width(), 0.0);
        EXPECT_EQ(box.height(), 0.0);
        EXPECT_EQ(box.getLeft(), 0.0F);
        EXPECT_EQ(made->getEndPoint().getX(), made->getStartPoint().getX());
        EXPECT_EQ(made->getEndPoint().getY(), 0.0F);
        // The arguments 3.0 and true are ignored, and without segments there is nothing to move,
        // so the answer is 0.
        EXPECT_EQ(made->copyActionsShifted(3.0, true), 0.0);
    }

    TEST_F(PatternTest, TheSummaryJoinsTheSegmentsAndHoldsTheOrigin)
    {
        // Two segments moving right and up; the second starts where the
        // first ends.
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 }, { 1, 2 } }, { { 0, 1 }, { 1, 3 } } });
        double minX = -7.0, maxX = -7.0;
        // Before the first computeExtents the answer is false and the outputs are left alone,
        // which the -7 put in beforehand shows.
        EXPECT_FALSE(made->getExtremaX(minX, maxX)) << "not computed yet";
        EXPECT_EQ(minX, -7.0);
        double x = 0.0;
        ASSERT_TRUE(made->computeExtents(x));
        EXPECT_TRUE(made->getExtremaX(minX, maxX));
        EXPECT_LE(minX, maxX);
        // Adding up the steps gives X = 1, 2, 2, 3 and Y = 1, 3, 4, 7. With the origin included
        // the box runs from 0 to 3 and from 0 to 7.
        const CExtent box = made->getBoundingRect();
        EXPECT_FLOAT_EQ(box.getLeft(), 0.0F) << "the union starts from the origin";
        EXPECT_FLOAT_EQ(box.getBottom(), 0.0F);
        EXPECT_FLOAT_EQ(box.getRight(), 3.0F);
        EXPECT_FLOAT_EQ(box.getTop(), 7.0F);
        EXPECT_FLOAT_EQ(made->getEndPoint().getX(), 3.0F + made->getStartPoint().getX());
        EXPECT_FLOAT_EQ(made->getEndPoint().getY(), 7.0F);
        double width = 0.0;
        EXPECT_TRUE(made->getExtentX(width));
        EXPECT_DOUBLE_EQ(width, 3.0);
        double a = 0, b = 0, c = 0, d = 0;
        // The first two corners are the lowest and highest X, here 0 and 3.
        made->getExtentCorners(a, b, c, d);
        EXPECT_EQ(a, 0.0);
        EXPECT_EQ(b, 3.0);
    }

    TEST_F(PatternTest, CentringMovesOnlyAPatternThatFitsAndStandsOut)
    {
        struct CCase {
            const char* name;
            std::vector<CStep> steps;
            float firstX;
            float lastX;
        };
        // The default machine range is -4.5 ... 4.5.
        const CCase cases[] = {
            { "inside", { { -2, 0 }, { 4, 1 }, { -2, 1 } }, -2.0F, -2.0F },
            { "wider", { { -5, 0 }, { 10, 1 }, { -5, 1 } }, -5.0F, -5.0F },
            { "standing out right", { { 2, 0 }, { 4, 1 }, { -6, 1 } }, 0.5F, -4.5F },
        };
        for (const CCase& c : cases) {
            // The first pattern runs over -2, 2, 0 and lies within the range. The second runs over
            // -5, 5, 0 and is 10 wide, too wide for a range of 9, so it stays although it stands
            // out. The third runs over 2, 6, 0 and passes the right end by 1.5: its first step
            // shrinks by 1.5 to 0.5 and its last grows by 1.5 to -4.5, so it still ends at 0.
            const MMU::CRcPtr<CPattern> made = pattern({ c.steps });
            made->copyActionsShifted(0.0, false);
            EXPECT_FLOAT_EQ(action(*made, 0, 0)->getX(), c.firstX) << c.name;
            EXPECT_FLOAT_EQ(action(*made, 0, 2)->getX(), c.lastX) << c.name;
        }
    }

    TEST_F(PatternTest, AscenderAndDescender)
    {
        // X runs over 1, 3, -1, so the pattern lies on both sides of its start, and ascender and
        // descender can both be more than 0.
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 0 }, { 2, 1 }, { -4, 1 } } });
        double x = 0.0;
        ASSERT_TRUE(made->computeExtents(x));
        const CExtent box = made->getBoundingRect();
        EXPECT_DOUBLE_EQ(made->getAscender(), box.width());
        EXPECT_EQ(made->getDescender(), 0.0);
        // Without this property the whole width is ascender and the descender is 0. With it the
        // width is divided at the start point: what lies to the right is ascender, what lies to
        // the left is descender.
        give(*made, boolParameter(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, true));
        const double start = made->getStartPoint().getX();
        EXPECT_DOUBLE_EQ(made->getAscender(), box.getRight() - start);
        EXPECT_FLOAT_EQ(static_cast<float>(made->getDescender()), static_cast<float>(start - box.getLeft()));
        // The baseline position replaces the computed descender, whatever the geometry says.
        give(*made, floatParameter(PARI::SEW_BASELINE_POSITION, 1.25F));
        EXPECT_EQ(made->getDescender(), 1.25) << "an explicit baseline wins";
    }

    TEST_F(PatternTest, ReversingTwiceRestoresTheActionsAndTheOrder)
    {
        MMU::CRcPtr<CPattern> made = pattern({ { { 1, 0, 0.5F }, { 2, 1 } }, { { 3, 0 }, { -1, 2, 1 } } });
        // The segments keep their copies; the pattern's own shift would
        // centre it first.
        for (std::int32_t s = 0; s < 2; ++s)
            made->getChildByNumber(s)->copyActionsShifted(0.0, false);
        const AElement* first = made->getChildByNumber(0).get();
        std::vector<std::vector<float>> before;
        // The values are stored segment by segment, two actions each, so entry 2 * s + k belongs
        // to action k of segment s. The second loop below counts i up in the same order.
        for (std::int32_t s = 0; s < 2; ++s)
            for (std::int32_t k = 0; k < 2; ++k)
                before.push_back(
                    { action(*made, s, k)->getX(), action(*made, s, k)->getY(), action(*made, s, k)->getFFX() });

        made->reverseDirection(0, 0, 0, false, false);
        EXPECT_TRUE(made->isReversed());
        EXPECT_TRUE(made->isSegmentOrderReversed());
        EXPECT_EQ(made->getChildByNumber(1).get(), first) << "the segments run the other way";
        // The fabric feed is folded into X, and the first segment now ends
        // where it started.
        EXPECT_FLOAT_EQ(action(*made, 1, 0)->getX(), 1.5F);
        // The first action had X 1 and feed 0.5. Folded together they give X 1.5, and the feed
        // must then be 0 or the motion would be counted twice.
        EXPECT_FLOAT_EQ(action(*made, 1, 0)->getFFX(), 0.0F);
        EXPECT_FLOAT_EQ(action(*made, 1, 1)->getX(), -1.5F);
        EXPECT_FLOAT_EQ(action(*made, 0, 0)->getX(), 6.5F) << "the carry moves on to the next segment";

        made->reverseDirection(0, 0, 0, false, false);
        EXPECT_FALSE(made->isReversed());
        EXPECT_FALSE(made->isSegmentOrderReversed());
        EXPECT_EQ(made->getChildByNumber(0).get(), first);
        std::size_t i = 0;
        for (std::int32_t s = 0; s < 2; ++s)
            for (std::int32_t k = 0; k < 2; ++k, ++i) {
                // Compared exactly and not as near values: the second call goes back to the stored
                // actions and does not undo the arithmetic, so no rounding error may remain.
                EXPECT_EQ(action(*made, s, k)->getX(), before[i][0]) << s << k;
                EXPECT_EQ(action(*made, s, k)->getY(), before[i][1]) << s << k;
                EXPECT_EQ(action(*made, s, k)->getFFX(), before[i][2]) << s << k;
            }
        EXPECT_EQ(assertions(), 0u);
    }

    // A segment that takes a property from a sibling refers to it by position. Reversing the order
    // moves both, so the reference has to be rewritten to keep naming the same segment.
    TEST_F(PatternTest, AReferenceToASegmentFollowsItWhenTheOrderIsReversed)
    {
        const MMU::CRcPtr<CPattern> made
            = pattern({ { { 1, 1 }, { 1, 1 } }, { { 1, 1 }, { 1, 1 } }, { { 1, 1 }, { 1, 1 } } });
        const MMU::CRcPtr<CTreeElement> combination(make(1));
        combination->addChild(made.get());
        const RcElementPtr owner = made->getChildByNumber(0);
        const RcElementPtr user = made->getChildByNumber(2);
        give(*owner, intParameter(PARI::SEW_MAX_SPEED, 640));
        MMU::CRcPtr<CPropertyOperation> reference(new CPropertyOperation);
        reference->setParameterId(PARI::SEW_MAX_SPEED);
        CElementPointer at(combination.get(), false);
        // Pattern 0, segment 0 of the combination. After one reversal the owner sits at index 2
        // and the user at index 0, so an unchanged reference would lead the user to itself.
        at.setIndexes(0, 0, -1);
        reference->setElementPointer(at);
        ASSERT_TRUE(user->setRefProperty(PARI::SEW_MAX_SPEED, RcOperandPtr(reference.get())));

        // Of three segments the first goes to index 2 and comes back to 0 with the second call.
        // The reference is checked after both moves.
        for (const std::int32_t ownerAt : { 2, 0 }) {
            made->reverseSegmentOrder();
            ASSERT_EQ(made->getChildByNumber(ownerAt).get(), owner.get());
            const RcOperandPtr held = user->getRefProperty(PARI::SEW_MAX_SPEED);
            ASSERT_TRUE(held);
            EXPECT_EQ(held->getElement().get(), owner.get()) << "owner at " << ownerAt;
            // Follows the reference to the value, which proves that it can still be resolved and
            // does not merely hold the right pointer.
            EXPECT_EQ(valueOf(user->getPropertyOrReference(PARI::SEW_MAX_SPEED)), 640);
        }
        EXPECT_FALSE(made->isSegmentOrderReversed()) << "toggled twice";
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(PatternTest, AReversedPatternMayHaveManySegments)
    {
        // Sixty segments need a table of 61 first-action entries, one per segment and one more.
        const MMU::CRcPtr<CPattern> made = pattern(TSegments(60, { { 1, 1 }, { 1, 1 } }));
        made->reverseDirection(0, 0, 0, false, false);
        EXPECT_TRUE(made->isReversed());
        EXPECT_EQ(made->getChildCount(), 60);
    }

    // --- property checks --------------------------------------------------------

    TEST_F(PatternTest, APatternWithoutSegmentsFailsItsCheck)
    {
        const MMU::CRcPtr<CPattern> made = pattern();
        made->setTitle("Empty");
        // Tapering is switched on so that its check would have something to report. The single
        // error 10 shows that the missing segments end the checks before that point.
        give(*made, boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
        EXPECT_FALSE(made->checkValues());
        ASSERT_EQ(reports().size(), 1u) << "no further check runs";
        EXPECT_EQ(reports()[0].kind, 'E');
        EXPECT_EQ(reports()[0].code, 10);
        EXPECT_EQ(reports()[0].text, "Empty");
    }

    // Gives tapering one segment fewer than it wants, and manual mode as well. The check must
    // still pass, warn about the segment count and add defaults to the pattern, the first segment
    // and the main segment.
    TEST_F(PatternTest, TaperingWithTwoSegmentsWarnsAndAddsTheDefaultsItCan)
    {
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } }, { { 1, 1 } } });
        give(*made, boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
        give(*made, boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true));
        EXPECT_TRUE(made->checkValues());
        const std::string where = info(*made);
        // Code 19 is the finding about the segment count. It names the property that asked for
        // three segments and carries the pattern's info after the text.
        const auto segmentCount = reportsOf('W', 19);
        ASSERT_EQ(segmentCount.size(), 1u);
        EXPECT_EQ(segmentCount[0].id, PARI::SEW_TAPERING_IS_ACTIVE);
        EXPECT_EQ(segmentCount[0].text, "\r\n >>> Tapering needs 3 Segments: Intro, main, finish  <<< \r\n" + where);
        for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, PARI::SEW_PATTERN_TAPERING_ANGLE,
                 PARI::SEW_PATTERN_TAPERING_LENGTH })
            EXPECT_TRUE(made->hasProperty(id)) << id;
        EXPECT_EQ(effective(made->getProperty(PARI::SEW_PATTERN_TAPERING_ANGLE)), 45.0);
        EXPECT_EQ(reportsOf('W', 4).size(), 4u) << "three pattern defaults and the main segment's amount";
        const AElement* intro = made->getChildByNumber(0).get();
        const AElement* main = made->getChildByNumber(1).get();
        // The first segment had no length and gets 9. The second, taken as the main one, gets a
        // segment change and an amount of 10.
        EXPECT_EQ(effective(intro->getProperty(PARI::SEW_SEGMENT_LENGTH)), 9.0);
        EXPECT_TRUE(main->hasProperty(PARI::SEW_SEGMENT_CHANGE));
        EXPECT_EQ(effective(main->getProperty(PARI::SEW_MM_COUNTER_AMOUNT)), 10.0);
        const auto readOnly = reportsOf('W', 3);
        ASSERT_EQ(readOnly.size(), 2u);
        EXPECT_EQ(readOnly[0].text,
            "\r\n >>> Tapering needs " + std::string(PARI::getParameterName(PARI::SEW_SEGMENT_LENGTH))
                + " on the first segment  <<< \r\n" + where);
        // Manual mode is active too, but with tapering on its check is left out, so no code 5
        // finding may carry its id.
        for (const auto& report : reportsOf('W', 5))
            EXPECT_NE(report.id, PARI::SEW_MANUAL_IS_ACTIVE) << "no manual-mode check with tapering";
    }

    TEST_F(PatternTest, TaperingPropertiesWithoutTaperingAreRemoved)
    {
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } } });
        // The length 40 is given without the property that switches tapering on. The pattern drops
        // it with a warning and the check still succeeds.
        give(*made, floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, 40.0F));
        EXPECT_TRUE(made->checkValues());
        EXPECT_FALSE(made->hasProperty(PARI::SEW_PATTERN_TAPERING_LENGTH));
        const auto ignored = reportsOf('W', 12);
        ASSERT_EQ(ignored.size(), 1u);
        EXPECT_EQ(ignored[0].id, PARI::SEW_PATTERN_TAPERING_LENGTH);
        EXPECT_EQ(ignored[0].text,
            "\r\nThis property needs property <" + std::string(PARI::getParameterName(PARI::SEW_TAPERING_IS_ACTIVE))
                + "> as well. Therefore the invalid property is ignored.\r\n" + info(*made));
    }

    TEST_F(PatternTest, ManualModeNeedsASegmentChangeInEverySegment)
    {
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } }, { { 1, 1 } } });
        made->getChildByNumber(0)->setTitle("intro");
        made->getChildByNumber(1)->setTitle("main");
        // The first segment has the change and the second has none, so just the second may be
        // named. The titles are set because the finding quotes them.
        give(*made->getChildByNumber(0), boolParameter(PARI::SEW_SEGMENT_CHANGE, true));
        give(*made, boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true));
        give(*made, floatParameter(PARI::SEW_PATTERN_INITIAL_WIDTH, 3.0F));
        EXPECT_TRUE(made->checkValues());
        const auto found = reportsOf('W', 5);
        ASSERT_EQ(found.size(), 2u);
        // rfind with start 0 can match at the beginning only, so this asks whether the text starts
        // with the pattern's info.
        EXPECT_EQ(found[0].text.rfind(info(*made), 0), 0u) << "no length-control mode in the combination";
        EXPECT_EQ(found[1].text,
            "\r\n --> Manual Mode needs " + std::string(PARI::getParameterName(PARI::SEW_SEGMENT_CHANGE))
                + " in segment main \r\n" + info(*made) + " || main");
    }

    TEST_F(PatternTest, AMillimetreCounterNeedsASegmentChangeBesideEachAmountOutsideType44)
    {
        const std::string amountWithoutChange = "\r\n -->  "
            + std::string(PARI::getParameterName(PARI::SEW_MM_COUNTER_AMOUNT)) + " without "
            + PARI::getParameterName(PARI::SEW_SEGMENT_CHANGE) + " found.\r\nThe "
            + PARI::getParameterName(PARI::SEW_SEGMENT_CHANGE) + " is needed to program the measured mm amount into "
            + PARI::getParameterName(PARI::SEW_MM_COUNTER_AMOUNT) + "\r\n";
        // Four combinations of pattern type and length-control mode with the texts each must
        // report, in order. Without a type and with type 44 the check says nothing, although the
        // second segment lacks its change there as well.
        const struct {
            std::int32_t type; // -1: no pattern type
            bool lengthControl;
            std::vector<std::string> texts; // before the info text
        } cases[] = {
            { -1, false, {} },
            { 44, false, {} },
            { 3, true, { amountWithoutChange } },
            { 3, false,
                { "  This property needs " + std::string(PARI::getParameterName(PARI::SEW_LENGTH_CONTROL_MODE))
                        + " in the Combination as well",
                    amountWithoutChange } },
        };
        for (const auto& c : cases) {
            // The recorder belongs to the fixture's factory and would otherwise still hold the
            // findings of the case before.
            factory.errors.reports.clear();
            const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 }, { 1, 1 } }, { { 1, 1 }, { 1, 1 } } });
            give(*made, boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
            if (c.type >= 0)
                give(*made, intParameter(PARI::SEW_PATTERN_TYPE, c.type));
            if (c.lengthControl)
                give(*made, intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 6));
            // Only the second segment lacks the change.
            give(*made->getChildByNumber(0), floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 10.0F));
            // Being there is what counts: the value false satisfies the check just as true would.
            give(*made->getChildByNumber(0), boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
            give(*made->getChildByNumber(1), floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 10.0F));
            EXPECT_TRUE(made->checkValues());
            const auto found = reportsOf('W', 5);
            ASSERT_EQ(found.size(), c.texts.size()) << c.type;
            const std::string where = info(*made);
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].id, PARI::SEW_MM_COUNTER_IS_ACTIVE);
                // The info text stands in front of the complaint about the missing mode and behind
                // the one about the amount. With the mode given the first complaint is gone, so
                // the amount's text moves to index 0 with its info still behind it.
                EXPECT_EQ(found[i].text, i == 0 && !c.lengthControl ? where + c.texts[i] : c.texts[i] + where) << i;
            }
        }
    }

    TEST_F(PatternTest, ACuttingSpaceSymmetryNeedsItsWidth)
    {
        for (const bool width : { false, true }) {
            factory.errors.reports.clear();
            const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 }, { 1, 1 } } });
            give(*made, boolParameter(PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT, true));
            if (width)
                give(*made, floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 1.5F));
            // The missing width is a warning and does not fail the check; the two rounds differ in
            // the number of findings only.
            EXPECT_TRUE(made->checkValues());
            const auto found = reportsOf('W', 5);
            ASSERT_EQ(found.size(), width ? 0u : 1u);
            if (!width) {
                EXPECT_EQ(found[0].id, PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT);
                EXPECT_EQ(found[0].text,
                    info(*made) + "\r\nThis property needs "
                        + PARI::getParameterName(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH) + " in the Pattern as well");
            }
        }
    }

    TEST_F(PatternTest, DirectionalSewingNeedsAnOrientationAngle)
    {
        for (const bool angle : { false, true }) {
            factory.errors.reports.clear();
            const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } } });
            give(*made, intParameter(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, 1));
            if (angle)
                give(*made, floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90.0F));
            // Without the angle the answer is false and not merely a warning, so the result has to
            // equal the flag of the round.
            EXPECT_EQ(made->checkValues(), angle) << "the only property group that fails the check";
            EXPECT_EQ(reportsOf('W', 5).size(), angle ? 0u : 1u);
        }
    }

    TEST_F(PatternTest, LengthMeasurementNeedsItsSegmentProperties)
    {
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } }, { { 1, 1 } } });
        give(*made, boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
        // The second segment has a change but no measured length, and no segment has a length at
        // all. That gives two separate findings, checked below at indexes 2 and 3 in the order
        // they are reported.
        give(*made->getChildByNumber(1), boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
        EXPECT_TRUE(made->checkValues());
        const auto found = reportsOf('W', 5);
        // No mode, no initial width, no measured length; a segment change
        // without the length beside it.
        ASSERT_EQ(found.size(), 4u);
        for (const auto& report : found)
            EXPECT_EQ(report.id, PARI::SEW_LMS_IS_ACTIVE);
        const std::string length = PARI::getParameterName(PARI::SEW_LMS_CURRENT_LENGTH);
        const std::string change = PARI::getParameterName(PARI::SEW_SEGMENT_CHANGE);
        EXPECT_EQ(found[2].text,
            "\r\nThis property needs at least one " + length
                + " in one Segment as well. Otherwise the length measure system can't work.\r\n" + info(*made));
        EXPECT_EQ(found[3].text,
            "\r\n --> property " + change + " found but property " + length
                + " missing. It must be in the same segment to hold the recorded length.\r\n" + info(*made));
    }

    // A skip on the last action of the first segment must appear on the last action of the finish
    // segment too, and a second check must find nothing left to do.
    TEST_F(PatternTest, AStitchCounterCopiesTheSkipToAShortFinishSegment)
    {
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 }, { 1, 1 } }, { { 1, 1 }, { 1, 1 } } });
        give(*made, boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
        give(*made, intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 2));
        // Action 1 is the last of two. The finish segment also has two actions, and its own action
        // 1 receives the copy.
        give(*made->getChildByNumber(0)->getChildByNumber(1),
            boolParameter(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC, true));
        EXPECT_TRUE(made->checkValues());
        const RcElementPtr last = made->getChildByNumber(1)->getChildByNumber(1);
        EXPECT_EQ(effective(last->getProperty(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC)), 1.0);
        const auto found = reportsOf('W', 5);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].id, PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC);
        // Cleared so that the second run is judged alone. A check that added or reported the copy
        // again would show up here.
        factory.errors.reports.clear();
        EXPECT_TRUE(made->checkValues());
        EXPECT_TRUE(reportsOf('W', 5).empty()) << "the copy is there now";
    }

    TEST_F(PatternTest, PresserFootAlternativesAreNormalised)
    {
        struct CCase {
            const char* alternatives;
            const char* recommendation;
            const char* result;
        };
        const CCase cases[] = {
            { "12,3A,XY,1", "1", "3A,12,XY" },
            // The entry with the blank is not the recommended one.
            { "12, 1", "1", "1,12" },
            { "b,20,2", "x", "2,20,B" },
        };
        for (const CCase& c : cases) {
            // In the first case the recommended 1 leaves the list, and 3A comes before 12 because
            // the leading numbers are compared and not the text; XY has no number and goes last.
            // In the second case the blank keeps the entry from matching the recommendation, yet
            // the result is written without it. In the third b comes out as a capital.
            const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } } });
            give(*made, textParameter(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, c.alternatives));
            give(*made, textParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, c.recommendation));
            made->checkValues();
            // The tidied list is written to the default layer, so it is read from there without
            // falling back.
            const PARI::CVariant* value
                = made->getProperty(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES)->getValue(PARI::LAYER_DEFAULT, false);
            EXPECT_EQ(value->getString(), c.result) << c.alternatives;
        }
    }

    TEST_F(PatternTest, SidewayMotionNeedsAnActionWithFabricFeed)
    {
        // With a feed of 0 no action moves the fabric sideways, and the check removes the
        // property. With 0.5 it stays and hasSidewayMotion answers true. The check itself succeeds
        // both times.
        for (const float ffx : { 0.0F, 0.5F }) {
            const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1, ffx } } });
            give(*made, boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true));
            EXPECT_TRUE(made->checkValues());
            EXPECT_EQ(made->hasProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION), ffx != 0.0F) << ffx;
            EXPECT_EQ(made->hasSidewayMotion(), ffx != 0.0F) << ffx;
        }
    }

    TEST_F(PatternTest, AnUnpreparedPatternIsNotProcessed)
    {
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } } });
        // The pattern was never prepared, so the check answers false with the single finding 34.
        EXPECT_FALSE(made->checkProcessed());
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 34);
        EXPECT_EQ(reports()[0].text, " ElementName = Pattern,  " + info(*made));
    }

    // --- scaling and offset ---------------------------------------------------

    TEST_F(PatternTest, OffsetFraction)
    {
        // The first pattern is 4 wide, leaving 5 of 9 free, and its left edge lies 2.5 from the
        // left end, which is the middle: 0. The second leaves 4 free and touches the left end: -1.
        // The third leaves nothing free and the fourth has no width; both answer 0.
        EXPECT_DOUBLE_EQ(CPattern::getOffsetFraction(9.0, 2.0, -2.0), 0.0) << "centred";
        EXPECT_DOUBLE_EQ(CPattern::getOffsetFraction(9.0, 0.5, -4.5), -1.0) << "at the left end";
        EXPECT_DOUBLE_EQ(CPattern::getOffsetFraction(9.0, 4.5, -4.5), 0.0) << "as wide as the range";
        EXPECT_DOUBLE_EQ(CPattern::getOffsetFraction(9.0, 1.0, 1.0), 0.0) << "no width";
    }

    // A pattern in combination mode with a machine range of 9 and a
    // sewable range of 6, its scale as a state output and the machine's as
    // a control link.
    class PatternScaleTest : public PatternTest {
    protected:
        void SetUp() override
        {
            PatternTest::SetUp();
            // The steps 0, width and -width go out and back, so the pattern is exactly width wide
            // and ends where it began.
            made = pattern({ { { 0, 0 }, { width, 1 }, { -width, 1 } } });
            combination = inCombination(made.get());
            combination->addControlLink(
                PARI::SEW_MACHINE_RANGE_X, link(floatRange(PARI::SEW_MACHINE_RANGE_X, 0.0F, -4.5F, 4.5F)));
            combination->addStateOutput(
                PARI::SEW_RANGE_SEWABLE, link(floatRange(PARI::SEW_RANGE_SEWABLE, 0.0F, -3.0F, 3.0F)));
            made->setParameterNotifier(&notifier);
            double x = 0.0;
            // The scale ranges are worked out from the summary, so it has to be there before a
            // test asks for them.
            made->computeExtents(x);
        }
        void TearDown() override
        {
            // The pattern goes before the combination above it, and both go before the base
            // fixture is taken down.
            made.reset();
            combination.reset();
            PatternTest::TearDown();
        }
        void scale(float min, float max)
        {
            // The limits of the pattern's own scale. Its value is 1, and equal limits make the
            // scale a fixed one.
            made->addStateOutput(
                PARI::SEW_PATTERN_SCALE_X, link(floatRange(PARI::SEW_PATTERN_SCALE_X, 1.0F, min, max)));
        }
        // The link exists only after linkMachineTransform. The tests use the result without asking
        // for null, so they must call that first.
        PARI::CParameterPtr machine() const { return made->getControlLinkParameter(PARI::SEW_SCALE_X); }

        float width = 3.0F;
        MMU::CRcPtr<CPattern> made;
        MMU::CRcPtr<CTreeElement> combination;
    };

    TEST_F(PatternScaleTest, AFixedScaleTakesTheSewableWidthAsItsLowerLimit)
    {
        scale(1.0F, 1.0F);
        made->linkMachineTransform();
        ASSERT_TRUE(made->computeScaleRangeX());
        // The machine is 9 wide and the pattern 3, so the factor is 3. The pattern's own scale of
        // 1 would be 1/3 for the machine, but the sewable 6 of 9 gives 0.667, which is larger and
        // becomes the lower limit.
        EXPECT_DOUBLE_EQ(made->getScaleFactorX(), 3.0) << "machine width over pattern width";
        // 6 / 9 both ways, the upper limit widened by 0.001.
        EXPECT_NEAR(limit(machine()->getMinValue()), 6.0 / 9.0, 1e-5);
        EXPECT_NEAR(limit(machine()->getMaxValue()), 6.0 / 9.0 + 0.001, 1e-5);
        EXPECT_EQ(notifier.ranges, std::vector<PARI::PARAM_ID> { PARI::SEW_SCALE_X });
    }

    TEST_F(PatternScaleTest, ARestrictionBelowTheUpperLimitLowersIt)
    {
        // The own upper limit 2 over the factor 3 is 0.667 for the machine, the same as the
        // sewable 6 of 9.
        scale(0.5F, 2.0F);
        made->linkMachineTransform();
        for (const float restriction : { 3.0F, 9.0F }) {
            made->addStateOutput(PARI::SEW_SCALE_X_RESTRICTION,
                link(floatRange(PARI::SEW_SCALE_X_RESTRICTION, 0.0F, 0.0F, restriction)));
            ASSERT_TRUE(made->computeScaleRangeX());
            // A restriction of 3 is less than the sewable 6 and lowers the limit to 3 / 9 = 0.333.
            // A restriction of 9 lies above it and changes nothing, so the limit stays at 6 / 9.
            const double upper = restriction < 6.0F ? restriction / 9.0 : 6.0 / 9.0;
            EXPECT_NEAR(limit(machine()->getMaxValue()), upper + 0.001, 1e-5) << restriction;
        }
    }

    TEST_F(PatternScaleTest, AWidthOfZeroGivesTheFactorOne)
    {
        made->dropPropertySet();
        width = 0.0F;
        // Both actions stay at X 0. Machine width over pattern width would divide by zero, so the
        // factor has to fall back to 1.
        made = pattern({ { { 0, 0 }, { 0, 1 } } });
        combination = inCombination(made.get());
        combination->addControlLink(
            PARI::SEW_MACHINE_RANGE_X, link(floatRange(PARI::SEW_MACHINE_RANGE_X, 0.0F, -4.5F, 4.5F)));
        combination->addStateOutput(
            PARI::SEW_RANGE_SEWABLE, link(floatRange(PARI::SEW_RANGE_SEWABLE, 0.0F, -3.0F, 3.0F)));
        double x = 0.0;
        made->computeExtents(x);
        made->linkMachineTransform();
        ASSERT_TRUE(made->computeScaleRangeX());
        EXPECT_EQ(made->getScaleFactorX(), 1.0);
        give(*made, floatParameter(PARI::SEW_PATTERN_EXTREMA_X, 4.5F));
        ASSERT_TRUE(made->computeScaleRangeX());
        // The extrema property replaces the width in the quotient: 9 / 4.5 = 2. When it is set to
        // 0 further down there is again nothing to divide by, and the factor returns to 1.
        EXPECT_EQ(made->getScaleFactorX(), 2.0) << "the extrema stand for the width";
        give(*made, floatParameter(PARI::SEW_PATTERN_EXTREMA_X, 0.0F));
        ASSERT_TRUE(made->computeScaleRangeX());
        EXPECT_EQ(made->getScaleFactorX(), 1.0);
    }

    TEST_F(PatternScaleTest, TheYRangeFollowsTheMeasureAndTheHeightOrTheExtrema)
    {
        // Height 2, own scale Y in [0.5, 4], measure [0.5, 2], feed range up
        // to 6; the extrema case stands 5 for a largest step of 1.
        const struct {
            float extremaY; // 0: none
            double factor;
            double hi;
        } cases[] = { { 0.0F, 4.0, 1.0 }, { 5.0F, 1.2, 0.667 } };
        for (const auto& c : cases) {
            factory.errors.reports.clear();
            // Each case needs a pattern and a combination of its own, because the links and the
            // extrema property of the case before would still be in force.
            made = pattern({ { { 0, 0 }, { width, 1 }, { -width, 1 } } });
            combination = inCombination(made.get());
            combination->addControlLink(
                PARI::SEW_SCALE_MEASURE_Y, link(floatRange(PARI::SEW_SCALE_MEASURE_Y, 1.0F, 0.5F, 2.0F)));
            combination->addControlLink(
                PARI::SEW_MACHINE_RANGE_Y, link(floatRange(PARI::SEW_MACHINE_RANGE_Y, 0.0F, 0.0F, 6.0F)));
            made->setParameterNotifier(&notifier);
            // The notifier is shared by both cases, and the counts below are expected for one case
            // alone.
            notifier.ranges.clear();
            notifier.stateValues.clear();
            give(*made, floatRange(PARI::SEW_PATTERN_SCALE_Y, 1.0F, 0.5F, 4.0F));
            if (c.extremaY > 0.0F)
                give(*made, floatParameter(PARI::SEW_PATTERN_EXTREMA_Y, c.extremaY));
            double x = 0.0;
            made->computeExtents(x);
            made->linkScaleOutputs();
            made->linkMachineTransform();
            ASSERT_TRUE(made->computeScaleRangeY());
            // Without extrema the factor equals the pattern's own upper limit, 4. With an extremum
            // of 5 it is the feed range over that, 6 / 5 = 1.2.
            EXPECT_NEAR(made->getScaleFactorY(), c.factor, 1e-9) << c.extremaY;
            const PARI::CParameterPtr machineY = made->getControlLinkParameter(PARI::SEW_SCALE_Y);
            // The measure's lower bound over its upper one is the least scale.
            EXPECT_NEAR(limit(machineY->getMinValue()), 0.25, 1e-5) << c.extremaY;
            EXPECT_NEAR(limit(machineY->getMaxValue()), c.hi + 0.001, 1e-4) << c.extremaY;
            EXPECT_EQ(notifier.ranges, std::vector<PARI::PARAM_ID> { PARI::SEW_SCALE_Y });

            // The machine's scale, changed, reaches the pattern's own in its
            // terms, and its state output goes to the processor.
            machineY->setTempFloat(0.5F);
            // Setting the value does not tell the pattern by itself; it hears of the change
            // through its link.
            made->getControlLink(PARI::SEW_SCALE_Y)->notify();
            // The machine's scale times the factor is the pattern's scale: 0.5 * 4 = 2 in the
            // first case and 0.5 * 1.2 = 0.6 in the second.
            const double v = 0.5 * c.factor;
            EXPECT_NEAR(effective(made->getProperty(PARI::SEW_PATTERN_SCALE_Y)), v, 1e-4) << c.extremaY;
            ASSERT_EQ(notifier.stateValues.size(), 1u);
            EXPECT_EQ(notifier.stateValues[0].id, PARI::SEW_PATTERN_SCALE_Y);
            EXPECT_NEAR(notifier.stateValues[0].value, v, 1e-4);
        }
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(PatternScaleTest, MirroringNegatesTheOffset)
    {
        give(*made, floatParameter(PARI::SEW_PATTERN_OFFSET_X, 0.25F));
        made->linkMachineTransform();
        // The offset 0.25 must turn into -0.25 in two places, the pattern's own property and the
        // machine's link. Were just one of them changed, the two would contradict each other. The
        // property takes the new value in its temporary layer.
        made->mirrorHorizontally();
        const PARI::CParameterPtr own = made->getProperty(PARI::SEW_PATTERN_OFFSET_X);
        EXPECT_TRUE(own->hasLayerValue(PARI::LAYER_TEMP));
        EXPECT_EQ(effective(own), -0.25);
        EXPECT_EQ(effective(made->getControlLinkParameter(PARI::SEW_OFFSET_X)), -0.25);
    }

    // --- repeat, tapering and counters -------------------------------------------

    TEST_F(PatternTest, AChangedRepeatCountKeepsTheRepeatsAlreadySewn)
    {
        struct CCase {
            std::int32_t snapshot;
            std::int32_t remainder;
            std::int32_t count;
            double expected;
        };
        // The new remainder is count + remainder - snapshot, raised to 1 when negative and then
        // held to the new count. 5, 4, 0 gives -1, then 1, then 0, because no repeats are wanted
        // any more. 5, 1, 3 also gives -1 and ends at 1. 3, 3, 5 has sewn nothing yet and gets all
        // 5.
        const CCase cases[] = {
            { 5, 4, 3, 2.0 }, // 3 + 4 - 5
            { 5, 4, 0, 0.0 }, { 5, 1, 3, 1.0 }, // negative: at least one more
            { 3, 3, 5, 5.0 }, // at most the new count
        };
        for (const CCase& c : cases) {
            const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } } });
            made->setParameterNotifier(&notifier);
            notifier.stateValues.clear();
            give(*made, intParameter(PARI::SEW_PATTERN_REPEAT_COUNT, c.snapshot, 0, 10));
            give(*made, intParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER, c.remainder, 0, 10));
            // Takes the snapshot, so it has to run before the count is changed. Afterwards the old
            // count could not be told from the new one.
            made->linkRepeat();
            ASSERT_TRUE(made->hasRepeatCondition());
            made->getControlLinkParameter(PARI::SEW_PATTERN_REPEAT_COUNT)->setTempInt(c.count);
            // Runs the pattern's reaction to the changed count. Exactly one state value may reach
            // the notifier, the remainder, and its id is announced as well.
            made->getControlLink(PARI::SEW_PATTERN_REPEAT_COUNT)->notify();
            ASSERT_EQ(notifier.stateValues.size(), 1u) << c.count;
            EXPECT_EQ(notifier.stateValues[0].id, PARI::SEW_PATTERN_REPEAT_REMAINDER);
            EXPECT_EQ(notifier.stateValues[0].value, c.expected) << c.snapshot << " " << c.remainder << " " << c.count;
            EXPECT_EQ(notifier.announced.back(), PARI::SEW_PATTERN_REPEAT_REMAINDER);
            made->unlinkRepeat();
            EXPECT_FALSE(made->hasRepeatCondition());
        }
    }

    TEST_F(PatternTest, CombinationModeRepeatsAPatternOnce)
    {
        MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } } });
        const MMU::CRcPtr<CTreeElement> combination = inCombination(made.get());
        // The combination repeats its patterns itself, so the 4 given here must not take effect.
        give(*made, intParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 4, 0, 10));
        made->linkRepeat();
        const PARI::CParameterPtr count = made->getProperty(PARI::SEW_PATTERN_REPEAT_COUNT);
        EXPECT_EQ(effective(count), 1.0);
        // The 1 is also in the user layer, so it is not just a temporary value laid over the 4.
        EXPECT_EQ(count->getValue(PARI::LAYER_USER, false)->getInt(), 1);
        EXPECT_EQ(effective(made->getStateOutputParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER)), 1.0)
            << "a remainder of its own, made from the count";
        double length = 0.0;
        EXPECT_EQ(made->getRepeatCountSnapshot(length), 1);
        made->unlinkRepeat();
        made.reset();
    }

    TEST_F(PatternTest, FitToWholeUnits)
    {
        struct CCase {
            double length;
            double unit;
            bool roundUp;
            bool answer;
            double fitted;
            double remainder;
        };
        // 10.5 holds three units of 3 and leaves 1.5, just half a unit, so it goes up to 12 with a
        // remainder of 10.5 - 12 = -1.5. 10.4 leaves 1.4, less than half, and goes down to 9 with
        // 1.4 left.
        const CCase cases[] = {
            { 9.0, 3.0, true, true, 12.0, -3.0 }, // a whole unit more even for an exact multiple
            { 9.0, 3.0, false, false, 9.0, 0.0 },
            { 10.5, 3.0, false, true, 12.0, -1.5 }, // half a unit left over
            { 10.4, 3.0, false, false, 9.0, 1.4 },
        };
        for (const CCase& c : cases) {
            double length = c.length;
            // 99 cannot be a real remainder here, so it shows whether the method wrote to the
            // output.
            double remainder = 99.0;
            EXPECT_EQ(CPattern::fitToWholeUnits(length, c.unit, remainder, c.roundUp), c.answer) << c.length;
            EXPECT_NEAR(length, c.fitted, 1e-9) << c.length;
            EXPECT_NEAR(remainder, c.remainder, 1e-9) << c.length;
        }
        // 0.004 is above zero but rounds to 0.00 at two decimals and counts as no unit. Both
        // outputs must then stay as they were, even with rounding up asked for.
        for (const double unit : { 0.0, 0.004 }) {
            double length = 9.0;
            double remainder = 99.0;
            EXPECT_FALSE(CPattern::fitToWholeUnits(length, unit, remainder, true)) << unit;
            EXPECT_EQ(length, 9.0);
            EXPECT_EQ(remainder, 99.0);
        }
    }

    TEST_F(PatternTest, TheRecordingStateFollowsTheLengthControlMode)
    {
        struct CCase {
            std::int32_t mode;
            std::vector<double> published;
        };
        // Mode 4 publishes nothing, 1 and 3 publish the recording as finished, 2 and 5 as not
        // finished. The state output itself is expected for all five.
        const CCase cases[] = { { 4, {} }, { 1, { 1.0 } }, { 2, { 0.0 } }, { 5, { 0.0 } }, { 3, { 1.0 } } };
        for (const CCase& c : cases) {
            MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } } });
            const MMU::CRcPtr<CTreeElement> combination(make(1));
            combination->addChild(made.get());
            const PARI::CParameterPtr mode = intParameter(PARI::SEW_LENGTH_CONTROL_MODE, c.mode);
            // The mode is linked on the combination and not on the pattern, so the pattern has to
            // look for it above itself.
            combination->addControlLink(PARI::SEW_LENGTH_CONTROL_MODE, link(mode));
            made->setParameterNotifier(&notifier);
            notifier.stateValues.clear();
            made->linkLengthMeasurement();
            ASSERT_TRUE(made->getStateOutput(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED)) << c.mode;
            std::vector<double> published;
            for (const auto& value : notifier.stateValues) {
                EXPECT_EQ(value.id, PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
                published.push_back(value.value);
            }
            EXPECT_EQ(published, c.published) << c.mode;
            // The links were made without a preparation, so the flag is set by hand before the
            // release takes them back.
            made->setPrepared(true);
            made->unprepareNow();
            made.reset();
        }
    }

    TEST_F(PatternTest, CounterProgrammingCountsTheSegmentsThatRecord)
    {
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } }, { { 1, 1 } }, { { 1, 1 } } });
        // The first segment has a change and a millimetre amount and counts. The second has an
        // amount but no change and does not. The third has a change with a stitch amount and
        // counts, which makes 2. The value false of the change does not matter.
        give(*made->getChildByNumber(0), boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
        give(*made->getChildByNumber(0), floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 3.0F));
        give(*made->getChildByNumber(1), floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 3.0F));
        give(*made->getChildByNumber(2), boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
        give(*made->getChildByNumber(2), intParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 3));
        made->linkCounterProgramming();
        // Without an active counter the call must leave no link behind, even though two segments
        // could record.
        EXPECT_FALSE(made->getControlLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES)) << "no counter";
        give(*made, boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
        made->linkCounterProgramming();
        EXPECT_EQ(made->countCounterSegments(), 2);
        const PARI::CParameterPtr sequences
            = made->getControlLinkParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
        ASSERT_TRUE(sequences);
        EXPECT_EQ(effective(sequences), 2.0);
        // Stands for a run that has used up its sequences. resetCounters puts the counted 2 back.
        sequences->setTempInt(0);
        EXPECT_TRUE(made->resetCounters(0));
        EXPECT_EQ(effective(sequences), 2.0) << "a reset starts the sequences again";
        made->unlinkCounterProgramming();
        EXPECT_FALSE(made->getControlLink(PARI::SEW_MM_COUNTER_IS_ACTIVE));
        EXPECT_FALSE(made->getControlLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES));
    }

    // Follows a tapering pattern of intro, main segment and finish through linking, a changed
    // angle, a new length calculation, a moved centre line and switching off.
    TEST_F(PatternTest, TaperingHandsTheAngleOnAndSplitsTheLength)
    {
        struct CCase {
            float length;
            double fitted;
            float changed;
            double main;
        };
        // Each segment is 3 long; the angle gives intro and finish less than
        // one unit, which fits up to 3 each.
        const CCase cases[] = {
            { 40.0F, 39.0, 0.0F, 33.0 },
            { 40.0F, 39.0, 5.0F, 3.0 }, // shorter than intro and finish: one unit of the main segment
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.length);
            MMU::CRcPtr<CPattern> made
                = pattern({ { { 0, 0 }, { 1, 3 } }, { { 0, 0 }, { 1, 3 } }, { { 0, 0 }, { 1, 3 } } });
            made->setParameterNotifier(&notifier);
            notifier.controlValues.clear();
            give(*made, boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
            give(*made, floatRange(PARI::SEW_PATTERN_TAPERING_ANGLE, 30.0F, 1.0F, 89.0F));
            give(*made, floatRange(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, 0.0F, -1.0F, 1.0F));
            give(*made, floatRange(PARI::SEW_PATTERN_TAPERING_LENGTH, c.length, 1.0F, 10000.0F));
            double x = 0.0;
            made->computeExtents(x);
            for (std::int32_t i = 0; i < 3; ++i) {
                auto* segment = dynamic_cast<CTestSegment*>(made->getChildByNumber(i).get());
                // A scale of 1 leaves the segment's unit at its drawn length of 3, so the numbers
                // in the table can be worked out by hand.
                segment->setScalerY(RcOperandPtr(new CConstantOperation(1.0)));
                if (i != 1)
                    give(*segment, floatParameter(PARI::SEW_SEGMENT_LENGTH, 9.0F));
                // Both calls stand in for the segment's own preparation, which this test does not
                // run. The pattern passes angle and centre line to links that must already be
                // there.
                segment->bindTapering();
                segment->setPrepared(true);
            }
            AElement* main = made->getChildByNumber(1).get();
            const PARI::CParameterPtr amount = floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 10.0F);
            give(*main, amount);
            // The length that remains for the main segment is delivered through this link.
            main->addControlLink(PARI::SEW_MM_COUNTER_AMOUNT, link(amount));
            made->linkTapering();
            const PARI::CParameterPtr length = made->getControlLinkParameter(PARI::SEW_PATTERN_TAPERING_LENGTH);
            ASSERT_TRUE(length);
            EXPECT_DOUBLE_EQ(effective(length), c.fitted) << "whole units of the intro";
            // The lower limit given was 1. It becomes 9, one unit of 3 for each of the three
            // segments.
            EXPECT_FLOAT_EQ(length->getMinValue()->getFloat(), 9.0F);

            if (c.changed > 0.0F)
                length->setTempFloat(c.changed);
            // Called directly, as the link would do on a change. It passes the angle on and
            // divides the length anew.
            made->onControlLinkChanged(PARI::SEW_PATTERN_TAPERING_ANGLE);
            // The intro gets the given angle and the finish its negative, while the main segment
            // has 45 whatever the pattern's angle is.
            const double angles[] = { 30.0, 45.0, -30.0 };
            for (std::int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(
                    effective(made->getChildByNumber(i)->getControlLinkParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE)),
                    angles[i])
                    << i;
            ASSERT_FALSE(notifier.controlValues.empty());
            EXPECT_EQ(notifier.controlValues.back().id, PARI::SEW_MM_COUNTER_AMOUNT);
            EXPECT_NEAR(notifier.controlValues.back().value, c.main, 1e-5);
            EXPECT_NEAR(effective(main->getControlLinkParameter(PARI::SEW_MM_COUNTER_AMOUNT)), c.main, 1e-5);
            if (c.changed == 0.0F) {
                // Without a recording run the main segment keeps what is
                // left of the length.
                notifier.controlValues.clear();
                made->recalculateTaperingLength();
                // Two values in a fixed order: first the whole length, then the main segment's
                // amount.
                ASSERT_EQ(notifier.controlValues.size(), 2u);
                EXPECT_EQ(notifier.controlValues[0].id, PARI::SEW_PATTERN_TAPERING_LENGTH);
                EXPECT_NEAR(notifier.controlValues[0].value, c.fitted, 1e-5);
                EXPECT_NEAR(effective(main->getControlLinkParameter(PARI::SEW_MM_COUNTER_AMOUNT)), c.main, 1e-5);
            }
            // The centre line, changed on its link, reaches every segment.
            const PARI::CParameterPtr line
                = made->getControlLinkParameter(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION);
            ASSERT_TRUE(line);
            line->setTempFloat(0.5F);
            made->getControlLink(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION)->notify();
            for (std::int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(effective(made->getChildByNumber(i)->getControlLinkParameter(
                              PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION)),
                    0.5)
                    << i;
            made->switchTapering(false);
            EXPECT_EQ(effective(made->getControlLinkParameter(PARI::SEW_TAPERING_IS_ACTIVE)), 0.0)
                << "a recording run ends the tapering";
            made->unlinkTapering();
            // The segments were marked prepared by hand and have to be released by hand before the
            // pattern goes.
            for (std::int32_t i = 0; i < 3; ++i)
                made->getChildByNumber(i)->unprepareNow();
            made.reset();
        }
    }

    // --- processing and links -----------------------------------------------------

    TEST_F(PatternTest, AfterARecordingRunTheMainSegmentTakesTheRecordedLength)
    {
        // Each segment is 3 long; the lengths 3 of intro and finish round up
        // by one more unit, to 6 each.
        const struct {
            bool recording;
            bool amountLink;
            double total; // handed on as the tapering length
            double main; // the main segment's new length
        } cases[] = {
            { true, true, 20.0 + 6.0 + 6.0, 20.0 }, // the recorded millimetres
            { false, false, 39.0, 39.0 - 6.0 - 6.0 - (3.0 - 0.1) }, // less one unit but 0.1
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.recording);
            MMU::CRcPtr<CPattern> made
                = pattern({ { { 0, 0 }, { 1, 3 } }, { { 0, 0 }, { 1, 3 } }, { { 0, 0 }, { 1, 3 } } });
            made->setParameterNotifier(&notifier);
            notifier.controlValues.clear();
            notifier.stateValues.clear();
            // Mode 6 makes this a recording run in the first case; mode 2 does not in the second.
            made->addControlLink(
                PARI::SEW_LENGTH_CONTROL_MODE, link(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, c.recording ? 6 : 2)));
            const PARI::CParameterPtr length = floatRange(PARI::SEW_PATTERN_TAPERING_LENGTH, 39.0F, 1.0F, 10000.0F);
            made->addControlLink(PARI::SEW_PATTERN_TAPERING_LENGTH, link(length));
            double x = 0.0;
            made->computeExtents(x);
            for (std::int32_t i = 0; i < 3; ++i) {
                auto* segment = dynamic_cast<CTestSegment*>(made->getChildByNumber(i).get());
                segment->setParameterNotifier(&notifier);
                segment->setScalerY(RcOperandPtr(new CConstantOperation(1.0)));
                const PARI::CParameterPtr own = floatParameter(PARI::SEW_SEGMENT_LENGTH, 3.0F);
                segment->addControlLink(PARI::SEW_SEGMENT_LENGTH, link(own));
                segment->setPrepared(true);
            }
            AElement* main = made->getChildByNumber(1).get();
            const PARI::CParameterPtr amount = floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 10.0F);
            // With this link the new length goes to the amount. Without it the main segment's own
            // length link takes the value.
            if (c.amountLink)
                main->addControlLink(PARI::SEW_MM_COUNTER_AMOUNT, link(amount));
            // Holds the 20 millimetres just recorded. The second case has it too, and there the
            // result must not depend on it.
            main->addStateOutput(
                PARI::SEW_MM_COUNTER_AMOUNT_TEMP, link(floatParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP, 20.0F)));

            made->recalculateTaperingLength();
            ASSERT_FALSE(notifier.controlValues.empty());
            EXPECT_EQ(notifier.controlValues[0].id, PARI::SEW_PATTERN_TAPERING_LENGTH);
            EXPECT_NEAR(notifier.controlValues[0].value, c.total, 1e-5);
            if (c.amountLink) {
                ASSERT_EQ(notifier.controlValues.size(), 2u);
                EXPECT_EQ(notifier.controlValues[1].id, PARI::SEW_MM_COUNTER_AMOUNT);
                EXPECT_NEAR(notifier.controlValues[1].value, c.main, 1e-5);
                // The processor did not take it: the link holds the new value.
                const PARI::CParameterPtr held = main->getControlLinkParameter(PARI::SEW_MM_COUNTER_AMOUNT);
                // The link has another parameter object with the new value, so the one the test
                // made at the start is not the one in use any more.
                EXPECT_NE(held.get(), amount.get());
                EXPECT_NEAR(effective(held), c.main, 1e-5);
                ASSERT_EQ(notifier.stateValues.size(), 1u) << "the recording is finished";
                EXPECT_EQ(notifier.stateValues[0].id, PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
                EXPECT_EQ(notifier.stateValues[0].value, 1.0);
            } else {
                EXPECT_NEAR(effective(main->getControlLinkParameter(PARI::SEW_SEGMENT_LENGTH)), c.main, 1e-5);
                // Without a recording nothing has been finished, so no state value may be sent.
                EXPECT_TRUE(notifier.stateValues.empty());
            }
            for (std::int32_t i = 0; i < 3; ++i)
                made->getChildByNumber(i)->unprepareNow();
            made.reset();
        }
    }

    TEST_F(PatternTest, ASiblingIndexWithoutValueGetsOne)
    {
        const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } }, { { 1, 1 } }, { { 1, 1 } } });
        // The parameter is made without a value, so it exists but has nothing to read. Linking
        // must report this with code 16 and put a 0 in.
        give(*made, PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_SIBLING_INDEX)));
        double x = 0.0;
        made->computeExtents(x);
        EXPECT_TRUE(made->linkTransformParameters());
        const auto found = reportsOf('W', 16);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].id, PARI::SEW_PATTERN_SIBLING_INDEX);
        EXPECT_EQ(found[0].text, info(*made) + "\r\n --> Parameter has no default value!!! Value = 0 will be set.");
        const PARI::CParameterPtr sibling = made->getControlLinkParameter(PARI::SEW_PATTERN_SIBLING_INDEX);
        ASSERT_TRUE(sibling);
        EXPECT_EQ(sibling.get(), made->getProperty(PARI::SEW_PATTERN_SIBLING_INDEX).get()) << "the property is linked";
        EXPECT_EQ(effective(sibling), 0.0);
        // With three segments the index can run from 0 to 2.
        EXPECT_EQ(sibling->getMaxValue()->getInt(), 2) << "the number of segments - 1";
        made->unlinkTransformParameters();
    }

    TEST_F(PatternTest, AOneSegmentSiblingChoosesItsZoom)
    {
        struct CCase {
            std::int32_t value;
            std::int32_t max;
            double zoom;
            std::size_t warnings;
        };
        // With a maximum of 1 the value picks one of two zooms: 1 gives 0.67 and 0 gives 1.0. A
        // maximum of 2 does not fit a single segment; it brings a warning and no zoom link, which
        // the table writes as -1.
        const CCase cases[] = { { 1, 1, 0.67, 0 }, { 0, 1, 1.0, 0 }, { 1, 2, -1.0, 1 } };
        for (const CCase& c : cases) {
            const MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } } });
            give(*made, intParameter(PARI::SEW_PATTERN_SIBLING_INDEX, c.value, 0, c.max));
            double x = 0.0;
            made->computeExtents(x);
            EXPECT_TRUE(made->linkTransformParameters());
            const PARI::CParameterPtr zoom = made->getControlLinkParameter(PARI::SEW_ZOOM_X);
            if (c.zoom < 0.0)
                EXPECT_FALSE(zoom) << c.max;
            else
                EXPECT_FLOAT_EQ(static_cast<float>(effective(zoom)), static_cast<float>(c.zoom)) << c.value;
            EXPECT_EQ(reportsOf('W', 16).size(), c.warnings) << c.max;
            made->unlinkTransformParameters();
            // The next case counts its warnings from zero.
            factory.errors.reports.clear();
        }
    }

    // A prepared pattern in a combination, with its segment.
    class PatternPrepareTest : public PatternTest {
    protected:
        void TearDown() override
        {
            if (made) {
                // The release of the links comes before the pattern is dropped, and the
                // combination goes after it. The parameter lists are emptied before the base
                // fixture is taken down.
                made->unprepareNow();
                made.reset();
            }
            combination.reset();
            given.clear();
            combinationGiven.clear();
            PatternTest::TearDown();
        }
        // The lists given and combinationGiven must be filled before this call, since they are
        // added just ahead of the preparation. The answer is that of the preparation.
        bool prepare(bool combinationMode)
        {
            made = pattern({ { { 0, 0 }, { 2, 1 }, { -2, 1 } } });
            combination = MMU::CRcPtr<CTreeElement>(make(1));
            if (combinationMode)
                combination->addControlLink(
                    PARI::SEW_MODE_IS_COMBINATION, link(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true)));
            // The pattern must hang under the combination before it is prepared, because it looks
            // there for the mode and the combination number.
            combination->addChild(made.get());
            made->setParameterNotifier(&notifier);
            for (const PARI::CParameterPtr& p : given)
                give(*made, p);
            for (const PARI::CParameterPtr& p : combinationGiven)
                give(*combination, p);
            return made->prepare(true);
        }
        std::vector<PARI::CParameterPtr> given;
        std::vector<PARI::CParameterPtr> combinationGiven;
        MMU::CRcPtr<CPattern> made;
        MMU::CRcPtr<CTreeElement> combination;
    };

    TEST_F(PatternPrepareTest, AnExemptTypeInCombinationModeKeepsItsScaleOnZeroParameters)
    {
        // Type 31 is exempt in combination mode: the machine's scale and offset are linked to
        // parameters holding 0 and not to ranges worked out from the pattern.
        given = { intParameter(PARI::SEW_PATTERN_TYPE, 31) };
        ASSERT_TRUE(prepare(true));
        EXPECT_TRUE(made->isTransformExempt());
        for (PARI::PARAM_ID id : { PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X }) {
            const PARI::CParameterPtr zero = made->getControlLinkParameter(id);
            ASSERT_TRUE(zero) << id;
            EXPECT_EQ(effective(zero), 0.0) << id;
        }
        // The scale is changed to 0.5 so that a write-back would leave a trace. The machine's
        // value is still 0 after the check.
        made->getStateOutputParameter(PARI::SEW_PATTERN_SCALE_X)->setTempFloat(0.5F);
        EXPECT_TRUE(made->checkProcessed());
        EXPECT_EQ(effective(made->getControlLinkParameter(PARI::SEW_SCALE_X)), 0.0) << "nothing written back";
    }

    TEST_F(PatternPrepareTest, InCombinationModeTheScaleIsWrittenBack)
    {
        ASSERT_TRUE(prepare(true));
        EXPECT_FALSE(made->isTransformExempt());
        EXPECT_TRUE(made->getScalerX());
        EXPECT_TRUE(made->getScalerY());
        EXPECT_TRUE(made->getTranslatorX());
        // Compare the exempt type above: the same change to 0.5 now reaches the machine, divided
        // by the factor because the machine's scale is relative to its own width.
        made->getStateOutputParameter(PARI::SEW_PATTERN_SCALE_X)->setTempFloat(0.5F);
        EXPECT_TRUE(made->checkProcessed());
        EXPECT_NEAR(effective(made->getControlLinkParameter(PARI::SEW_SCALE_X)), 0.5 / made->getScaleFactorX(), 1e-4);
    }

    TEST_F(PatternPrepareTest, InCombinationModeTheCheckHandsThePatternOffsetToTheMachine)
    {
        given = { floatRange(PARI::SEW_PATTERN_OFFSET_X, 0.0F, -1.0F, 1.0F) };
        ASSERT_TRUE(prepare(true));
        // The value is set on the property without notifying a link, so it is checkProcessed that
        // has to carry it to the machine.
        made->getProperty(PARI::SEW_PATTERN_OFFSET_X)->setTempFloat(0.25F);
        EXPECT_TRUE(made->checkProcessed());
        EXPECT_NEAR(effective(made->getControlLinkParameter(PARI::SEW_OFFSET_X)), 0.25, 1e-6);
    }

    TEST_F(PatternPrepareTest, InCombinationModeTheMissingScalesAndOffsetAreAddedWithTheirWarnings)
    {
        // No scale or offset is given, so the preparation has to add all three. The combination
        // number 7 is there for the pattern to take over as its own number.
        combinationGiven = { intParameter(PARI::SEW_COMBINATION_NUMBER, 7) };
        ASSERT_TRUE(prepare(true));
        const std::string extra = " <<< This is used in the combination mode. Without this property on the pattern, "
                                  "the combination mode might work, but extra settings won't! >>> ";
        const std::string where = info(*made);
        const struct {
            PARI::PARAM_ID id;
            std::string text;
        } expected[] = {
            { PARI::SEW_PATTERN_SCALE_X, "\r\n" + extra + "\r\n" + where },
            { PARI::SEW_PATTERN_SCALE_Y, extra + where },
            { PARI::SEW_PATTERN_OFFSET_X, "\r\n" + extra + "\r\n" + where },
        };
        const auto added = reportsOf('W', 4);
        ASSERT_EQ(added.size(), 3u);
        // The order of the findings is fixed: scale X, scale Y, offset X. The text for scale Y has
        // no line breaks around it, unlike the other two.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(added[i].id, expected[i].id) << i;
            EXPECT_EQ(added[i].text, expected[i].text) << i;
            EXPECT_TRUE(made->hasProperty(expected[i].id)) << i;
        }
        EXPECT_EQ(valueOf(made->getStateOutputParameter(PARI::SEW_PATTERN_NUMBER)), 7) << "the combination's number";

        // The machine's offset, changed, becomes the pattern's.
        made->getControlLinkParameter(PARI::SEW_OFFSET_X)->setTempFloat(0.5F);
        // The way back: the machine's offset changes, the link notifies the pattern, and the
        // pattern stores 0.5 in its own property as a temporary value.
        made->getControlLink(PARI::SEW_OFFSET_X)->notify();
        const PARI::CParameterPtr offset = made->getProperty(PARI::SEW_PATTERN_OFFSET_X);
        EXPECT_TRUE(offset->hasLayerValue(PARI::LAYER_TEMP));
        EXPECT_EQ(effective(offset), 0.5);
    }

    TEST_F(PatternPrepareTest, APatternNumberWithoutACombinationNumberIsAddedToBoth)
    {
        ASSERT_TRUE(prepare(false));
        const PARI::CParameterPtr number = made->getStateOutputParameter(PARI::SEW_PATTERN_NUMBER);
        ASSERT_TRUE(number);
        // The number is linked and added as a property, but nobody supplied a value, so it stays
        // empty and no 0 is made up for it.
        EXPECT_FALSE(number.hasValue());
        EXPECT_TRUE(made->hasProperty(PARI::SEW_PATTERN_NUMBER));
        EXPECT_TRUE(combination->hasProperty(PARI::SEW_PATTERN_NUMBER));
    }

    TEST_F(PatternPrepareTest, TheReleaseTakesBackWhatThePreparationMade)
    {
        // Manual mode is given because its link behaves differently from the others on release, as
        // the end of the test shows.
        given = { boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true) };
        ASSERT_TRUE(prepare(false));
        EXPECT_TRUE(made->publishStateOutputs());
        EXPECT_TRUE(made->getStateOutput(PARI::SEW_SHOW_LENGTH_TYPE));
        EXPECT_TRUE(made->getControlLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE));
        EXPECT_TRUE(made->getControlLink(PARI::SEW_MANUAL_IS_ACTIVE));
        EXPECT_TRUE(made->getControlLink(PARI::SEW_MAX_SPEED));
        EXPECT_TRUE(made->getStateOutput(PARI::SEW_PATTERN_NUMBER));
        EXPECT_TRUE(made->unprepareNow());
        EXPECT_FALSE(made->getStateOutput(PARI::SEW_SHOW_LENGTH_TYPE));
        EXPECT_FALSE(made->getControlLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE));
        EXPECT_FALSE(made->getControlLink(PARI::SEW_MAX_SPEED));
        EXPECT_FALSE(made->getStateOutput(PARI::SEW_PATTERN_NUMBER));
        EXPECT_TRUE(made->getOwnControlInputKeys().empty());
        // Holding the old link keeps its memory in use. The new link cannot get the same address,
        // so comparing the pointers below is meaningful.
        const RcOperandPtr manual = made->getControlLink(PARI::SEW_MANUAL_IS_ACTIVE);
        EXPECT_TRUE(manual) << "kept until the next preparation replaces it";
        ASSERT_TRUE(made->prepare(true));
        EXPECT_TRUE(made->getControlLink(PARI::SEW_MANUAL_IS_ACTIVE));
        EXPECT_NE(made->getControlLink(PARI::SEW_MANUAL_IS_ACTIVE).get(), manual.get());
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(PatternPrepareTest, AnObservedLinkForgetsAReleasedPattern)
    {
        ASSERT_TRUE(prepare(false));
        const PARI::CParameterPtr mode = intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1);
        // The test keeps its own count on the link, so the observers can still be counted after
        // the pattern is released.
        const RcOperandPtr modeLink = link(mode);
        combination->addControlLink(PARI::SEW_LENGTH_CONTROL_MODE, modeLink);
        // The mode link was added after the first preparation, so a second one is needed for the
        // pattern to find it. The pattern must then be registered exactly once, and after the
        // release not at all.
        ASSERT_TRUE(made->prepare(true));
        EXPECT_EQ(static_cast<CControlLink*>(modeLink.get())->getObserverCount(), 1u);
        made->unprepareNow();
        EXPECT_EQ(static_cast<CControlLink*>(modeLink.get())->getObserverCount(), 0u);
    }

    TEST_F(PatternPrepareTest, TheRunStateGoesToTheProcessor)
    {
        given = { boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true),
            intParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 2, 0, 5) };
        ASSERT_TRUE(prepare(false));
        made->publishStateOutputs();
        // Set to true so that resetRunState has something to take back. The preparation's own
        // messages are cleared next, leaving the two calls below to fill the list in their order.
        made->getControlLinkParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE)->setTempBool(true);
        notifier.controlValues.clear();
        made->clearSecuringStitchRequest();
        made->resetRunState();
        ASSERT_EQ(notifier.controlValues.size(), 2u);
        EXPECT_EQ(notifier.controlValues[0].id, PARI::SEW_INSERT_SECURING_STITCHES);
        EXPECT_EQ(notifier.controlValues[0].value, 0.0);
        EXPECT_EQ(notifier.controlValues[1].id, PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
        EXPECT_EQ(notifier.controlValues[1].value, 0.0);
        EXPECT_EQ(effective(made->getProperty(PARI::SEW_INSERT_SECURING_STITCHES)), 1.0) << "the processor decides";
        // Cleared again because publishRemainder is to be judged by itself; it must announce the
        // remainder and nothing else.
        notifier.announced.clear();
        made->publishRemainder();
        EXPECT_EQ(notifier.announced, std::vector<PARI::PARAM_ID> { PARI::SEW_PATTERN_REPEAT_REMAINDER });
        double length = 0.0;
        // The answer comes from the count 2 that was given before the preparation.
        EXPECT_EQ(made->getRepeatCountSnapshot(length), 2);
    }

    TEST_F(PatternTest, ALinkHeldElsewhereForgetsADestroyedPattern)
    {
        MMU::CRcPtr<CPattern> made = pattern({ { { 1, 1 } } });
        made->setParameterNotifier(&notifier);
        give(*made, boolParameter(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, false));
        ASSERT_TRUE(made->prepare(true));
        // Keeps the link alive beyond the pattern, which is dropped below without an explicit
        // release, so it is left to the destructor to end the observation.
        const RcOperandPtr mirror = made->getControlLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
        ASSERT_TRUE(mirror);
        EXPECT_EQ(static_cast<CControlLink*>(mirror.get())->getObserverCount(), 1u);
        made.reset();
        EXPECT_EQ(static_cast<CControlLink*>(mirror.get())->getObserverCount(), 0u);
        // If the pattern were still registered, this would call into a destroyed object.
        mirror->notify();
    }

    TEST_F(PatternTest, TripleStitchWithoutSegmentsGoesOutsideModeTwo)
    {
        const MMU::CRcPtr<CPattern> made = pattern();
        give(*made, intParameter(PARI::SEW_PATTERN_TRIPLE_STITCH, 1, 0, 5));
        EXPECT_TRUE(made->linkTripleStitch());
        // Linking removes the property altogether, since there are no segments it could apply to,
        // and still answers true.
        EXPECT_FALSE(made->hasProperty(PARI::SEW_PATTERN_TRIPLE_STITCH));

        const MMU::CRcPtr<CPattern> styled = pattern({ { { 1, 1 } }, { { 1, 1 } } });
        give(*styled, intParameter(PARI::SEW_PATTERN_TRIPLE_STITCH, 1, 0, 5));
        give(*styled->getChildByNumber(0), intParameter(PARI::SEW_ELONGATION_STYLE, 1));
        EXPECT_TRUE(styled->linkTripleStitch());
        const PARI::CParameterPtr triple = styled->getControlLinkParameter(PARI::SEW_PATTERN_TRIPLE_STITCH);
        ASSERT_TRUE(triple) << "the second segment has no style";
        // The property was given with an upper limit of 5, and linking lowers it to 1.
        EXPECT_EQ(triple->getMaxValue()->getInt(), 1);
        styled->unlinkTripleStitch();
    }

} // namespace
} // namespace USP
