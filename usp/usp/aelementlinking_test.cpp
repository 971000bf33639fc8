/*
 * Calls the link and unlink steps of one tree element directly, without a full preparation, and
 * checks the control links, state outputs, properties and error reports they leave behind. The
 * fixture supplies the element and a recording notifier, and give() puts properties on the element
 * before a step runs. Reports pile up in the factory's error list, so a test with several phases
 * clears the list before the next one. A test that hangs the element under a local root detaches
 * it at the end, because the element outlives that root.
 */
#include "usp/usp/aelement.h"

#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/testing/celementtest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CTreeElement;

    class LinkingTest : public test::CElementTest {
    protected:
        void SetUp() override
        {
            CElementTest::SetUp();
            element = make(2);
            element->setParameterNotifier(&notifier);
        }
        void TearDown() override
        {
            // The element goes first, while the notifier it points to and the base fixture are
            // both still in place.
            element.reset();
            CElementTest::TearDown();
        }

        // The smart pointer from floatParameter lasts only to the end of this statement, so a test
        // that needs the parameter later fetches it with getProperty.
        void give(PARI::PARAM_ID id, float value) { element->addPropertyParameter(floatParameter(id, value).get()); }
        // Takes the value first and then the range, so limited(id, 2, -1, 1) gives a parameter
        // whose value lies above its own maximum.
        static PARI::CParameterPtr limited(PARI::PARAM_ID id, float value, float min, float max)
        {
            return PARI::CParameterPtr(
                new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
        }
        // No test expects -999, so a missing value shows up as a failed comparison and not as a
        // crash on a null pointer.
        static float floatOf(const PARI::CVariant* value) { return value != nullptr ? value->getFloat() : -999.0F; }
        // Control links and state outputs go into the same set, so a count of zero means that
        // neither kind is left.
        std::size_t linkCount() const
        {
            PARI::CParamIdKeySet ids;
            element->collectControlLinkIds(ids, false);
            element->collectStateOutputIds(ids, false);
            std::vector<PARI::PARAM_ID> all;
            ids.toVector(all);
            return all.size();
        }

        // The element gets a raw pointer to this notifier. Members are destroyed in reverse order,
        // so the notifier has to stay declared before the element.
        test::CRecordingNotifier notifier;
        MMU::CRcPtr<CTreeElement> element;
    };

    // With an angle of 30 and a balance in Y only, linkPatternBalance makes up the balance in X
    // itself, with value 0 and range -0.5 to 0.5. It exists only as a control link: hasProperty
    // stays false, so it does not become one of the element's own properties.
    TEST_F(LinkingTest, RotatedDirectionalSewingGetsABalanceInXThatIsNotStored)
    {
        give(PARI::SEW_BALANCE_Y, 0.1F);
        give(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 30.0F);
        EXPECT_TRUE(element->linkPatternBalance());

        EXPECT_TRUE(element->getControlLink(PARI::SEW_BALANCE_Y));
        const PARI::CParameterPtr balanceX = element->getControlLinkParameter(PARI::SEW_BALANCE_X);
        // A fatal check, because the lines below dereference the pointer.
        ASSERT_TRUE(balanceX);
        EXPECT_FLOAT_EQ(floatOf(balanceX->getValue(PARI::LAYER_TEMP)), 0.0F);
        EXPECT_FLOAT_EQ(floatOf(balanceX->getMinValue()), -0.5F);
        EXPECT_FLOAT_EQ(floatOf(balanceX->getMaxValue()), 0.5F);
        EXPECT_FALSE(element->hasProperty(PARI::SEW_BALANCE_X));
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].kind, 'W');
        EXPECT_EQ(reports()[0].code, 4);
        EXPECT_EQ(reports()[0].id, PARI::SEW_BALANCE_X);
        // The report text starts with the element's own info, so the expected text is built from
        // getElementInfo and follows any change there.
        std::string info;
        element->getElementInfo(info);
        EXPECT_EQ(reports()[0].text,
            info + "\r\nReason: Pattern has DirectionalSewing and needs balanceX in rotated state.\r\n");

        // An own balance in X is linked as it is, without a warning.
        factory.errors.reports.clear();
        give(PARI::SEW_BALANCE_X, 0.2F);
        element->linkPatternBalance();
        // Compares addresses: the link has to hold the very parameter from the property set. It
        // also shows that a second call replaces the made up balance that the first call linked.
        EXPECT_EQ(element->getControlLinkParameter(PARI::SEW_BALANCE_X).get(),
            element->getProperty(PARI::SEW_BALANCE_X).get());
        EXPECT_TRUE(reports().empty());
    }

    // A density that lacks what it depends on is taken out of the property set, not merely left
    // unlinked. The two phases differ only in the reason given in the report.
    TEST_F(LinkingTest, DensitiesWithoutTheirElongationAreRemoved)
    {
        give(PARI::SEW_STITCH_DENSITY, 0.4F);
        element->linkElongationAndDensity();
        EXPECT_FALSE(element->hasProperty(PARI::SEW_STITCH_DENSITY));
        EXPECT_FALSE(element->getControlLink(PARI::SEW_STITCH_DENSITY));
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 12);
        EXPECT_EQ(reports()[0].id, PARI::SEW_STITCH_DENSITY);
        EXPECT_NE(reports()[0].text.find("\r\nparameter SEW_STITCH_DENSITY will be removed because it needs elongation "
                                         "as well...\r\n"),
            std::string::npos);

        // With the elongation but no satin segment it goes as well.
        factory.errors.reports.clear();
        // The first call removed the density, so it has to be given again. The elongation is still
        // honoured, as the size factor of 1.5 below shows.
        give(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.5F);
        give(PARI::SEW_STITCH_DENSITY, 0.4F);
        element->linkElongationAndDensity();
        EXPECT_FALSE(element->hasProperty(PARI::SEW_STITCH_DENSITY));
        EXPECT_DOUBLE_EQ(element->getElongationSizeFactor(), 1.5);
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_NE(reports()[0].text.find("because it needs at least one satin segment...\r\n"), std::string::npos);
    }

    // The dependency is checked from the other side: with a satin segment and an elongation in Y,
    // the missing satin density is what gets reported. The elongation from the first phase still
    // counts in the second, where adding the density of 0.3 is enough for a link without a report.
    TEST_F(LinkingTest, ASatinDensityNeedsOneOfTheElongationsAndASatinSegment)
    {
        element->satin = true;
        give(PARI::SEW_ELONGATION_Y, 1.25F);
        element->linkElongationAndDensity();
        ASSERT_EQ(reports().size(), 1u) << "a satin segment without a satin density";
        EXPECT_EQ(reports()[0].code, 5);
        EXPECT_EQ(reports()[0].id, PARI::SEW_ELONGATION_SATIN_DENSITY);
        EXPECT_DOUBLE_EQ(element->getElongationY(), 1.25);

        factory.errors.reports.clear();
        give(PARI::SEW_ELONGATION_SATIN_DENSITY, 0.3F);
        element->linkElongationAndDensity();
        EXPECT_TRUE(element->getControlLink(PARI::SEW_ELONGATION_SATIN_DENSITY));
        EXPECT_TRUE(reports().empty());
    }

    // The range of the dedicated pressure is set by the link step. With no general pressure linked
    // above the element it becomes -0.25 to 1.0; with one linked at the root it takes over that
    // parameter's limits, 0.125 to 0.75.
    TEST_F(LinkingTest, ADedicatedPresserFootPressureTakesTheMachineRangeOrItsDefault)
    {
        give(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, 0.5F);
        element->linkPresserFootPressure();
        const PARI::CParameterPtr pressure
            = element->getControlLinkParameter(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE);
        ASSERT_TRUE(pressure);
        EXPECT_FLOAT_EQ(floatOf(pressure->getMinValue()), -0.25F);
        EXPECT_FLOAT_EQ(floatOf(pressure->getMaxValue()), 1.0F);

        const MMU::CRcPtr<CTreeElement> root(make(1));
        root->addChild(element.get());
        root->addControlLink(
            PARI::SEW_PRESSER_FOOT_PRESSURE, link(limited(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F, 0.125F, 0.75F)));
        // The pointer fetched after the first call is still the one examined, so this call has to
        // change the range of the same parameter object in place.
        element->linkPresserFootPressure();
        EXPECT_FLOAT_EQ(floatOf(pressure->getMinValue()), 0.125F);
        EXPECT_FLOAT_EQ(floatOf(pressure->getMaxValue()), 0.75F);
        // The local root ends with this test, while the element lives on until TearDown, so it
        // must not keep the root as its parent.
        element->setParent(nullptr);
    }

    // Unlinking takes away the backup's control link but leaves the property, so the next link
    // step finds the same object and uses it again.
    TEST_F(LinkingTest, TheTensionBackupIsMadeOnceWithTheTensionsValue)
    {
        give(PARI::SEW_THREAD_TENSION, 3.5F);
        element->linkThreadTension();
        const PARI::CParameterPtr backup = element->getProperty(PARI::SEW_THREAD_TENSION_BACKUP);
        ASSERT_TRUE(backup);
        EXPECT_FLOAT_EQ(floatOf(backup->getValue(PARI::LAYER_TEMP)), 3.5F);
        EXPECT_EQ(element->getControlLinkParameter(PARI::SEW_THREAD_TENSION_BACKUP).get(), backup.get());

        element->unlinkThreadTension();
        EXPECT_FALSE(element->getControlLink(PARI::SEW_THREAD_TENSION_BACKUP));
        element->linkThreadTension();
        EXPECT_EQ(element->getProperty(PARI::SEW_THREAD_TENSION_BACKUP).get(), backup.get()) << "found, not made again";
    }

    // Of the three parameters only the balance in Y breaks its limits: 2.0 lies outside -1 to 1,
    // while 0.5 lies inside. The check still answers true, so a range report alone does not make
    // it fail.
    TEST_F(LinkingTest, AValueOutOfRangeIsReportedOnceForItsParameter)
    {
        element->addPropertyParameter(limited(PARI::SEW_BALANCE_Y, 2.0F, -1.0F, 1.0F).get());
        element->addPropertyParameter(limited(PARI::SEW_BALANCE_X, 0.5F, -1.0F, 1.0F).get());
        give(PARI::SEW_MAX_SPEED, 5000.0F);
        EXPECT_TRUE(element->checkValues());
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 16);
        EXPECT_EQ(reports()[0].id, PARI::SEW_BALANCE_Y);
        // A search with rfind from position 0 can match only at the very start, so a result of 0
        // means the text begins with this passage.
        EXPECT_EQ(reports()[0].text.rfind("\r\n <<< value is out of range!!! >>> \r\n"
                                          "\r\n Make sure the desired value is within the min and max.  \r\n",
                      0),
            0u);
    }

    // The balance in Y is linked by its own step first, which leaves the speed for
    // linkRemainingProperties to pick up.
    TEST_F(LinkingTest, RemainingPropertiesAreAlwaysPublishedToTheElementsNotifier)
    {
        give(PARI::SEW_BALANCE_Y, 0.1F);
        give(PARI::SEW_MAX_SPEED, 400.0F);
        element->linkPatternBalance();
        element->linkRemainingProperties();
        EXPECT_TRUE(element->getControlLink(PARI::SEW_MAX_SPEED));
        // The list grows by one entry with each call, so its length tells how often the set was
        // handed over.
        EXPECT_EQ(notifier.published, (std::vector<std::int32_t> { 1 }));
        EXPECT_TRUE(notifier.getNewControlInputs().contains(PARI::SEW_MAX_SPEED));

        // Nothing left to link: the set still goes to the notifier.
        element->linkRemainingProperties();
        EXPECT_EQ(notifier.published, (std::vector<std::int32_t> { 1, 1 }));

        element->unlinkRemainingProperties();
        EXPECT_FALSE(element->getControlLink(PARI::SEW_MAX_SPEED));
        EXPECT_EQ(notifier.withdrawn, (std::vector<std::int32_t> { 1 }));
        EXPECT_EQ(notifier.getNewControlInputs().getSize(), 0);

        // Each processor's notifier has a set of its own.
        test::CRecordingNotifier other;
        // The second notifier is declared before this element, so it is destroyed after it.
        MMU::CRcPtr<CTreeElement> second(make(2));
        second->setParameterNotifier(&other);
        second->addPropertyParameter(floatParameter(PARI::SEW_BALANCE_UPPER_Y, 1.0F).get());
        second->linkRemainingProperties();
        EXPECT_EQ(other.getNewControlInputs().getSize(), 1);
        EXPECT_EQ(notifier.getNewControlInputs().getSize(), 0);
        second->unlinkRemainingProperties();
    }

    // Each row names a pair of steps and the properties that give the link step something to do.
    // After linking the count must be above zero, after unlinking it must be zero again.
    TEST_F(LinkingTest, EachUnlinkStepRemovesWhatItsLinkStepAdded)
    {
        struct CStep {
            const char* name;
            // A pointer to a member function fits here because std::function calls it on the
            // element passed as the argument.
            std::function<bool(AElement&)> link;
            std::function<bool(AElement&)> unlink;
            std::vector<PARI::PARAM_ID> properties;
        };
        // The thread tension steps appear twice, since they serve both the tension and its
        // strategy; each row sets just one of the two.
        const std::vector<CStep> steps = {
            { "balance", &AElement::linkPatternBalance, &AElement::unlinkPatternBalance,
                { PARI::SEW_BALANCE_Y, PARI::SEW_PATTERN_ORIENTATION_ANGLE } },
            { "elongation", &AElement::linkElongationAndDensity, &AElement::unlinkElongationAndDensity,
                { PARI::SEW_ELONGATION_STYLE, PARI::SEW_ELONGATION_FACTOR, PARI::SEW_ELONGATION_SIZE_FACTOR } },
            { "break", &AElement::linkBreakAtEnd, &AElement::unlinkBreakAtEnd, { PARI::SEW_BREAK_AT_END } },
            { "permanent reverse", &AElement::linkPermanentReverseLock, &AElement::unlinkPermanentReverseLock,
                { PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED } },
            { "presser foot", &AElement::linkPresserFootPressure, &AElement::unlinkPresserFootPressure,
                { PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE } },
            { "snapshot", &AElement::linkSnapshotSegmentLength, &AElement::unlinkSnapshotSegmentLength,
                { PARI::SEW_SNAPSHOT_SEGMENT_LENGTH } },
            { "speed", &AElement::linkMaxSpeed, &AElement::unlinkMaxSpeed, { PARI::SEW_MAX_SPEED } },
            { "temporary reverse", &AElement::linkTemporaryReverseLock, &AElement::unlinkTemporaryReverseLock,
                { PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED } },
            { "tension", &AElement::linkThreadTension, &AElement::unlinkThreadTension, { PARI::SEW_THREAD_TENSION } },
            { "tension strategy", &AElement::linkThreadTension, &AElement::unlinkThreadTension,
                { PARI::SEW_THREAD_TENSION_STRATEGY } },
            { "upper balance", &AElement::linkUpperBalance, &AElement::unlinkUpperBalance,
                { PARI::SEW_BALANCE_UPPER_Y } },
            { "remaining", &AElement::linkRemainingProperties, &AElement::unlinkRemainingProperties,
                { PARI::SEW_ELONGATION_X, PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING } },
            { "triple stitch", &AElement::linkSuppressTripleStitch, &AElement::unlinkSuppressTripleStitch,
                { PARI::SEW_SUPPRESS_TRIPLE_STITCH } },
        };
        for (const CStep& step : steps) {
            SCOPED_TRACE(step.name);
            // A new element for each row keeps leftovers, such as the tension backup property, out
            // of the next one. SetUp gave the notifier only to the first element, so it is set
            // again here.
            element = make(2);
            element->setParameterNotifier(&notifier);
            // Each property gets 1.0 whatever it stands for, because only the existence of links
            // is checked and not their values.
            for (PARI::PARAM_ID id : step.properties)
                give(id, 1.0F);
            EXPECT_TRUE(step.link(*element));
            EXPECT_GT(linkCount(), 0u);
            EXPECT_TRUE(step.unlink(*element));
            EXPECT_EQ(linkCount(), 0u);
        }
        // The steps are judged by their links alone, so assertions recorded on the way are
        // discarded.
        trace.assertions.clear();
    }

    // The last argument limits the search to the element itself. The angle sits on the root, so it
    // is found with false and missed with true, and only the second call reports.
    TEST_F(LinkingTest, TheNeededPropertyIsLookedForOwnOrUpwards)
    {
        const MMU::CRcPtr<CTreeElement> root(make(1));
        root->addChild(element.get());
        root->addPropertyParameter(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 10.0F).get());
        EXPECT_TRUE(element->checkNeededProperty(PARI::SEW_BALANCE_Y, PARI::SEW_PATTERN_ORIENTATION_ANGLE, false));
        EXPECT_FALSE(element->checkNeededProperty(PARI::SEW_BALANCE_Y, PARI::SEW_PATTERN_ORIENTATION_ANGLE, true));
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 5);
        // The report carries the id of the property that has the need; the one it lacks is named
        // in the text.
        EXPECT_EQ(reports()[0].id, PARI::SEW_BALANCE_Y);
        EXPECT_EQ(
            reports()[0].text.rfind("\r\n <<< This property needs SEW_PATTERN_ORIENTATION_ANGLE as well >>> \r\n", 0),
            0u);
        element->setParent(nullptr);
    }

} // namespace
} // namespace USP
