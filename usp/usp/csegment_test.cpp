/*
 * Builds small segment trees by hand and checks the stored form, the value checks, the extents,
 * the search for extreme steps and the reference properties. Segments are made from (X, Y) steps;
 * where neighbours or references matter they are hung under the one pattern of a combination,
 * since a reference finds its target there by pattern and segment index. A refusal shows in the
 * answer of the call and in the collected error reports, which are cleared between the cases of a
 * test. One static switch of the test segment is shared by the tests and must be put back after
 * use.
 */
#include "usp/usp/csegment.h"

#include "frame/mmu/cpagedpool.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "trace/seri/istreamer.h"
#include "usp/usp/caction.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/coperandmap.h"
#include "usp/usp/cpropertyoperation.h"
#include "usp/testing/celementtest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace USP {
namespace {

    using test::CTestSegment;
    using test::CTreeElement;

    // The builders give counted results, so a test keeps a tree alive by holding them. action()
    // hands out a plain pointer instead, which lasts as long as the segment keeps that child.
    class SegmentTest : public test::CElementTest {
    protected:
        // A segment of actions with the steps given as (X, Y).
        MMU::CRcPtr<CTestSegment> segment(const std::vector<std::pair<float, float>>& steps)
        {
            MMU::CRcPtr<CTestSegment> made(new CTestSegment(&factory));
            // The pairs are steps from one action to the next, not positions, and their order
            // becomes the child order. An empty list gives a segment without actions, which is
            // enough for tests that look at links or memory.
            for (const auto& [x, y] : steps) {
                CAction* action = factory.createAction();
                action->setX(x);
                action->setY(y);
                made->addChild(action);
            }
            return made;
        }
        static CAction* action(const AElement& owner, std::int32_t index)
        {
            // The index must name an existing action, because the callers use the result at once
            // and the cast answers null for anything else.
            return dynamic_cast<CAction*>(owner.getChildByNumber(index).get());
        }
        RcOperandPtr property(AElement* combination, std::int32_t pattern, std::int32_t segmentIndex, PARI::PARAM_ID id)
        {
            // The target is given by position and not by object. With pattern 0 and segmentIndex 0
            // the operand stands for the parameter id of the first segment of the first pattern,
            // so the segments must already hang in the combination in the intended order.
            MMU::CRcPtr<CPropertyOperation> operation(new CPropertyOperation);
            operation->setParameterId(id);
            CElementPointer pointer(combination, false);
            pointer.setIndexes(pattern, segmentIndex, -1);
            operation->setElementPointer(pointer);
            return RcOperandPtr(operation.get());
        }
        // A combination whose one pattern holds the segments.
        MMU::CRcPtr<CTreeElement> holding(const std::vector<CSegment*>& segments)
        {
            MMU::CRcPtr<CTreeElement> combination(make(1));
            CTreeElement* pattern = make(2);
            combination->addChild(pattern);
            // The place in the list becomes the segment index that property() and the extrema
            // searches refer to.
            for (CSegment* s : segments)
                pattern->addChild(s);
            return combination;
        }
    };

    TEST_F(SegmentTest, ReadingNumbersTheActions)
    {
        // The X steps 1, 2 and 3 add up to the needle positions 1, 1 + 2 = 3 and 3 + 3 = 6. The
        // target starts empty, so the positions and labels checked below come from the reading
        // itself.
        const MMU::CRcPtr<CTestSegment> written = segment({ { 1, 0 }, { 2, 0 }, { 3, 0 } });
        const std::string data = PARI::test::write(PARI::test::EForm::eXml, *written);
        MMU::CRcPtr<CTestSegment> read(new CTestSegment(&factory));
        ASSERT_EQ(PARI::test::read(PARI::test::EForm::eXml, data, *read), SERI::IStreamer::eGood) << data;
        ASSERT_EQ(read->getChildCount(), 3);
        const float needles[] = { 1, 3, 6 };
        const char* labels[] = { "", "ActionIndex  ", "ActionIndex  " };
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(action(*read, i)->getNpx(), needles[i]) << i;
            EXPECT_EQ(action(*read, i)->getLabel(), labels[i]) << i;
            EXPECT_EQ(action(*read, i)->getParent(), read.get());
            // The temporary counted pointer inside action() is gone by the time the count is read,
            // so 1 means that reading left no extra holder behind.
            EXPECT_EQ(action(*read, i)->getRefCount(), 1) << "held by the segment only";
        }
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(SegmentTest, TheStoredFormKeepsItsOrderAndItsReferences)
    {
        const MMU::CRcPtr<CTestSegment> written = segment({ { 1, 0 }, { 2, 0 } });
        written->setTitle("Zigzag");
        written->setRefOffX(RcOperandPtr(new CConstantOperation(2.5)));
        written->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 300).get());
        const MMU::CRcPtr<CTreeElement> combination = holding({ written.get() });
        // The parameter must exist before the reference is set, because a reference property is
        // refused when nothing stands behind it. The reference points at pattern 0, segment 0,
        // which is this same segment.
        written->addPropertyParameter(intParameter(PARI::SEW_BALANCE_Y, 3).get());
        EXPECT_TRUE(
            written->setRefProperty(PARI::SEW_BALANCE_Y, property(combination.get(), 0, 0, PARI::SEW_BALANCE_Y)));
        const std::string data = PARI::test::write(PARI::test::EForm::eXml, *written);
        // Each search starts where the previous tag was found, so a tag that is present but
        // written too early fails as well. The leading bracket keeps "<Property " from matching
        // inside "<RefProperty ".
        std::size_t at = 0;
        for (const char* tag : { "<Title>", "<RefOffX ", "<RefProperty ", "<Property ", "<Child" }) {
            const std::size_t found = data.find(tag, at);
            ASSERT_NE(found, std::string::npos) << tag << " in " << data;
            at = found;
        }

        MMU::CRcPtr<CTestSegment> read(new CTestSegment(&factory));
        // A working reference the stored form lacks goes with the reading.
        read->setRefExtY(RcOperandPtr(new CConstantOperation(4.0)));
        // The target has no combination around it, yet the references must come back from the
        // stored form alone. The Y extent reference set above has to disappear, otherwise a
        // segment read twice would mix old and new references.
        ASSERT_EQ(PARI::test::read(PARI::test::EForm::eXml, data, *read), SERI::IStreamer::eGood);
        EXPECT_FALSE(read->getRefExtY());
        std::string title;
        read->getTitle(title);
        EXPECT_EQ(title, "Zigzag");
        double offset = 0.0;
        // Stops the test when the offset reference is absent, since the next line calls through
        // it.
        ASSERT_TRUE(read->getRefOffX());
        EXPECT_TRUE(read->getRefOffX()->getValue(offset));
        EXPECT_DOUBLE_EQ(offset, 2.5);
        EXPECT_TRUE(read->hasReferencedExtent());
        EXPECT_FALSE(read->getRefExtX());
        EXPECT_EQ(read->getRefPropertyCount(), 1);
        EXPECT_EQ(valueOf(read->getProperty(PARI::SEW_MAX_SPEED)), 300);
        // The combination was declared after the segment and is destroyed first, so the segment's
        // link to its parent is cut while both still exist.
        written->setParent(nullptr);
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(SegmentTest, AWrittenSegmentCarriesItsBackupActionsOrElseItsWorkingOnes)
    {
        // With no backup actions the two working actions are written. This first round is the
        // comparison for the second one.
        const MMU::CRcPtr<CTestSegment> written = segment({ { 1, 0 }, { 2, 0 } });
        MMU::CRcPtr<CTestSegment> read(new CTestSegment(&factory));
        PARI::test::read(PARI::test::EForm::eXml, PARI::test::write(PARI::test::EForm::eXml, *written), *read);
        EXPECT_EQ(read->getChildCount(), 2);

        // Three backup actions stand against two working ones, so the child count alone tells
        // which list was written. The X of 9 at index 2 then shows that the contents and the order
        // are those of the backup list.
        for (float x : { 7.0F, 8.0F, 9.0F }) {
            MMU::CRcPtr<CAction> saved(factory.createAction());
            saved->setX(x);
            written->backupActions().add(saved.get());
        }
        // Read into a fresh segment, so that the two children of the first round cannot count
        // towards the three expected here.
        MMU::CRcPtr<CTestSegment> again(new CTestSegment(&factory));
        PARI::test::read(PARI::test::EForm::eXml, PARI::test::write(PARI::test::EForm::eXml, *written), *again);
        ASSERT_EQ(again->getChildCount(), 3);
        EXPECT_FLOAT_EQ(action(*again, 2)->getX(), 9.0F);
    }

    TEST_F(SegmentTest, ValueChecks)
    {
        // One action is too few: the check answers false with error 9, and the size test shows
        // that no second report follows it.
        const MMU::CRcPtr<CTestSegment> single = segment({ { 1, 1 } });
        EXPECT_FALSE(single->checkValues());
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 9);

        // Headings 0, 45, 63.4 and 78.7 degrees: rising at actions 2 and 3.
        factory.errors.reports.clear();
        // A heading here is the angle whose tangent is the X step over the Y step, signs aside: 1
        // over 0.5 gives 63.4 degrees and 1 over 0.2 gives 78.7.
        const MMU::CRcPtr<CTestSegment> satin
            = segment({ { 0, 1 }, { -1, 1 }, { -1, 0.5F }, { -1, 0.2F }, { -1, 0.1F }, { 0, 1 } });
        satin->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_STYLE, 1).get());
        // The satin check works on the action copies, so they must be made before checkValues is
        // called.
        satin->copyActionsShifted(0.0, false);
        EXPECT_TRUE(satin->checkValues()) << "the satin check only warns";
        // The headings rise at more than one action, but the warning is given once for the
        // segment.
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 20);
        // Searching backwards from position 0 can match at the start of the text alone, so this is
        // a prefix test and whatever follows the action number is left open.
        EXPECT_EQ(
            reports()[0].text.rfind("\r\nThis satin segment has an incorrect satin characteristic at action:    3   "
                                    "\r\n",
                0),
            0u);

        factory.errors.reports.clear();
        // Two actions pass where one fails, and although the segment is marked in the same way as
        // the satin one above, so short a run gives no warning.
        const MMU::CRcPtr<CTestSegment> two = segment({ { 0, 1 }, { -1, 1 } });
        two->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_STYLE, 1).get());
        two->copyActionsShifted(0.0, false);
        EXPECT_TRUE(two->checkValues());
        EXPECT_TRUE(reports().empty());
    }

    TEST_F(SegmentTest, OnlyASatinSegmentHasItsCharacteristicChecked)
    {
        // The headings of the satin case above, and of a straight stitch.
        for (const std::vector<std::pair<float, float>>& steps :
            { std::vector<std::pair<float, float>> {
                  { 0, 1 }, { -1, 1 }, { -1, 0.5F }, { -1, 0.2F }, { -1, 0.1F }, { 0, 1 } },
                { { 0, 0 }, { 0, 2.5F }, { 0, 2.5F }, { 0, 2.5F }, { 0, 2.5F }, { 0, 0 } } }) {
            // Neither segment carries the elongation style property. The first has exactly the
            // steps that gave warning 20 in the value checks, so the missing property is what
            // keeps the check from speaking. Other reports are allowed, as the loop looks for code
            // 20 alone.
            factory.errors.reports.clear();
            const MMU::CRcPtr<CTestSegment> plain = segment(steps);
            EXPECT_TRUE(plain->prepare(false));
            for (const auto& report : reports())
                EXPECT_NE(report.code, 20) << report.text;
        }
    }

    TEST_F(SegmentTest, CheckProcessedNamesTheSegmentThenPublishesItsScales)
    {
        // The prepared test comes before everything else in checkProcessed, so an unprepared
        // segment is refused with error 34 and no scale output is tried.
        const MMU::CRcPtr<CTestSegment> s = segment({ { 1, 1 }, { 1, 1 } });
        EXPECT_FALSE(s->checkProcessed());
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 34);
        EXPECT_EQ(reports()[0].text, "Segment");

        EXPECT_TRUE(s->prepare(false));
        // The switch is static and therefore shared by all test segments. The check that follows
        // must not end the test early, or the value false would reach the tests after this one.
        CTestSegment::scaleOutputsAnswer = false;
        EXPECT_FALSE(s->checkProcessed());
        CTestSegment::scaleOutputsAnswer = true;
        // The offset goes to the machine's offset link outside combination mode.
        const PARI::CParameterPtr machine = floatParameter(PARI::SEW_OFFSET_X, 0.0F);
        // Both the machine's link and the segment's offset are added after the preparation, so the
        // 1.5 found in the temporary layer was carried over by checkProcessed. No combination link
        // exists here, which is the condition for the offset to be passed on.
        s->addControlLink(PARI::SEW_OFFSET_X, link(machine));
        s->addPropertyParameter(floatParameter(PARI::SEW_SEGMENT_OFFSET_X, 1.5F).get());
        EXPECT_TRUE(s->checkProcessed());
        EXPECT_FLOAT_EQ(machine->getValue(PARI::LAYER_TEMP)->getFloat(), 1.5F);
    }

    TEST_F(SegmentTest, TheFirstControlLinkOfAnIdStays)
    {
        // Two links with the values 1 and 2 are offered under one id. Comparing the pointers shows
        // that the second was ignored, not merged or swapped in.
        const MMU::CRcPtr<CTestSegment> s = segment({});
        const RcOperandPtr first = link(intParameter(PARI::SEW_MAX_SPEED, 1));
        s->addControlLink(PARI::SEW_MAX_SPEED, first);
        s->addControlLink(PARI::SEW_MAX_SPEED, link(intParameter(PARI::SEW_MAX_SPEED, 2)));
        EXPECT_EQ(s->getControlLink(PARI::SEW_MAX_SPEED).get(), first.get());
    }

    TEST_F(SegmentTest, TheGeometrySummaryFillsTheExtentFigures)
    {
        // Starting at 10, the X positions are 10, then 10 - 2 = 8, then 8.5. That gives the
        // figures 8 and 10 and the width 2. The X of the first action is left out at the start and
        // added at the close, so x ends at 9.5.
        const MMU::CRcPtr<CTestSegment> s = segment({ { 1, 0 }, { -2, 3 }, { 0.5F, -1 } });
        action(*s, 1)->setFFX(0.25F);
        action(*s, 2)->addPropertyParameter(boolParameter(PARI::SEW_ACTION_SKIP, true).get());
        double x = 10.0;
        EXPECT_TRUE(s->computeExtents(x));
        // The last step adds the X of the first action (the segment is alone).
        EXPECT_DOUBLE_EQ(x, 10.0 - 2.0 + 0.5 + 1.0);
        EXPECT_FLOAT_EQ(s->getExtentFigure0(), 8.0F);
        EXPECT_FLOAT_EQ(s->getExtentFigure2(), 10.0F);
        EXPECT_FLOAT_EQ(s->getExtentFigure1(), 2.0F);
        EXPECT_FLOAT_EQ(s->getExtentFigure7(), 3.0F);
        EXPECT_FLOAT_EQ(s->getExtentFigure8(), 4.0F);
        EXPECT_FLOAT_EQ(s->getExtentFigure4(), 0.25F);
        EXPECT_FLOAT_EQ(s->getExtentFigure9(), 3.0F);
        EXPECT_FLOAT_EQ(s->getExtentFigure6(), -1.0F);
        EXPECT_TRUE(s->hasSkippedAction());
        // The start point keeps the X that was passed in, although the variable itself has moved
        // on to 9.5.
        EXPECT_FLOAT_EQ(s->getStartPoint().getX(), 10.0F);
        // The X steps add up to 1 - 2 + 0.5 = -0.5, and the 0.25 set on the second action brings
        // the end to -0.25. In Y the steps give 0 + 3 - 1 = 2.
        EXPECT_FLOAT_EQ(s->getEndPoint().getX(), -0.25F);
        EXPECT_FLOAT_EQ(s->getEndPoint().getY(), 2.0F);
        EXPECT_FALSE(s->hasUndefinedExtent());
        // Valid summaries are not computed again.
        double again = 0.0;
        // The argument stays at 0, so a caller that adds up positions over several segments gets
        // no advance from a second call while the summary is valid.
        EXPECT_TRUE(s->computeExtents(again));
        EXPECT_DOUBLE_EQ(again, 0.0);
    }

    TEST_F(SegmentTest, ExtremaOfAllPositiveStepsKeepTheirNegativeStartValues)
    {
        // The first X of a segment counts towards the step before it. The steps compared are 2,
        // then 3 + 0.5 = 3.5 into the second segment, and 4 + 1 = 5 back to the first, which gives
        // 2 as the smallest and 5 as the largest.
        MMU::CRcPtr<CTestSegment> a = segment({ { 1, 1 }, { 2, 1 }, { 3, 1 } });
        MMU::CRcPtr<CTestSegment> b = segment({ { 0.5F, 1 }, { 4, 1 } });
        const MMU::CRcPtr<CTreeElement> combination = holding({ a.get(), b.get() });
        double nearestNegative = 0, smallestPositive = 0, mostNegative = 0, largestPositive = 0;
        a->findCoordinateExtremaX(nearestNegative, smallestPositive, mostNegative, largestPositive, -1, -1);
        // No step is negative, so the start values remain. The search for the nearest one starts
        // far out at -100 and the search for the most negative one close to zero at -0.1, so that
        // an ordinary negative step replaces both.
        EXPECT_DOUBLE_EQ(nearestNegative, -100.0);
        EXPECT_DOUBLE_EQ(mostNegative, -0.1);
        EXPECT_DOUBLE_EQ(smallestPositive, 2.0);
        // The last step of the last segment adds the first X of the first one.
        EXPECT_DOUBLE_EQ(largestPositive, 5.0);

        // The group of a segment with its own scale property is its own.
        b->addPropertyParameter(floatParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0F).get());
        // With a scale property of its own the second segment is judged alone. Its one step still
        // closes onto the first segment, 4 + 1 = 5, so smallest and largest are equal.
        b->findCoordinateExtremaX(nearestNegative, smallestPositive, mostNegative, largestPositive, -1, 1);
        EXPECT_DOUBLE_EQ(smallestPositive, 5.0);
        EXPECT_DOUBLE_EQ(largestPositive, 5.0);
    }

    TEST_F(SegmentTest, AReferencedScaleJoinsTheGroupOfItsOwnerAndYAddsNothingToTheLastStep)
    {
        // The first Y of the head segment would show up in the last step of
        // the last segment if it were added there.
        MMU::CRcPtr<CTestSegment> head = segment({ { 0, 5 }, { 0, 1 }, { 0, -2 } });
        // The first Y of a segment is left out, so the steps are 1 and -2 for the head, 4 for the
        // member, 9 and -7 for the loose one. Adding the head's first Y to the last step would
        // give -7 + 5 = -2, and -7 would vanish from the expected values.
        MMU::CRcPtr<CTestSegment> member = segment({ { 0, 0 }, { 0, 4 } });
        MMU::CRcPtr<CTestSegment> loose = segment({ { 0, 0 }, { 0, 9 }, { 0, -7 } });
        const MMU::CRcPtr<CTreeElement> combination = holding({ head.get(), member.get(), loose.get() });
        head->addPropertyParameter(floatParameter(PARI::SEW_SEGMENT_SCALE_Y, 1.0F).get());
        ASSERT_TRUE(member->setRefProperty(
            PARI::SEW_SEGMENT_SCALE_Y, property(combination.get(), 0, 0, PARI::SEW_SEGMENT_SCALE_Y)));

        const struct {
            CTestSegment* asking;
            std::int32_t index;
            double nearestNegative, smallestPositive, mostNegative, largestPositive;
        } cases[] = {
            { member.get(), -1, -2.0, 1.0, -7.0, 9.0 }, // the whole pattern
            { member.get(), 1, -2.0, 1.0, -2.0, 4.0 }, // the head's group: head and member
            { head.get(), 0, -2.0, 1.0, -2.0, 4.0 },
            { loose.get(), 2, -7.0, 9.0, -7.0, 9.0 }, // no group: its own cached values
        };
        for (const auto& c : cases) {
            // The results are set to zero again for each case, so a search that wrote nothing
            // could not pass with the figures of the case before.
            double nearestNegative = 0, smallestPositive = 0, mostNegative = 0, largestPositive = 0;
            c.asking->findCoordinateExtremaY(
                nearestNegative, smallestPositive, mostNegative, largestPositive, -1, c.index);
            EXPECT_DOUBLE_EQ(nearestNegative, c.nearestNegative) << c.index;
            EXPECT_DOUBLE_EQ(smallestPositive, c.smallestPositive) << c.index;
            EXPECT_DOUBLE_EQ(mostNegative, c.mostNegative) << c.index;
            EXPECT_DOUBLE_EQ(largestPositive, c.largestPositive) << c.index;
        }
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(SegmentTest, ReferencePropertiesTakeOnlyPropertyOperationsWithAParameter)
    {
        MMU::CRcPtr<CTestSegment> owner = segment({ { 1, 1 }, { 1, 1 } });
        MMU::CRcPtr<CTestSegment> user = segment({ { 1, 1 }, { 1, 1 } });
        const MMU::CRcPtr<CTreeElement> combination = holding({ owner.get(), user.get() });
        owner->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 640).get());

        // A refused operand must not leave an empty map behind, which is why the map is checked
        // for null after both refusals.
        EXPECT_FALSE(user->setRefProperty(PARI::SEW_MAX_SPEED, RcOperandPtr(new CConstantOperation(1.0))));
        EXPECT_EQ(user->getRefPropertyMap(), nullptr);
        EXPECT_FALSE(user->setRefProperty(PARI::SEW_BALANCE_Y, property(combination.get(), 0, 0, PARI::SEW_BALANCE_Y)))
            << "no parameter behind it";
        EXPECT_EQ(user->getRefPropertyMap(), nullptr);

        EXPECT_TRUE(user->setRefProperty(PARI::SEW_MAX_SPEED, property(combination.get(), 0, 0, PARI::SEW_MAX_SPEED)));
        EXPECT_TRUE(user->hasPropertyOrRefProperty(PARI::SEW_MAX_SPEED));
        // The user has no such property itself; the 640 is read through the reference from the
        // owner.
        EXPECT_EQ(valueOf(user->getPropertyOrReference(PARI::SEW_MAX_SPEED)), 640);
        PARI::CParamIdKeySet ids;
        user->acquireRefProperties(ids);
        EXPECT_TRUE(ids.contains(PARI::SEW_MAX_SPEED));

        // A deep copy shares the reference operands.
        user->setRefExtX(RcOperandPtr(new CConstantOperation(3.0)));
        // The copy takes over the same operand objects but enters them in a map of its own, so
        // removing an entry from the source below leaves the copy's entry in place.
        const RcElementPtr copy = user->makeDeepCopy();
        EXPECT_EQ(copy->getRefProperty(PARI::SEW_MAX_SPEED).get(), user->getRefProperty(PARI::SEW_MAX_SPEED).get());
        EXPECT_EQ(copy->getRefExtX().get(), user->getRefExtX().get());
        EXPECT_EQ(copy->getChildCount(), 2);

        EXPECT_TRUE(user->removeRefProperty(PARI::SEW_MAX_SPEED));
        // The second removal finds nothing and answers false. The first one took the last entry,
        // and the map went with it.
        EXPECT_FALSE(user->removeRefProperty(PARI::SEW_MAX_SPEED));
        EXPECT_EQ(user->getRefPropertyMap(), nullptr);
        EXPECT_EQ(user->getRefPropertyCount(), 0);
        EXPECT_TRUE(copy->hasRefProperty(PARI::SEW_MAX_SPEED)) << "the copy has a map of its own";
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(SegmentTest, BindingReferencePropertyLinks)
    {
        MMU::CRcPtr<CTestSegment> owner = segment({ { 1, 1 }, { 1, 1 } });
        MMU::CRcPtr<CTestSegment> user = segment({ { 1, 1 }, { 1, 1 } });
        const MMU::CRcPtr<CTreeElement> combination = holding({ owner.get(), user.get() });
        // The owner has the properties but no links yet, so the references can be set while the
        // binding still has something to miss.
        for (PARI::PARAM_ID id :
            { PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_MAX_SPEED })
            owner->addPropertyParameter(floatParameter(id, 1.0F).get());
        for (PARI::PARAM_ID id : { PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_SEGMENT_OFFSET_X })
            user->setRefProperty(id, property(combination.get(), 0, 0, id));

        // Combination mode: only the other ids are bound, and there are none.
        combination->addControlLink(
            PARI::SEW_MODE_IS_COMBINATION, link(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true)));
        EXPECT_TRUE(user->bindRefPropertyLinks());
        EXPECT_FALSE(user->getStateOutput(PARI::SEW_SEGMENT_SCALE_X));
        EXPECT_TRUE(reports().empty());

        // Outside it the geometry links of the owner are taken; each missing
        // one, state output or control link, is error 33 with its id.
        combination->dropControlLink(PARI::SEW_MODE_IS_COMBINATION);
        owner->addStateOutput(PARI::SEW_SEGMENT_SCALE_X, link(owner->getProperty(PARI::SEW_SEGMENT_SCALE_X)));
        const RcOperandPtr scale = link(floatParameter(PARI::SEW_SCALE_X, 1.0F));
        owner->addControlLink(PARI::SEW_SCALE_X, scale);
        // The binding answers false but does not stop at the first gap: the links for the X scale
        // are taken over, and each missing one is reported.
        EXPECT_FALSE(user->bindRefPropertyLinks());
        EXPECT_EQ(user->getControlLink(PARI::SEW_SCALE_X).get(), scale.get());
        EXPECT_TRUE(user->getStateOutput(PARI::SEW_SEGMENT_SCALE_X));
        std::vector<std::int32_t> missing;
        for (const auto& report : reports()) {
            EXPECT_EQ(report.code, 33);
            missing.push_back(report.id);
        }
        // For one property the state output is looked up before the control link, and the offset
        // comes before the Y scale. The X scale is absent from the list because the owner has both
        // of its links.
        EXPECT_EQ(missing,
            (std::vector<std::int32_t> {
                PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_OFFSET_X, PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_SCALE_Y }));

        // A further reference property takes the owner's link of its id.
        factory.errors.reports.clear();
        user->setRefProperty(PARI::SEW_MAX_SPEED, property(combination.get(), 0, 0, PARI::SEW_MAX_SPEED));
        user->unbindRefPropertyLinks();
        EXPECT_FALSE(user->getControlLink(PARI::SEW_SCALE_X));
        const RcOperandPtr speed = link(owner->getProperty(PARI::SEW_MAX_SPEED));
        owner->addControlLink(PARI::SEW_MAX_SPEED, speed);
        // The answer is not tested, because the owner still lacks the offset and Y scale links.
        // What matters is that the speed link is taken over in spite of those gaps.
        user->bindRefPropertyLinks();
        EXPECT_EQ(user->getControlLink(PARI::SEW_MAX_SPEED).get(), speed.get());
    }

    TEST_F(SegmentTest, AReferencePropertyWhoseElementIsGoneIsError32)
    {
        MMU::CRcPtr<CTestSegment> owner = segment({ { 1, 1 }, { 1, 1 } });
        MMU::CRcPtr<CTestSegment> user = segment({ { 1, 1 }, { 1, 1 } });
        const MMU::CRcPtr<CTreeElement> combination = holding({ owner.get(), user.get() });
        owner->addPropertyParameter(floatParameter(PARI::SEW_MAX_SPEED, 1.0F).get());
        // The reference is set while its target exists, since it would be refused otherwise, and
        // is turned away afterwards. Segment index 7 lies outside a pattern of two segments.
        user->setRefProperty(PARI::SEW_MAX_SPEED, property(combination.get(), 0, 0, PARI::SEW_MAX_SPEED));
        // The reference comes to designate nothing, as a stored tree may.
        CElementPointer nowhere(combination.get(), false);
        nowhere.setIndexes(0, 7, -1);
        user->getRefProperty(PARI::SEW_MAX_SPEED)->setElementPointer(nowhere);
        EXPECT_FALSE(user->getRefPropertyControlLink(PARI::SEW_MAX_SPEED));
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 32);
        EXPECT_EQ(reports()[0].id, PARI::SEW_MAX_SPEED);
        // An id without a reference property is an ordinary case: the answer is empty and the
        // report count stays at 1.
        EXPECT_FALSE(user->getRefPropertyStateOutput(PARI::SEW_BALANCE_Y)) << "no reference property: nothing";
        EXPECT_EQ(reports().size(), 1u);
    }

    TEST_F(SegmentTest, ResolvingAsksEveryReferenceAndCountsTheFailures)
    {
        MMU::CRcPtr<CTestSegment> owner = segment({ { 1, 1 }, { 1, 1 } });
        MMU::CRcPtr<CTestSegment> user = segment({ { 1, 1 }, { 1, 1 } });
        const MMU::CRcPtr<CTreeElement> combination = holding({ owner.get(), user.get() });
        owner->addPropertyParameter(floatParameter(PARI::SEW_MAX_SPEED, 1.0F).get());
        user->setRefProperty(PARI::SEW_MAX_SPEED, property(combination.get(), 0, 0, PARI::SEW_MAX_SPEED));
        // The offset refers to the same property as the map entry, so one of the two can be made
        // to fail while the other stays valid.
        user->setRefOffX(property(combination.get(), 0, 0, PARI::SEW_MAX_SPEED));
        EXPECT_TRUE(user->resolveReverseReferenceInformation());

        // A reference that designates nothing fails, and the others are still
        // asked.
        CElementPointer nowhere(combination.get(), false);
        nowhere.setIndexes(0, 7, -1);
        user->getRefOffX()->setElementPointer(nowhere);
        user->getRefOffX()->getElement();
        EXPECT_FALSE(user->resolveReverseReferenceInformation());
        // The trace names the position of the asking segment, pattern 0 and segment 1, not that of
        // the target. The missing second message shows that the entry in the map was resolved
        // without failure.
        EXPECT_TRUE(traced("OK != RefOffX->resolveReverseReferenceInformation()  -->  Pattern: 0  Segment: 1"));
        EXPECT_FALSE(traced("OK != pOperand->resolveReverseReferenceInformation()"));

        // Attaching hands the segment's tree to every reference.
        user->attachReferences();
        // After attaching, the operand's pointer leads to the combination the user hangs in.
        EXPECT_EQ(user->getRefProperty(PARI::SEW_MAX_SPEED)->getElementPointer()->getCombination(), combination.get());
        trace.assertions.clear();
    }

    TEST_F(SegmentTest, SegmentsComeFromAPoolOfTheirOwnSize)
    {
        EXPECT_EQ(CSegment::getPagedPool().getBlockSize(), sizeof(CSegment));
        // The pool hands out blocks of one size, and the operator new of CSegment treats another
        // size as a fault. A test segment must therefore add no data member of its own, which
        // static members do not count as.
        static_assert(sizeof(CTestSegment) == sizeof(CSegment));
        const MMU::CRcPtr<CTestSegment> s = segment({});
        // A page is found for the address, so the object lies in the segment pool and not on the
        // general heap.
        EXPECT_NE(CSegment::getPagedPool().findPage(s.get()), MMU::CPagedPool::kNoPage);
    }

} // namespace
} // namespace USP
