/*
 * Tests the stitch element through its stored XML form, its deep copy, its value check, one cycle
 * of preparing and unpreparing, and the pool its memory comes from. The storage tests write one
 * stitch, cut or garble the text where needed, and read it into another stitch. Failures are
 * judged by the returned state and by the reports and assertions the base fixture has recorded.
 */
#include "usp/usp/caction.h"

#include "frame/mmu/cpagedpool.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "trace/seri/istreamer.h"
#include "usp/testing/celementtest.h"

#include <gtest/gtest.h>

#include <string>

namespace USP {
namespace {

    class ActionTest : public test::CElementTest {
    protected:
        MMU::CRcPtr<CAction> action(float x, float y)
        {
            // The smart pointer takes over the new action at once, so a test that stops early
            // still releases it.
            MMU::CRcPtr<CAction> made(factory.createAction());
            made->setX(x);
            made->setY(y);
            return made;
        }
    };

    // The first half checks the order and the values after a round trip, the second that a text
    // without the three optional attributes still reads well.
    TEST_F(ActionTest, AttributesAreStoredInOrderAndTheOptionalOnesDefaultToZero)
    {
        MMU::CRcPtr<CAction> written = action(1.5F, -2.0F);
        written->setFFX(0.25F);
        written->setNpx(3.0);
        written->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 300).get());
        const std::string data = PARI::test::write(PARI::test::EForm::eXml, *written);
        std::size_t at = 0;
        // Each search starts where the previous tag was found, so a tag that comes too early is
        // missed and the order is checked along with the presence. Property is searched with a
        // space behind it, because its opening tag does not end after the name.
        for (const char* tag : { "<X>", "<Y>", "<FFX>", "<npx>", "<npy>", "<Property " }) {
            const std::size_t found = data.find(tag, at);
            ASSERT_NE(found, std::string::npos) << tag << " in " << data;
            at = found;
        }

        // Starts from 9 and 9, so the 1.5 and -2 expected below can only come from the text that
        // was read.
        MMU::CRcPtr<CAction> read = action(9.0F, 9.0F);
        EXPECT_EQ(PARI::test::read(PARI::test::EForm::eXml, data, *read), SERI::IStreamer::eGood);
        EXPECT_FLOAT_EQ(read->getX(), 1.5F);
        EXPECT_FLOAT_EQ(read->getY(), -2.0F);
        EXPECT_FLOAT_EQ(read->getFFX(), 0.25F);
        EXPECT_FLOAT_EQ(read->getNpx(), 3.0F);
        EXPECT_EQ(valueOf(read->getProperty(PARI::SEW_MAX_SPEED)), 300);

        // Without the optional attributes.
        MMU::CRcPtr<CAction> bare = action(4.0F, 5.0F);
        const std::string plain = PARI::test::write(PARI::test::EForm::eXml, *bare);
        std::string shortened = plain;
        for (const char* name : { "FFX", "npx", "npy" }) {
            const std::size_t from = shortened.find(std::string("<") + name + ">");
            const std::size_t to = shortened.find(std::string("</") + name + ">", from);
            // If the opening tag is missing, from is npos and the search started there finds
            // nothing either, so this one check covers both tags.
            ASSERT_NE(to, std::string::npos);
            // Removes the attribute with both its tags. The closing tag is three characters longer
            // than the name, 6 for FFX, and subtracting from turns the end position into a length.
            shortened.erase(from, to + std::string(name).size() + 3 - from);
        }
        MMU::CRcPtr<CAction> reread = action(0.0F, 0.0F);
        EXPECT_EQ(PARI::test::read(PARI::test::EForm::eXml, shortened, *reread), SERI::IStreamer::eGood) << shortened;
        EXPECT_FLOAT_EQ(reread->getX(), 4.0F);
        EXPECT_FLOAT_EQ(reread->getFFX(), 0.0F);
        EXPECT_EQ(assertions(), 0u);
    }

    // X and Y are mandatory, so the read must fail without either of them, and also when X holds
    // text that is not a number. Such input must not raise an assertion.
    TEST_F(ActionTest, AMissingXOrYIsAReadError)
    {
        MMU::CRcPtr<CAction> bare = action(4.0F, 5.0F);
        const std::string plain = PARI::test::write(PARI::test::EForm::eXml, *bare);
        for (const char* name : { "X", "Y" }) {
            SCOPED_TRACE(name);
            // Each round cuts from a new copy of the intact text, so only one attribute is missing
            // at a time.
            std::string data = plain;
            const std::size_t from = data.find(std::string("<") + name + ">");
            const std::size_t to = data.find(std::string("</") + name + ">", from);
            data.erase(from, to + std::string(name).size() + 3 - from);
            MMU::CRcPtr<CAction> read = action(0.0F, 0.0F);
            EXPECT_NE(PARI::test::read(PARI::test::EForm::eXml, data, *read), SERI::IStreamer::eGood);
        }
        std::string garbled = plain;
        // The opening tag of X has three characters, so from points at the value itself and the
        // replacement leaves both tags whole.
        const std::size_t from = garbled.find("<X>") + 3;
        garbled.replace(from, garbled.find("</X>") - from, "abc");
        MMU::CRcPtr<CAction> read = action(0.0F, 0.0F);
        EXPECT_NE(PARI::test::read(PARI::test::EForm::eXml, garbled, *read), SERI::IStreamer::eGood) << garbled;
        EXPECT_EQ(assertions(), 0u) << "outside data is no fault of the program";
    }

    // setTitle writes the label, which getTitle ignores, so the two are checked separately.
    TEST_F(ActionTest, TheTitleIsConstantAndADeepCopyDropsTheLabel)
    {
        MMU::CRcPtr<CAction> original = action(1.0F, 2.0F);
        original->setFFX(0.5F);
        original->setTitle("ActionIndex  ");
        original->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 300).get());
        std::string title;
        original->getTitle(title);
        EXPECT_EQ(title, "action (const title)");
        EXPECT_EQ(original->getLabel(), "ActionIndex  ");

        const RcElementPtr copy = original->makeDeepCopy();
        // The copy comes back as a pointer to the base type, while getLabel is declared on
        // CAction.
        auto* twin = dynamic_cast<CAction*>(copy.get());
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->getLabel(), "");
        EXPECT_FLOAT_EQ(twin->getX(), 1.0F);
        EXPECT_FLOAT_EQ(twin->getY(), 2.0F);
        EXPECT_FLOAT_EQ(twin->getFFX(), 0.5F);
        // Different addresses with the same value of 300 show that the two stitches do not share
        // the parameter object.
        EXPECT_NE(twin->getProperty(PARI::SEW_MAX_SPEED).get(), original->getProperty(PARI::SEW_MAX_SPEED).get());
        EXPECT_EQ(valueOf(twin->getProperty(PARI::SEW_MAX_SPEED)), 300);
    }

    // The segment's angle of 45 does not help the action, because CAction::checkValues looks only
    // at the action's own properties. Once the action has an angle of its own, the same check
    // passes.
    TEST_F(ActionTest, DirectionalSewingNeedsTheActionsOwnOrientation)
    {
        MMU::CRcPtr<test::CTestSegment> segment(new test::CTestSegment(&factory));
        segment->addPropertyParameter(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 45.0F).get());
        CAction* child = factory.createAction();
        segment->addChild(child);
        // The strategy property is what triggers the check; without it CAction::checkValues does
        // not ask for an angle.
        child->addPropertyParameter(boolParameter(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, true).get());
        EXPECT_FALSE(child->checkValues());
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 5);
        EXPECT_EQ(reports()[0].id, PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING);

        child->addPropertyParameter(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 45.0F).get());
        EXPECT_TRUE(child->checkValues());
    }

    TEST_F(ActionTest, PreparationMakesTheBalanceAndTripleStitchStateOutputs)
    {
        // Declared before the stitch that points to it, so it is destroyed after the stitch.
        test::CRecordingNotifier notifier;
        MMU::CRcPtr<CAction> stitch = action(1.0F, 1.0F);
        stitch->setParameterNotifier(&notifier);
        // Asked before prepare, this must fail with error 34; the same question after prepare must
        // answer true.
        EXPECT_FALSE(stitch->checkProcessed());
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 34);
        std::string info;
        stitch->getElementInfo(info);
        EXPECT_EQ(reports()[0].text, " ElementName = Action,  " + info);

        for (PARI::PARAM_ID id : { PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED, PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED,
                 PARI::SEW_SUPPRESS_TRIPLE_STITCH })
            stitch->addPropertyParameter(boolParameter(id, true).get());
        stitch->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 300).get());
        EXPECT_TRUE(stitch->prepare(false));
        EXPECT_TRUE(stitch->checkProcessed());
        for (PARI::PARAM_ID id : { PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED, PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED,
                 PARI::SEW_SUPPRESS_TRIPLE_STITCH })
            EXPECT_TRUE(stitch->getStateOutput(id)) << id;
        // The balance outputs come before the remaining properties, the triple
        // stitch's after them.
        EXPECT_FALSE(stitch->getControlLink(PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED));
        EXPECT_TRUE(stitch->getControlLink(PARI::SEW_SUPPRESS_TRIPLE_STITCH));
        EXPECT_TRUE(stitch->getControlLink(PARI::SEW_MAX_SPEED)) << "the remaining property";
        // The three are the two balance flags and the triple stitch flag. The speed is linked only
        // as a control input and does not count here.
        EXPECT_EQ(stitch->getOwnStateOutputKeys().size(), 3u);

        stitch->unprepareNow();
        for (PARI::PARAM_ID id : { PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED, PARI::SEW_SUPPRESS_TRIPLE_STITCH })
            EXPECT_FALSE(stitch->getStateOutput(id)) << id;
        // The key list has to be empty as well, which is the work of clearKeyLists in doUnprepare
        // and not of the steps that drop the outputs.
        EXPECT_TRUE(stitch->getOwnStateOutputKeys().empty());
        notifier.getNewControlInputs().removeAll();
    }

    // The block size must follow the size of the class, and an action made by the factory must lie
    // on one of the pool's pages, which shows that the class's own operator new was used.
    TEST_F(ActionTest, ActionsComeFromAPoolOfTheirOwnSize)
    {
        EXPECT_EQ(CAction::getPagedPool().getBlockSize(), sizeof(CAction));
        MMU::CRcPtr<CAction> stitch = action(0.0F, 0.0F);
        EXPECT_NE(CAction::getPagedPool().findPage(stitch.get()), MMU::CPagedPool::kNoPage);
    }

} // namespace
} // namespace USP
