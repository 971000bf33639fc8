/*
 * Runs the foot's manager through its life-cycle steps on its own thread, with a fake persistence
 * in place of stored data. Helper functions build the XML that the fake hands out, partly from
 * freshly written objects and partly from the data folder's import file. The tests then check the
 * loaded values, the order in which the parts start and the failure when nothing is stored. Work
 * on the manager goes through onManager(), which lets the threads settle before a test looks at
 * the results.
 */
#include "asl/asl/aslregistration.h"
#include "asl/asl/casl.h"
#include "asl/asl/cautomaticstitchlengthmgr.h"
#include "asl/asl/cgetresolution.h"
#include "asl/asl/ctestvsrsensor.h"
#include "asl/asl/cupdatetable.h"
#include "asl/testing/cfoottest.h"
#include "frame/symi/imanagercb.h"
#include "frame/thm/cthreadmgr.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Counts confirmations and fatal errors, so a test can compare them with the number of tokens it
// gave out.
struct CTokenOwner : SYMI::IManagerCB {
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

// The default data folder's import file of a stored object.
std::string stored(const char* name)
{
    // A file that cannot be opened yields an empty string and no error, so a caller that depends
    // on the content has to check for that.
    std::ifstream file(std::string(ZEL_ASL_APPDATA) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string storedConfiguration() { return stored("ASL_CAslConfigurations1.xml"); }

// A stored object in the form the persistence manager keeps, with the
// sensor test's part.
std::string writtenConfiguration(SERI::IComplexType* sensorTest)
{
    ASL::CAslConfigurations configuration;
    configuration.attachSensorTestConfiguration(sensorTest);
    configuration.mResolutionRetryMax = 4;
    configuration.mCheckFootText = "Check the foot";
    configuration.addRange(new ASL::CASLStitchLengthRange(0, 1000, 4000));
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(configuration);
    // The commands' parts as the data folder holds them.
    const std::string stored = storedConfiguration();
    // The two parts are not attached to this configuration, so the streamer writes them as null
    // elements. Each is replaced by the full element from the import file.
    for (const std::string name : { "VSRCalculationConfiguration", "SEW_WITH_VSR" }) {
        const std::string empty = "<" + name + " TYPE=\"NULL\"/>";
        // The space after the name keeps the search from matching a longer element name that
        // starts alike.
        const std::size_t begin = stored.find("<" + name + " ");
        const std::size_t end = stored.find("</" + name + ">");
        const std::size_t at = text.find(empty);
        // The text stays as it is unless all three places were found. The closing tag is the name
        // plus 3 characters: for SEW_WITH_VSR that is 12 + 3 = 15, which makes the copy include
        // the tag.
        if (begin != std::string::npos && end != std::string::npos && at != std::string::npos)
            text.replace(at, empty.size(), stored.substr(begin, end + name.size() + 3 - begin));
    }
    return text;
}

std::string writtenTable()
{
    // Declared before the table, which holds a pointer to it, and therefore destroyed after it.
    ASL::CVsrVersions versions;
    ASL::CUpdateTable table(&versions);
    table.addVersion(new ASL::CVsrVersionElement("00.30", "00.27", "00.33"));
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(table);
    return text;
}

class FootComponent : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        // Another test in the same process may have registered the classes already.
        if (!SERI::CGlobalFactory::getInstance().isRegistered(ASL::CASLStitchLengthRange::kClassName))
            ASL::registerClasses();
        mManager = std::make_unique<ASL::CAutomaticStitchLengthMGR>();
        THM::registerThreadOwner(mManager.get());
        mOnManager = std::make_unique<oxf::test::Runner>(mManager->getThread());
        // Drops what was traced during the set-up, so that the tests see only their own lines.
        takeLines();
    }
    void TearDown() override
    {
        // The parts are destroyed on the thread they work on. The runner goes next because it uses
        // the manager's thread, and the manager after that.
        onManager([this] { mManager->doTerminate(); });
        mOnManager.reset();
        mManager.reset();
        CFootTest::TearDown();
    }
    // Runs the work on the manager's thread and waits for quiet, so that events posted by the work
    // have their effect before the caller checks it.
    void onManager(std::function<void()> work)
    {
        mOnManager->run(std::move(work));
        ASSERT_TRUE(oxf::test::settle());
    }
    SYMI::CConfirmationTokenPtr token() { return SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mOwner)); }

    PLAI::test::CFakePersistence mPersistence;
    CTokenOwner mOwner;
    std::unique_ptr<ASL::CAutomaticStitchLengthMGR> mManager;
    std::unique_ptr<oxf::test::Runner> mOnManager;
};

TEST_F(FootComponent, BootsOnItsThreadWithTheDefaultDataFoldersConfiguration)
{
    EXPECT_EQ(mManager->getName(), "ASL");
    EXPECT_EQ(mManager->getOwnerId(), 9);
    EXPECT_FALSE(mManager->wantsWinThread());
    // Only lends its values to the XML; the manager creates a sensor test of its own.
    ASL::CTestVsrSensor sensorTest(thread(), mReader.get(), mWriter.get());
    mPersistence.stored["ASL_CAslConfigurations"] = writtenConfiguration(&sensorTest);
    mPersistence.stored["VsrUpdateTable"] = writtenTable();
    onManager([this] {
        mManager->doCreateSubSystem();
        EXPECT_TRUE(mManager->doResolveRelations());
        EXPECT_TRUE(mManager->doReadConfiguration());
        mManager->doInitialize(token());
        mManager->doCalibrate(token());
    });
    // The configuration is loaded ahead of the version table, each of them once.
    EXPECT_EQ(mPersistence.loads, (std::vector<std::string> { "ASL_CAslConfigurations", "VsrUpdateTable" }));
    ASL::CASL* asl = mManager->getASL();
    ASSERT_NE(asl, nullptr);
    const ASL::CAslConfigurations& configuration = asl->getConfigurations();
    // The stored 4 differs from the default of 3, so it shows that the value was really read.
    EXPECT_EQ(configuration.getResolutionRetryMax(), 4);
    EXPECT_EQ(configuration.getRanges().size(), 1U);
    EXPECT_EQ(configuration.getCheckFootText(), "Check the foot");
    EXPECT_TRUE(asl->isActive());
    EXPECT_NE(mFoot.callback.load(), nullptr) << "the UART came up";
    // One token was given to doInitialize() and one to doCalibrate().
    EXPECT_EQ(mOwner.done, 2);
    EXPECT_EQ(mOwner.failed, 0);
}

// The parts start in the order of their use, the foot's initialisation first.
TEST_F(FootComponent, TheInitialiseStepStartsThePartsInTheirOrder)
{
    ASL::CTestVsrSensor sensorTest(thread(), mReader.get(), mWriter.get());
    mPersistence.stored["ASL_CAslConfigurations"] = writtenConfiguration(&sensorTest);
    mPersistence.stored["VsrUpdateTable"] = writtenTable();
    onManager([this] {
        mManager->doCreateSubSystem();
        mManager->doResolveRelations();
        mManager->doReadConfiguration();
    });
    // Forgets the lines of the three steps before, as the comparison below covers doInitialize()
    // alone.
    takeLines();
    onManager([this] { mManager->doInitialize(token()); });
    // Initialisation, sewing, sensor test, service information, then the
    // main machine (the download's idle states trace nothing).
    EXPECT_EQ(takeLines(),
        (std::vector<std::string> { "4 initVsrFootIdle", "4 sewingStartStitch: vsrSewingIdle", "4 working",
            "4 testVsrSensorIdle", "4 idle", "4 versionsIdle", "4 CASL is waitStart(ing)" }));
    EXPECT_EQ(mOwner.failed, 0);
}

TEST_F(FootComponent, TheDefaultDataFoldersObjectGivesEveryValue)
{
    const std::string xml = storedConfiguration();
    ASSERT_FALSE(xml.empty());
    SERI::CXMLENVParser parser;
    SERI::CXMLENVElement* root = parser.parse(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    ASSERT_NE(root, nullptr);
    // Into the component's own, which carries the commands' parts.
    onManager([this] { mManager->doCreateSubSystem(); });
    // This reference stays valid through the test because the manager keeps the main machine until
    // TearDown().
    ASL::CAslConfigurations& configuration = mManager->getASL()->getConfigurations();
    SERI::CXMLENV2ObjStreamer streamer(root);
    onManager([&] { streamer.streamObject(configuration); });
    EXPECT_TRUE(streamer.isGood());
    EXPECT_TRUE(takeLines().empty()) << "no value taken by default";
    ASSERT_NE(mManager->getASL()->getSensorTest(), nullptr);
    EXPECT_EQ(mManager->getASL()->getSensorTest()->getXYDataTime(), 100U);
    // Equal to the default, so this check alone would not prove a read; the empty trace above
    // does, since a missing element is reported there.
    EXPECT_EQ(configuration.getResolutionRetryMax(), 3);
    EXPECT_EQ(configuration.getStreamErrorRetryMax(), 2);
    // Modes 0 to 3 must each have a range whose minimum lies below its maximum.
    for (std::int32_t mode = 0; mode <= 3; ++mode) {
        configuration.setSelectedMode(mode);
        EXPECT_TRUE(configuration.hasRange()) << mode;
        EXPECT_LT(configuration.getMinLength(), configuration.getMaxLength()) << mode;
    }
    EXPECT_FALSE(configuration.getCheckFootText().empty());
    EXPECT_FALSE(configuration.getUpdateFailedText().empty());
    EXPECT_FALSE(configuration.getRemoveFootText().empty());
}

// The fake persistence is left empty here, so the step finds no configuration to load and has to
// report false.
TEST_F(FootComponent, WithoutAStoredConfigurationTheConfigurationStepFails)
{
    onManager([this] {
        mManager->doCreateSubSystem();
        EXPECT_FALSE(mManager->doReadConfiguration());
    });
}

} // namespace
