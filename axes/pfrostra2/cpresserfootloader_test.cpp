/*
 * Drives the loader through real messages on a worker thread and compares the log of what it
 * sends, in order, with the expected texts. The fixture fills an in-memory store with a
 * configuration, defaults, family sets and foot sets; boot creates the log receivers and then the
 * loader. Tests recognise an id, choose a foot or start the motor, and read the log with
 * published(), which also empties it. A bare call to published() therefore drops the lines of the
 * preparation steps.
 */
#include "axes/pfrostra2/cpresserfootloader.h"

#include "axes/pfrostra2/cid2presserfootfamily.h"
#include "axes/pfrostra2/pfrostra2trace.h"
#include "axes/testing/pfrtestsupport.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartfailed.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartok.h"
#include "io/testing/cworkerthreadtest.h"
#include "machine/ccvi/cconditionitems.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/paramids.h"
#include "persistence/testing/plaitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using AXES::test::storedSet;
using PFROstra2::CPresserFootLoader;
using TTexts = std::vector<std::string>;

PARI::CParameter* text(std::int32_t id, const char* value)
{
    return new PARI::CParameter(id, new PARI::CVariant(value));
}

PARI::CParameter* names(std::vector<std::string> list)
{
    return new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_POSSIBLE_NAMES, new PARI::CVariant(list));
}

PARI::CParameter* number(std::int32_t id, float value) { return new PARI::CParameter(id, new PARI::CVariant(value)); }

// Builds one family record. The second argument is the name of the family's stored set, which the
// loader's family reads for its foot names.
std::string family(std::int32_t id, const char* name)
{
    return "<Element TYPE=\"CId2PresserFootFamily\"><Id>" + std::to_string(id) + " </Id><Family>\"" + name
        + "\"</Family></Element>";
}

// The three families cover the lookup cases: two share id 5, so the first must win, and the set of
// the third is not stored, so it contributes no names. SIZE has to agree with the number of family
// records.
std::string configuration(bool saveFoot, const char* condition, bool reload = false, bool remember = false)
{
    return std::string("<PFROstra2_CPresserFootLoader ID=\"1\" VERSION=\"0\"><LoadOnOpticRecognized>")
        + (reload ? "1" : "0") + " </LoadOnOpticRecognized><RememberLastSelectedFoot>" + (remember ? "1" : "0")
        + " </RememberLastSelectedFoot><SaveFoot>" + (saveFoot ? "1" : "0") + " </SaveFoot><WrongFamilyCondition>\""
        + condition + "\"</WrongFamilyCondition><Id2Family SIZE=\"3 \">" + family(5, "ZEL_PFT_FAMILY_A")
        + family(5, "ZEL_PFT_FAMILY_B") + family(6, "ZEL_PFT_FAMILY_MISSING")
        + "</Id2Family></PFROstra2_CPresserFootLoader>\r\n";
}

std::string startText(const UMSI::CMsgUMSImmediatelyBeforeStartOk&) { return "start confirmed"; }
std::string deniedText(const UMSI::CMsgUMSImmediatelyBeforeStartFailed&) { return "start denied"; }
// Writes the item by name, so that an expectation reads "SelectedPresserfootFitsToOptic fulfilled"
// instead of showing an id.
std::string itemText(const CCVI::CMsgCCVConditionItemStateChanged& m)
{
    return std::string(CCVI::getConditionItemName(m.mItemId)) + (m.mFulFilled ? " fulfilled" : " not fulfilled");
}

// Family A holds 1A and 2A, family B holds 9B, and 1A is the saved foot. Tests that need another
// configuration replace the stored record before calling boot.
class PresserFootLoaderTest : public AXES::test::CRecognitionTest {
protected:
    PresserFootLoaderTest()
        : CRecognitionTest(PFROstra2::getTraceArea())
    {
    }
    void setUpServices() override
    {
        // Item states sit behind static functions and outlive a test. An item left fulfilled would
        // suppress the next test's message, since an unchanged state is not sent again.
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        CRecognitionTest::setUpServices();
        auto& stored = mPersistence->stored;
        stored[CPresserFootLoader::kClassName] = configuration(true, "SelectedPresserfootFitsToOptic");
        stored["PFR"] = storedSet("PFR", { text(PARI::ZEL_CURRENT_PRESSER_FOOT_NAME, "1A") });
        // Foot sets without a position are completed from here, which is why 1.500000 turns up in
        // the expectations for 1A and 2A.
        stored["ZEL_PFT_0_DEFAULT"] = storedSet("ZEL_PFT_0_DEFAULT",
            { text(PARI::ZEL_PRESSER_FOOT_NAME, "none"), number(PARI::ZEL_PRESSER_FOOT_POSITION, 1.5F) });
        stored["ZEL_PFT_FAMILY_A"] = storedSet("ZEL_PFT_FAMILY_A", { names({ "1A", "2A" }) });
        stored["ZEL_PFT_FAMILY_B"] = storedSet("ZEL_PFT_FAMILY_B", { names({ "9B" }) });
        // No configured family names this set. It can still be loaded by choosing FAMILY_X,
        // because a foot's set is found as ZEL_PFT_ followed by the chosen name.
        stored["ZEL_PFT_FAMILY_X"] = storedSet("ZEL_PFT_FAMILY_X", { text(PARI::ZEL_PRESSER_FOOT_NAME, "FAMILY_X") });
        stored["ZEL_PFT_1A"] = storedSet("ZEL_PFT_1A", { text(PARI::ZEL_PRESSER_FOOT_NAME, "1A") });
        stored["ZEL_PFT_2A"] = storedSet("ZEL_PFT_2A", { text(PARI::ZEL_PRESSER_FOOT_NAME, "2A") });
        // The spring rate is absent from the defaults on purpose; one test expects a trace line
        // about it.
        stored["ZEL_PFT_9B"] = storedSet(
            "ZEL_PFT_9B", { text(PARI::ZEL_PRESSER_FOOT_NAME, "9B"), number(PARI::ZEL_PFP_SPRING_RATE, 2.0F) });
    }
    void tearDownServices() override
    {
        CRecognitionTest::tearDownServices();
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
    }
    void TearDown() override
    {
        // Loader and receivers are destroyed on the thread that created them, before the base
        // class tears down.
        onThread([this] {
            mLoader.reset();
            mLogs.clear();
        });
        CWorkerThreadTest::TearDown();
    }

    // Resolve relations, read the configuration, initialise and start; the
    // read's result. What the read published is taken.
    bool boot()
    {
        bool read = false;
        onThread([&] {
            using AXES::test::CChangeRequestLog;
            using AXES::test::CParameterLog;
            // The receivers exist before the loader, so nothing it sends is missed.
            mLogs.push_back(std::make_unique<CParameterLog>(mLog,
                std::initializer_list<std::int32_t> { PARI::ZEL_PRESSER_FOOT_NAME, PARI::ZEL_PRESSER_FOOT_POSITION,
                    PARI::ZEL_PFP_SPRING_RATE, PARI::ZEL_PRESSER_FOOT_POSSIBLE_NAMES,
                    PARI::ZEL_PRESSER_FOOT_RECOGNIZED }));
            mLogs.push_back(std::make_unique<CChangeRequestLog>(
                mLog, std::initializer_list<std::int32_t> { PARI::ZEL_CURRENT_PRESSER_FOOT_NAME }));
            mLogs.push_back(
                std::make_unique<AXES::test::CLoggedReceiver<UMSI::CMsgUMSImmediatelyBeforeStartOk>>(mLog, &startText));
            mLogs.push_back(std::make_unique<AXES::test::CLoggedReceiver<UMSI::CMsgUMSImmediatelyBeforeStartFailed>>(
                mLog, &deniedText));
            mLogs.push_back(
                std::make_unique<AXES::test::CLoggedReceiver<CCVI::CMsgCCVConditionItemStateChanged>>(mLog, &itemText));
            mLoader = std::make_unique<CPresserFootLoader>();
            // Comes before the read, so the saved name published from "PFR" already finds the
            // loader listening.
            mLoader->resolveRelations();
            read = mLoader->readConfiguration();
            mLoader->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
            mLoader->start();
        });
        published();
        // The token is done only if initialize released it, so a true result covers both steps.
        return read && mToken.done;
    }
    void recognize(std::int32_t id)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED, new PARI::CVariant(id))));
        // Waits until the messages have been worked off; without it the log could be compared too
        // early.
        oxf::test::settle();
    }
    void choose(const char* foot)
    {
        // A choice is a change request, not a changed parameter: the loader decides whether the
        // name gets published.
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
        sender.send(PARI::CParameterPtr(text(PARI::ZEL_PRESSER_FOOT_NAME, foot)));
        oxf::test::settle();
    }
    void startMotor()
    {
        UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender sender;
        sender.send();
        oxf::test::settle();
    }
    std::vector<std::unique_ptr<MSGI::IMsgReceiver>> mLogs;
    std::unique_ptr<CPresserFootLoader> mLoader;
};

TEST_F(PresserFootLoaderTest, ARecognitionLoadsTheSavedFootOfTheFirstMatchingFamily)
{
    ASSERT_TRUE(boot());
    EXPECT_EQ(mLoader->getWrongFamilyItem(), CCVI::getConditionItemId("SelectedPresserfootFitsToOptic"));
    // No foot is loaded yet, so SaveFoot and the saved name lead to 1A. Both families with id 5
    // match, and A comes first.
    recognize(5);
    ASSERT_NE(mLoader->getCurrentFamily(), nullptr);
    EXPECT_EQ(mLoader->getCurrentFamily()->mFamily, "ZEL_PFT_FAMILY_A");
    EXPECT_TRUE(mLoader->isFootLoaded());
    // The foot's set completed by the defaults; the names of its family
    // first, then the other families' (the missing one has none).
    EXPECT_EQ(published(),
        (TTexts { "SelectedPresserfootFitsToOptic fulfilled", "ZEL_PRESSER_FOOT_POSITION=1.500000",
            "ZEL_PRESSER_FOOT_NAME=1A", "ZEL_PRESSER_FOOT_RECOGNIZED=true",
            "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=1A,2A,9B" }));
    // Collecting the names asks every family in configuration order, so the set that is not stored
    // is the last one tried.
    EXPECT_EQ(mPersistence->loads.back(), "ZEL_PFT_FAMILY_MISSING");
    // An id without a family only offers the names again.
    recognize(77);
    // All three families are now walked as "other" families, which gives the same list. The item
    // was already fulfilled, so no line for it appears.
    EXPECT_EQ(mLoader->getCurrentFamily(), nullptr);
    EXPECT_EQ(published(), (TTexts { "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=1A,2A,9B" }));
}

TEST_F(PresserFootLoaderTest, WithoutSaveFootTheFamilySetIsLoadedAndTheFootIsNotRecognized)
{
    mPersistence->stored[CPresserFootLoader::kClassName] = configuration(false, "");
    ASSERT_TRUE(boot());
    EXPECT_EQ(mLoader->getWrongFamilyItem(), 0);
    recognize(5);
    EXPECT_FALSE(mLoader->isFootLoaded());
    // The names appear twice: first as part of family A's own set, then as the full list that the
    // loader puts together. No item line precedes them because the item id is 0.
    EXPECT_EQ(published(),
        (TTexts { "ZEL_PRESSER_FOOT_POSITION=1.500000", "ZEL_PRESSER_FOOT_NAME=none",
            "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=1A,2A", "ZEL_PRESSER_FOOT_RECOGNIZED=false",
            "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=1A,2A,9B" }));
    EXPECT_EQ(mLoader->getCurrentFamily()->getLastLoaded(), "ZEL_PFT_FAMILY_A");
}

TEST_F(PresserFootLoaderTest, TheOperatorsChoiceLoadsItsSetAndAFamilyNamedSetIsNoFoot)
{
    ASSERT_TRUE(boot());
    recognize(5);
    published();
    // No such set: nothing, ZEL_CURRENT_PRESSER_FOOT_NAME stays.
    choose("77Z");
    EXPECT_EQ(published(), TTexts {});
    choose("FAMILY_X");
    // The load counts as successful, so the choice is requested as the current name, although the
    // set is published with the foot not recognised.
    EXPECT_EQ(published(),
        (TTexts { "ZEL_PRESSER_FOOT_POSITION=1.500000", "ZEL_PRESSER_FOOT_NAME=FAMILY_X",
            "ZEL_PRESSER_FOOT_RECOGNIZED=false", "request ZEL_CURRENT_PRESSER_FOOT_NAME=FAMILY_X",
            "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=1A,2A,9B" }));
}

TEST_F(PresserFootLoaderTest, AParameterTheDefaultsLackIsTracedAndMissingDefaultsAreTriedAgain)
{
    const std::string defaults = mPersistence->stored["ZEL_PFT_0_DEFAULT"];
    mPersistence->stored.erase("ZEL_PFT_0_DEFAULT");
    ASSERT_TRUE(boot());
    recognize(5);
    published();
    // With no defaults stored there is neither a position to add nor anything to compare the
    // spring rate with, hence no info line.
    choose("9B");
    // Not completed.
    EXPECT_EQ(published(),
        (TTexts { "ZEL_PFP_SPRING_RATE=2.000000", "ZEL_PRESSER_FOOT_NAME=9B", "ZEL_PRESSER_FOOT_RECOGNIZED=true",
            "request ZEL_CURRENT_PRESSER_FOOT_NAME=9B", "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=1A,2A,9B" }));
    EXPECT_EQ(infoLines(), TTexts {});
    mPersistence->stored["ZEL_PFT_0_DEFAULT"] = defaults;
    // The same choice again: the defaults are looked for once more, now found, and so the position
    // is published and the spring rate reported.
    choose("9B");
    TTexts log = published();
    EXPECT_NE(std::find(log.begin(), log.end(), "ZEL_PRESSER_FOOT_POSITION=1.500000"), log.end());
    EXPECT_EQ(infoLines(), TTexts { "Parameter ZEL_PFP_SPRING_RATE not in Default Parameterset" });
}

TEST_F(PresserFootLoaderTest, AFootOfTheWrongFamilyDeniesOneStart)
{
    ASSERT_TRUE(boot());
    recognize(5);
    // Foot 9B belongs to family B, not to the recognised A.
    choose("9B");
    published();
    // The recognition left the item fulfilled and 9B is not among 1A and 2A, so this start is
    // denied and the item cleared.
    startMotor();
    EXPECT_EQ(published(), (TTexts { "start denied", "SelectedPresserfootFitsToOptic not fulfilled" }));
    // The foot is still wrong, but the item is no longer fulfilled, so the denial is not repeated.
    startMotor();
    EXPECT_EQ(published(), TTexts { "start confirmed" });
    // A fitting foot makes the item hold again.
    choose("2A");
    const TTexts fitting = published();
    EXPECT_NE(std::find(fitting.begin(), fitting.end(), "SelectedPresserfootFitsToOptic fulfilled"), fitting.end());
    startMotor();
    EXPECT_EQ(published(), TTexts { "start confirmed" });
    // With length measurement required a wrong foot never stops the start.
    choose("9B");
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    sender.send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_LMS_REQUIRED, new PARI::CVariant(true))));
    // Sets the item again and keeps 9B, since this configuration does not reload. Every other
    // condition for a denial holds, which leaves the length measurement as the reason for the
    // confirmed start.
    recognize(5);
    published();
    startMotor();
    EXPECT_EQ(published(), TTexts { "start confirmed" });
}

TEST_F(PresserFootLoaderTest, OnceAFootIsLoadedARecognitionReloadsAsConfigured)
{
    struct Case {
        bool reload;
        bool remember;
        TTexts published;
    };
    const TTexts foot { "ZEL_PRESSER_FOOT_POSITION=1.500000", "ZEL_PRESSER_FOOT_NAME=2A",
        "ZEL_PRESSER_FOOT_RECOGNIZED=true" };
    const TTexts family { "ZEL_PRESSER_FOOT_POSITION=1.500000", "ZEL_PRESSER_FOOT_NAME=none",
        "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=1A,2A", "ZEL_PRESSER_FOOT_RECOGNIZED=false" };
    // Takes the texts by value, so foot and family stay unchanged while the name list is appended
    // to a copy.
    auto with = [](TTexts texts, const char* names) {
        texts.push_back(std::string("ZEL_PRESSER_FOOT_POSSIBLE_NAMES=") + names);
        return texts;
    };
    // Kept, the last foot again, or the family set; a reloading loader
    // offers its family's names only.
    for (const Case& c : { Case { false, false, with({}, "1A,2A,9B") }, Case { true, true, with(foot, "1A,2A") },
             Case { true, false, with(family, "1A,2A") } }) {
        SCOPED_TRACE(std::to_string(c.reload) + std::to_string(c.remember));
        mPersistence->stored[CPresserFootLoader::kClassName] = configuration(true, "", c.reload, c.remember);
        ASSERT_TRUE(boot());
        // This first recognition just gets the loader going with the saved foot. The one after
        // choose("2A") is under test, because the reload settings count once a foot is loaded.
        recognize(5);
        choose("2A");
        ASSERT_TRUE(mLoader->isFootLoaded());
        published();
        recognize(5);
        EXPECT_EQ(published(), c.published);
        onThread([this] {
            mLoader.reset();
            mLogs.clear();
        });
        // The loader compares with the latest published values, so a foot name left from this
        // round would influence the next.
        PARI::resetLatestValues();
    }
}

// The item already holds: its state is not sent again.
TEST_F(PresserFootLoaderTest, ARecognitionRequestOfFalseFallsBackToTheFamily)
{
    ASSERT_TRUE(boot());
    recognize(5);
    published();
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
    // The loaded state is withdrawn, the family set published, and the saved name cleared by a
    // request without a value, logged as "-".
    sender.sendBool(PARI::ZEL_PRESSER_FOOT_RECOGNIZED, false);
    oxf::test::settle();
    EXPECT_FALSE(mLoader->isFootLoaded());
    EXPECT_EQ(published(),
        (TTexts { "ZEL_PRESSER_FOOT_POSITION=1.500000", "ZEL_PRESSER_FOOT_NAME=none",
            "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=1A,2A", "ZEL_PRESSER_FOOT_RECOGNIZED=false",
            "request ZEL_CURRENT_PRESSER_FOOT_NAME=-", "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=1A,2A,9B" }));
}

TEST_F(PresserFootLoaderTest, AConfigurationThatDoesNotReadFailsItsStep)
{
    // The record breaks off after its opening element, so loadObject fails and the read reports
    // false even though "PFR" is stored.
    mPersistence->stored[CPresserFootLoader::kClassName] = "<PFROstra2_CPresserFootLoader ID=\"1\">";
    EXPECT_FALSE(boot());
    // The reverse case: the record is complete but the parameter set is gone, and that alone must
    // make the read fail.
    mPersistence->stored.erase("PFR");
    mPersistence->stored[CPresserFootLoader::kClassName] = configuration(true, "");
    bool read = true;
    onThread([&] {
        // A second loader, created and destroyed on the worker thread; it needs no relations
        // because just the read's result is checked.
        CPresserFootLoader other;
        read = other.readConfiguration();
    });
    EXPECT_FALSE(read);
}

TEST_F(PresserFootLoaderTest, TheDataFolderRecognisesTheStandardFootOfItsOneFamily)
{
    auto& stored = mPersistence->stored;
    // Drops the fixture's own sets, so that the test can succeed only with records from the data
    // folder.
    stored.clear();
    stored[CPresserFootLoader::kClassName]
        = AXES::test::recordOf(std::string(CPresserFootLoader::kClassName) + "1.xml");
    for (const char* name : { "PFR", "ZEL_PFT_0_DEFAULT", "ZEL_PFT_STANDARD" }) {
        stored[name] = AXES::test::storedSetOf(name);
        // A set that could not be read would come back empty; stopping here names it instead of
        // failing later on the log.
        ASSERT_NE(stored[name], "") << name;
    }
    ASSERT_TRUE(boot());
    EXPECT_EQ(mLoader->mId2Family.size(), 1U);
    EXPECT_EQ(mLoader->getWrongFamilyItem(), 0);
    recognize(1);
    // Only loadFoot can set this state, so the folder's configuration must save the foot and its
    // "PFR" must hold a name that loads.
    EXPECT_TRUE(mLoader->isFootLoaded());
    const TTexts log = published();
    // Checks that the lines are present, not their order or what else is published, so further
    // parameters in the data do not break the test.
    for (const char* expected : { "ZEL_PRESSER_FOOT_NAME=STANDARD", "ZEL_PRESSER_FOOT_RECOGNIZED=true",
             "ZEL_PRESSER_FOOT_POSSIBLE_NAMES=STANDARD" })
        EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;
    // No info line means that the defaults lack none of the foot's parameters.
    EXPECT_EQ(infoLines(), TTexts {});
}

} // namespace
