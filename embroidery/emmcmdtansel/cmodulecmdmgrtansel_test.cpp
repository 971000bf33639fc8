/*
 * Runs the manager, its creator and both generations' design drivers on a worker thread and checks
 * them through messages, traces and sent frames. The fixture installs the manager, lets it build
 * the creator and selector, and undoes this in reverse after each test. Tests publish parameters
 * or send stitch data, wait until the messages are handled, and then read the results. Latest
 * parameter values and similar caches are static, so they are reset before and after each test.
 */
#include "embroidery/emmcmdtansel/cmodulecmdmgrtansel.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "embroidery/ebyi/cmsgebystitchdata.h"
#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/emmcmd/cdrivespeeditem.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmd/icalculatethreadtension.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmdng/cebydesignng.h"
#include "embroidery/emmcmdng/cgetebyhooptype.h"
#include "embroidery/emmcmdng/cmodulecmdmgrng.h"
#include "embroidery/emmcmdng/cmovengmodule.h"
#include "embroidery/emmcmdtansel/cdrivespeeditemfactorytansel.h"
#include "embroidery/emmcmdtansel/cdrivespeeditemtansel.h"
#include "embroidery/emmcmdtansel/cebydesignselector.h"
#include "embroidery/emmcmdtansel/cebydesigntansel.h"
#include "embroidery/emmcmdtansel/cmodulecmdcreatortansel.h"
#include "embroidery/emmcmdtansel/cmovemoduledriverunningtansel.h"
#include "embroidery/emmcmdtansel/emmcmdtanseltrace.h"
#include "embroidery/testing/cmessagelog.h"
#include "embroidery/testing/publishparameter.h"
#include "io/pfei/pfeembroiderymoduleserials.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using EmbroideryTest::publish;
using EMMCmdTansel::CDriveSpeedItemTansel;
using EMMCmdTansel::CModuleCmdCreatorTansel;
using EMMCmdTansel::CModuleCmdMgrTansel;
using Stitch = EBYI::CEBYStitches::SStitch;

// A stored object of the run folder as the fake store keeps it: without the
// file's root element.
std::string storedObject(const std::string& path)
{
    // A file that can't be opened gives an empty text, which shows up later as a failed load.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string xml = text.str();
    // Removes the first opening and the first closing tag, and leaves a text without them
    // unchanged.
    for (const char* tag : { "<root>", "</root>" }) {
        const std::size_t at = xml.find(tag);
        if (at != std::string::npos)
            xml.erase(at, std::strlen(tag));
    }
    return xml;
}

std::string runFolderObject(const std::string& name)
{
    return storedObject(std::string(ZEL_EMBROIDERY_APPDATA) + "/" + name);
}

// Puts all records into a single layer of the given mode. The last index is inclusive: seven
// records give a layer from 0 to 6.
MMU::CRcPtr<EBYI::CEBYStitches> design(const std::vector<Stitch>& records, std::int32_t mode)
{
    MMU::CRcPtr<EBYI::CEBYStitches> stitches(new EBYI::CEBYStitches());
    for (const Stitch& record : records)
        stitches->addStitch(record);
    EBYI::CEBYStitches::CLayer layer;
    layer.mMode = mode;
    layer.mStitchIdxFirst = 0;
    layer.mStitchIdxLast = static_cast<std::int32_t>(records.size()) - 1;
    stitches->addLayer(layer);
    return stitches;
}

// Gives each test a freshly installed manager with its creator and selector, all used on the
// worker thread. The raw pointers belong to the manager or to the installed slots and are valid
// only between SetUp and TearDown.
class ModuleCmdMgrTanselTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        resetCaches();
        // The common item factory goes in first, so that the tests can see the creator's own
        // factory take its place.
        EMMCmd::CDriveSpeedItemFactory::install();
        EMMCmdTansel::installModuleCmdMgrTansel();
        // Tried on purpose after the first installation; the cast below fails if it replaced the
        // manager.
        EMMCmdNG::installModuleCmdMgrNG();
        mManager = dynamic_cast<CModuleCmdMgrTansel*>(EBYI::getModuleCmdMgr());
        ASSERT_NE(mManager, nullptr) << "the next generation installs nothing over the first";
        // The creator registers for parameter messages when it is made, so this happens on the
        // thread that is to receive them. The design is installed here too, before a test asks for
        // the drive-running move, which takes it once.
        on([this] {
            mManager->createCmdCreator();
            EBYI::IEbyDesign::setInstance(mManager->createDesign(worker.thread.get()));
        });
        mCreator = mManager->getCreator();
        mSelector = mManager->getDesignSelector();
    }
    void TearDown() override
    {
        // Termination comes first and lets go of the creator; removing the manager then deletes
        // the selector and clears the design slot, which the two expectations below confirm.
        on([this] {
            mManager->doPrepareTermination();
            EMMCmdTansel::removeModuleCmdMgrTansel();
        });
        EXPECT_EQ(EBYI::getModuleCmdMgr(), nullptr);
        EXPECT_EQ(EBYI::IEbyDesign::getInstance(), nullptr);
        EBYI::IDriveSpeedItemFactory::deleteInstance();
        // Some tests raise these trace levels, which would otherwise carry over into the next
        // test.
        EMMCmdTansel::getTraceArea().resetLevel();
        EMMCmdTansel::getTestTraceArea().resetLevel();
        resetCaches();
        WorkerFixture::TearDown();
        // Without a thread manager, which would ask the store for a thread.
        mPersistence.reset();
    }
    static void resetCaches()
    {
        // A latest value left over from an earlier test could otherwise choose the generation or
        // the draft mode here.
        PARI::resetLatestValues();
        EBYI::CMsgEBYHoopStatus::resetLast();
        EMMCmd::CDriveSpeedParameters::deleteInstance();
    }
    static void publishSerial(const std::string& serial)
    {
        publish(PARI::EBY_MODULE_SERIAL_NUMBER, new PARI::CVariant(serial));
    }
    void on(std::function<void()> work) { runOn(worker, std::move(work)); }
    void load(MMU::CRcPtr<EBYI::CEBYStitches> stitches)
    {
        EBYI::CMsgEBYStitchData::CMsgEBYStitchDataSender sender;
        // Sends the stitches and waits for the receivers, so a caller can read calculated values
        // straight after.
        sender.send(stitches.get());
        oxf::test::settle();
    }
    std::size_t tracedCount(const std::string& text) const
    {
        // Counts records that contain the text, so a record with two matches counts once.
        return static_cast<std::size_t>(std::count_if(traces->records.begin(), traces->records.end(),
            [&](const std::string& record) { return record.find(text) != std::string::npos; }));
    }
    EMMCmdTansel::CEbyDesignTansel& first() { return *mSelector->getFirstGenerationDesign(); }
    EMMCmdTansel::CDriveSpeedItemFactoryTansel& factory() { return *mCreator->getItemFactory(); }

    // Set only by the test that reads stored configurations, and empty in the others.
    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
    CModuleCmdMgrTansel* mManager = nullptr;
    CModuleCmdCreatorTansel* mCreator = nullptr;
    EMMCmdTansel::CEbyDesignSelector* mSelector = nullptr;
};

// Checks the state before the first message, then each serial text, then a message without a
// value. After each one the selector, the factory and the drive-running move must agree with the
// creator's flag.
TEST_F(ModuleCmdMgrTanselTest, TheSerialNumberChoosesTheGenerationOfAllThreeFollowersTogether)
{
    // Compared as strings, because comparing the character pointers would only compare addresses.
    EXPECT_EQ(std::string(CModuleCmdCreatorTansel::kSerialA), PFEI::kEmbroideryModuleSerialType1);
    EXPECT_EQ(std::string(CModuleCmdCreatorTansel::kSerialB), PFEI::kEmbroideryModuleSerialType2);
    EXPECT_EQ(EBYI::IDriveSpeedItemFactory::getInstance(), &factory())
        << "the creator's factory replaced the common one";
    EXPECT_EQ(mCreator->getHoopTypeQuery(), nullptr) << "before the first serial number";
    EXPECT_EQ(mSelector->getActiveDesign(), &first());
    EXPECT_FALSE(factory().isFirstGeneration()) << "the factory makes common items until then";
    EXPECT_TRUE(first().isActive());
    EXPECT_FALSE(mSelector->getNextGenerationDesign()->isActive());
    // Asking for the move here creates it before the messages, so the loop tests the switching of
    // an existing selector.
    auto* running = dynamic_cast<EMMCmdTansel::CMoveModuleDriveRunningSelector*>(mCreator->getMoveModuleDriveRunning());
    ASSERT_NE(running, nullptr);

    // The match is exact: a trailing space already makes the text an unknown serial, which selects
    // the next generation. The second serial shows that the first generation can go with the plain
    // query. The last row repeats the first one to prove that the switch back works.
    struct {
        const char* serial;
        bool firstGeneration;
        bool extendedQuery;
    } const cases[] = {
        { "0117000301", true, true },
        { "0217000302", true, false },
        { "", false, false },
        { "0117000301 ", false, false },
        { "0000000000", false, false },
        { "0117000301", true, true },
    };
    for (const auto& c : cases) {
        publishSerial(c.serial);
        EXPECT_EQ(mCreator->isFirstGeneration(), c.firstGeneration) << '"' << c.serial << '"';
        ASSERT_NE(mCreator->getHoopTypeQuery(), nullptr);
        EXPECT_EQ(dynamic_cast<EMMCmdNG::CGetExtEbyHoopType*>(mCreator->getHoopTypeQuery()) != nullptr, c.extendedQuery)
            << c.serial;
        EXPECT_EQ(factory().isFirstGeneration(), c.firstGeneration) << c.serial;
        EBYI::IEbyDesign* expected
            = c.firstGeneration ? static_cast<EBYI::IEbyDesign*>(&first()) : mSelector->getNextGenerationDesign();
        EXPECT_EQ(mSelector->getActiveDesign(), expected) << c.serial;
        EXPECT_EQ(first().isActive(), c.firstGeneration) << c.serial;
        EXPECT_EQ(mSelector->getNextGenerationDesign()->isActive(), !c.firstGeneration) << c.serial;
        // The active move's class tells the generation, as the next generation's move doesn't pass
        // this cast.
        EXPECT_EQ(dynamic_cast<EMMCmdTansel::CMoveModuleDriveRunningTansel*>(running->getActive()) != nullptr,
            c.firstGeneration)
            << c.serial;
    }

    // An undefined value keeps the flag and hands it on again.
    factory().setFirstGeneration(false);
    // The last case left the creator's flag at true and the line above set the factory to false.
    // If the factory reads true after the empty message, the flag was handed on; the unchanged
    // pointer shows that no new query was made.
    EMMCmd::IGetEbyHoopType* query = mCreator->getHoopTypeQuery();
    publish(PARI::EBY_MODULE_SERIAL_NUMBER, nullptr);
    EXPECT_TRUE(mCreator->isFirstGeneration());
    EXPECT_TRUE(factory().isFirstGeneration());
    EXPECT_EQ(mCreator->getHoopTypeQuery(), query);
    EXPECT_EQ(mManager->createDesign(worker.thread.get()), mSelector) << "one selector for the process";
}

// Goes from an empty store to a complete one and then takes single objects away, so that each
// failure has one known cause.
TEST_F(ModuleCmdMgrTanselTest, TheConfigurationFailsWithoutTheStrategyOrWithATableOfAnotherSize)
{
    mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
    PLAI::test::CFakePersistence& persistence = *mPersistence;
    EXPECT_FALSE(mManager->doReadConfiguration()) << "nothing stored";
    std::string table = "<EMBSRampStrategy ID=\"1 \"  VERSION=\"0 \">\r\n  <Data SIZE=\"2736 \">\r\n    ";
    // The text is well formed and its 2736 values match its SIZE, so only the number of values can
    // make the load fail.
    for (int i = 0; i < 2736; ++i)
        table += "1 ";
    persistence.stored["EMBSRampStrategy"] = table + "\r\n  </Data>\r\n</EMBSRampStrategy>\r\n";
    EXPECT_FALSE(mCreator->loadDriveSpeedStrategy());
    // A refused table must not overwrite the one in use, whose first value is still 21.
    EXPECT_EQ(EMMCmdTansel::getKernelTable()[0], 21.0) << "the table is kept";
    EXPECT_TRUE(mManager->doResolveRelations());
    EXPECT_FALSE(mSelector->doReadConfiguration()) << "nothing stored for the drivers";

    // The run folder's objects: the manager's and both drivers' configurations read.
    persistence.stored["EMBSRampStrategy"] = storedObject(ZEL_EMBS_RAMP_STRATEGY_XML);
    // The object name plus "1.xml" gives the file name, as in CSpeedStitchLength1.xml. The
    // strategy comes from its own path and is stored separately above.
    for (const char* name : { "EbyModuleEepromParams", "EMMCmdNG_EbyModule", "EbyDesignTansel", "EMM_DriveSpeedConfig",
             "EMM_FastRampConfig", "EMM_SlowRampConfig", "EMM_MediumRampExtCmdConfig", "EMM_SlowRampExtCmdConfig",
             "CSpeedStitchLength" })
        persistence.stored[name] = runFolderObject(std::string(name) + "1.xml");
    EXPECT_TRUE(mManager->doReadConfiguration());
    on([this] { EXPECT_TRUE(mSelector->doReadConfiguration()); });
    ASSERT_NE(first().getCalculator(), nullptr);
    std::string strategy;
    // These values come from the stored objects, so they show that the contents reached the driver
    // and not just that the load reported success.
    EXPECT_TRUE(first().getCalculator()->getStrategyName(strategy));
    EXPECT_EQ(strategy, "KroeteMitStdFaden");
    EXPECT_EQ(first().getDriveSpeedUtility().mMaxAccelerationPerRotation, 150);
    // Taking away one object must fail the selector's step, and later the missing strategy must
    // fail the manager's.
    persistence.stored.erase("CSpeedStitchLength");
    on([this] { EXPECT_FALSE(mSelector->doReadConfiguration()) << "without the speed/stitch-length table"; });
    persistence.stored.erase("EMBSRampStrategy");
    EXPECT_FALSE(mManager->doReadConfiguration());
}

// Loads small layers and compares their times in whole seconds. The parameters published on the
// way stay in force, so the order of the expectations matters.
TEST_F(ModuleCmdMgrTanselTest, LayerTimesFollowTheLayerKindTrimsAndDraftMode)
{
    // Set explicitly, because draft mode shortens the times, as the last part shows.
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(false));
    publishSerial(CModuleCmdCreatorTansel::kSerialA);
    EMMCmdTansel::getTraceArea().setLevel(TCSI::eTraceInfo);
    // The time is read from the same object that was sent, since the calculation writes it into
    // that object's layer.
    auto layerTime = [this](const std::vector<Stitch>& records, std::int32_t mode) {
        const MMU::CRcPtr<EBYI::CEBYStitches> stitches = design(records, mode);
        load(stitches);
        return stitches->getLayer(0)->mLayerTimeS;
    };
    // Ten stitches of 30 and 10: (30·3.6 + 25)·10 ms = 1.33 s.
    std::vector<Stitch> zudavarev;
    for (std::int16_t i = 1; i <= 10; ++i)
        zudavarev.push_back(Stitch { 0, 0, static_cast<std::int16_t>(30 * i), static_cast<std::int16_t>(10 * i) });
    zudavarev.push_back(Stitch { 2, 0, 300, 100 });
    // The 1.33 s are rounded to 1.
    EXPECT_EQ(layerTime(zudavarev, 5), 1);
    EXPECT_EQ(first().getStitchTimeObservable(), 1);
    EXPECT_FLOAT_EQ(first().getTurtleFactorObservable(), 1.5F);

    // The first field of a record is its kind: 0 is a stitch, 4 a trim and 2 the end of the layer.
    const std::vector<Stitch> end { Stitch { 2, 0, 0, 0 } };
    const std::vector<Stitch> trimmed { Stitch { 4, 0, 0, 0 }, Stitch { 2, 0, 0, 0 } };
    EXPECT_EQ(layerTime(end, 0), 2) << "a trim at the end of a standard layer";
    EXPECT_EQ(layerTime(end, 23), 2);
    EXPECT_EQ(layerTime(end, 1), 0) << "no trim after a cutwork layer";
    // Two trims of 2 s, the one inside and the one at the end, make 4 s.
    EXPECT_EQ(layerTime(trimmed, 0), 4) << "and at each trim inside it";
    // Inside a type-23 layer a trim is a stitch: 600 ms at the floor speed.
    EXPECT_EQ(layerTime(trimmed, 23), 3);
    publish(PARI::EBY_WIPE_ACTIVATED, new PARI::CVariant(true));
    // The wipe adds one second to the 2 s of the plain end trim.
    EXPECT_EQ(layerTime(end, 0), 3);
    publish(PARI::EBY_AUTO_TIE_ON, new PARI::CVariant(true));
    // The wipe is still on, so the tie-on accounts for the step from 3 to 9 s.
    EXPECT_EQ(layerTime(end, 0), 9);

    // Six trims of 500 ms: 3.0 s, 2 in draft mode.
    const std::vector<Stitch> six(6, Stitch { 4, 0, 0, 0 });
    std::vector<Stitch> sixAndEnd = six;
    sixAndEnd.push_back(Stitch { 2, 0, 0, 0 });
    EXPECT_EQ(layerTime(sixAndEnd, 5), 3);
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(true));
    EXPECT_EQ(layerTime(sixAndEnd, 5), 2);
    // Without the closing record the result must equal the 2 s of the same six trims with it,
    // still in draft mode.
    EXPECT_EQ(layerTime(six, 5), 2) << "data without an end of layer ends its last layer";
}

TEST_F(ModuleCmdMgrTanselTest, ADesignWithoutStitchesTracesOnlyTheFrameOfTheCalculation)
{
    publishSerial(CModuleCmdCreatorTansel::kSerialA);
    EMMCmdTansel::getTraceArea().setLevel(TCSI::eTraceInfo);
    // Drops the records of the set-up and the serial message, so the count below covers the
    // calculation alone.
    traces->records.clear();
    on([this] { first().calculateStitchTimes(); });
    EXPECT_EQ(traces->records.size(), 2u);
    EXPECT_TRUE(SERI::test::traced(*traces, "Start speed Calculation"));
    EXPECT_TRUE(SERI::test::traced(*traces, "End Speed Calculation"));
    EXPECT_EQ(first().getStitchTimeObservable(), 0);
    EXPECT_FLOAT_EQ(first().getTurtleFactorObservable(), 0.0F);
}

// Counts the kernel's trace lines to show that stitches with equal quantised deltas reuse one
// result instead of running the kernel again.
TEST_F(ModuleCmdMgrTanselTest, StitchesOfOneQuantisedDeltaShareOneKernelRun)
{
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(false));
    publishSerial(CModuleCmdCreatorTansel::kSerialA);
    EMMCmdTansel::getTestTraceArea().setLevel(TCSI::eTraceInfo);
    // Deltas 0 to 3 share 1, 4 to 7 share 5, and 258 counts as 2.
    std::vector<Stitch> records;
    std::int16_t x = 0;
    for (std::int16_t dx : { 0, 1, 2, 3, 258, 4, 7, 5 }) {
        // Records hold positions, not deltas, so the deltas are summed up: 0, 1, 3, 6, 264, 268,
        // 275 and 280.
        x = static_cast<std::int16_t>(x + dx);
        records.push_back(Stitch { 0, 0, x, 0 });
    }
    // The end record repeats the last position and so adds no new delta.
    records.push_back(Stitch { 2, 0, x, 0 });
    traces->records.clear();
    load(design(records, 0));
    // The eight stitches fall into two groups, and each group's x delta appears once in the trace,
    // with 1 for the unchanged y.
    EXPECT_EQ(tracedCount(",GS,"), 2u) << "two kernel runs";
    EXPECT_EQ(tracedCount(",1,1,GS,"), 1u);
    EXPECT_EQ(tracedCount(",5,1,GS,"), 1u);
    EXPECT_EQ(tracedCount("StitchIndex,HoopId,startX"), 1u) << "one header";
}

// Follows one move from the refused call through the sent frame and the acknowledgement to the
// final answer.
TEST_F(ModuleCmdMgrTanselTest, TheDriveRunningMoveSendsTheFrontItemsFrameAndChecksTheAnswer)
{
    publishSerial(CModuleCmdCreatorTansel::kSerialA);
    std::unique_ptr<EmbroideryTest::CMessageLog<EBYI::CMsgEBYSendData>> log;
    // The log receives messages, so it is made on the worker thread and also destroyed there at
    // the end.
    on([&] {
        log = std::make_unique<EmbroideryTest::CMessageLog<EBYI::CMsgEBYSendData>>(
            [](const EBYI::CMsgEBYSendData& m) { return m.getDataToSend(); });
    });
    auto& frames = *log;
    std::vector<Stitch> records;
    // Six steps of 20 and 5 lead to 120 and 30, where the closing record lies.
    for (std::int16_t i = 1; i <= 6; ++i)
        records.push_back(Stitch { 0, 0, static_cast<std::int16_t>(20 * i), static_cast<std::int16_t>(5 * i) });
    records.push_back(Stitch { 3, 0, 120, 30 });
    load(design(records, 0));
    publish(PARI::EBY_STITCH_INDEX, new PARI::CVariant(0));
    EMMCmd::IMoveModuleDriveRunning* move = mCreator->getMoveModuleDriveRunning();
    std::int32_t id = 0;
    std::int32_t result = -1;
    on([&] {
        // The buffer must be filled and the speeds calculated before the first item has a frame to
        // send.
        mSelector->LoadDataBuffer();
        mSelector->updateDriveSpeeds();
        auto* item = dynamic_cast<CDriveSpeedItemTansel*>(mSelector->getFirstDriveSpeedItem());
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->needsCalculation());
        id = item->getItemId();
        // An id one too high never matches, even at 255, where the byte wraps to 0.
        EXPECT_EQ(move->executeCmd(0, 0, 0, static_cast<std::uint8_t>(id + 1), 1), EMMCmd::eFailed);
        result = move->executeCmd(0, 0, 0, static_cast<std::uint8_t>(id), 1);
    });
    EXPECT_TRUE(SERI::test::traced(*traces, "Not correct item"));
    EXPECT_EQ(result, EMMCmd::ePending);
    const std::vector<std::string> sent = frames.take();
    // One frame for two calls proves that the refused one sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 48u);
    EXPECT_EQ(sent[0][0], 'A');

    auto* tansel = dynamic_cast<EMMCmdTansel::CMoveModuleDriveRunningTansel*>(
        static_cast<EMMCmdTansel::CMoveModuleDriveRunningSelector*>(move)->getActive());
    ASSERT_NE(tansel, nullptr);
    // Kept before the acknowledgement is evaluated, because that sends another frame; the later
    // answers therefore read the current number again.
    const std::int32_t request = tansel->getRequestId();
    EXPECT_EQ(tansel->getLastSendResult(), request);
    EXPECT_EQ(move->evaluateResponse(std::string(1, '\x06'), request), EMMCmd::eAcknowledged);
    ASSERT_EQ(frames.take().size(), 1u) << "the acknowledge asks for the final answer";
    // The final answer echoes the frame's target; a short one fails.
    std::string answer = std::string(1, 'a') + sent[0].substr(1, 4) + std::string(2, '\0');
    answer += static_cast<char>(EMMCmdNG::CMoveNGModule::checkByte(answer, answer.size()));
    // Cut to five bytes but given a matching check byte, so the answer fails for its length and
    // not for its checksum. The complete answer is still accepted afterwards.
    const std::string shortAnswer
        = answer.substr(0, 5) + static_cast<char>(EMMCmdNG::CMoveNGModule::checkByte(answer, 5));
    EXPECT_EQ(move->evaluateResponse(shortAnswer, tansel->getRequestId()), EMMCmd::eFailed);
    EXPECT_EQ(move->evaluateResponse(answer, tansel->getRequestId()), EMMCmd::eDone);
    for (const std::string& assertion : takeAssertions())
        ADD_FAILURE() << assertion;
    on([&] { log.reset(); });
}

} // namespace
