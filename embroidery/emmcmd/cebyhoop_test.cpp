/*
 * Tests the shared hoop behaviour through a minimal derived class, with hoop definitions put into
 * a test store. Each test detects a hoop by key, publishes selections or parameters where it needs
 * them, and compares the answers with numbers chosen in putHoop. Messages and the hoop manager
 * keep state outside the fixture, so that state is cleared before and after each test. Where a
 * result depends on a message just sent, the tests call settle before they look at it.
 */
#include "embroidery/emmcmd/cebyhoop.h"

#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/hgd/cmegahoop.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/testing/cmessagelog.h"
#include "embroidery/testing/publishparameter.h"
#include "machine/ccvi/cconditionitems.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using EmbroideryTest::publish;
using HGD::CPoint;

// The generation's part: the position as stored, the detected hoop by key.
class CTestHoop : public EMMCmd::CEbyHoop {
public:
    std::int32_t getPositionX() override { return getStoredPositionX(); }
    std::int32_t getPositionY() override { return getStoredPositionY(); }
    void updateHoopConditions() override {}
    // A key without a definition stores null, which is the same as no hoop detected.
    void detect(std::uint16_t key) { setDetectedHoop(HGD::CHoopMgr::getInstance().getHoop(key)); }
};

// "HoopType MovingStatus X Y" of each status.
class CStatusLog : public EmbroideryTest::CMessageLog<EBYI::CMsgEBYHoopStatus> {
public:
    // Turns each message into one string, so a test can compare content and order of several
    // messages in a single expectation.
    CStatusLog()
        : CMessageLog([](const EBYI::CMsgEBYHoopStatus& m) {
            return std::to_string(m.getHoopType()) + " " + std::to_string(m.getMovingStatus()) + " "
                + std::to_string(m.getPosInHoopX()) + " " + std::to_string(m.getPosInHoopY());
        })
    {
    }
};

class ModuleHoopTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        // Runs before the hoop object is built, because its constructor publishes condition items
        // that a later reset would wipe out.
        resetCaches();
        mStore = std::make_unique<HGD::test::CHoopStore>();
        // Oval and Square share hardware id 3, so a selection can switch between them. The others
        // cover the special cases: the name "Undef", hardware id 0, and id 10, which the free arm
        // test reaches through the shifted code.
        putHoop(21, "Oval", 3, { "" });
        putHoop(22, "Square", 3, { "" });
        putHoop(23, "Undef", 9, { "" });
        putHoop(24, "Empty", 0, { "" });
        putHoop(25, "Free arm", 10, { "" });
        mHoop = std::make_unique<CTestHoop>();
    }
    void TearDown() override
    {
        mHoop.reset();
        // Comes before the caches are cleared, so that messages still under way cannot fill them
        // again for the next test.
        oxf::test::settle();
        resetCaches();
        WorkerFixture::TearDown();
        // Without a thread manager, which would ask the store for a thread.
        mStore.reset();
    }
    static void resetCaches()
    {
        HGD::CHoopMgr::resetInstance();
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        EBYI::CMsgEBYSelectedVirtualHoop::channel().clearKeptMessage();
        EBYI::CMsgEBYHoopStatus::resetLast();
        PARI::resetLatestValues();
    }
    // Width and centre X are derived from the key, so an answer shows which hoop it came from: key
    // 22 has width 220 and centre X 22. The height of 140, the start point and the rectangle are
    // the same for each hoop.
    void putHoop(std::uint16_t key, const std::string& name, std::uint32_t hardwareId, std::vector<std::string> feet)
    {
        HGD::CHoop hoop(key);
        hoop.setHoopName(name);
        hoop.setHardwareId(hardwareId);
        hoop.setPresserFootNames(std::move(feet));
        hoop.setSize(CPoint(static_cast<std::int16_t>(key * 10), 140));
        hoop.setHoopCentre(CPoint(static_cast<std::int16_t>(key), 7));
        hoop.setStartPoint(CPoint(1, 2));
        hoop.setVerticalOffset(30);
        HGD::test::setRectangle(hoop, 0, 0, 100, 100);
        mStore->put(hoop);
    }
    static void select(std::uint32_t hardwareId, std::uint16_t key)
    {
        // The sender lives only for this call. getCurrentHoop reads the message later from what
        // the channel has kept.
        EBYI::CMsgEBYSelectedVirtualHoop::CMsgEBYSelectedVirtualHoopSender sender;
        sender.send(hardwareId, key);
        oxf::test::settle();
    }
    static bool fulfilled(const char* item)
    {
        return CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(CCVI::getConditionItemId(item));
    }

    std::unique_ptr<HGD::test::CHoopStore> mStore;
    std::unique_ptr<CTestHoop> mHoop;
};

TEST_F(ModuleHoopTest, WithoutAHoopEveryQueryAnswersNothing)
{
    EXPECT_EQ(mHoop->getHoopType(), 0);
    EXPECT_FALSE(mHoop->isHoopKnown());
    EXPECT_EQ(mHoop->getHoopCentreX(), 0);
    EXPECT_EQ(mHoop->getStartPointY(), 0);
    EXPECT_EQ(mHoop->getHoopWidth(), 0);
    EXPECT_EQ(mHoop->getDetectedHardwareId(), 0U);
    EXPECT_FALSE(mHoop->isPointInCurrentHoop(5, 5));
    // The store holds no hoop named "Mega" here, so this covers the failed cast as well.
    EXPECT_EQ(mHoop->getMegaHoopPart(5, 5), 0);
}

TEST_F(ModuleHoopTest, ASelectionCountsOnlyForTheHardwareIdOfTheDetectedHoop)
{
    mHoop->detect(21);
    EXPECT_EQ(mHoop->getHoopType(), 21) << "no selection yet";
    // Key 22 exists, but the selection names hardware id 4 while the detected hoop has 3, so it
    // must be ignored.
    select(4, 22);
    EXPECT_EQ(mHoop->getHoopType(), 21) << "another hardware id";
    select(3, 22);
    EXPECT_EQ(mHoop->getHoopType(), 22);
    EXPECT_EQ(mHoop->getHoopWidth(), 220);
    EXPECT_EQ(mHoop->getHoopCentreX(), 22);
    // The start point Y of 2 plus the vertical offset of 30.
    EXPECT_EQ(mHoop->getStartPointY(), 32) << "with the vertical offset";
    EXPECT_TRUE(mHoop->isHoopKnown());
}

TEST_F(ModuleHoopTest, AnUndefHoopIsUnknownButAnswersItsGeometry)
{
    mHoop->detect(23);
    EXPECT_FALSE(mHoop->isHoopKnown());
    EXPECT_EQ(mHoop->getHoopHeight(), 140);
    EXPECT_TRUE(mHoop->isPointInCurrentHoop(50, 50));
}

TEST_F(ModuleHoopTest, MovesBetweenTheMegaHoopPartsAreOneOrTwoSteps)
{
    HGD::CMegaHoop mega(40);
    mega.setHoopName("Mega");
    mega.setPresserFootNames({ "" });
    mega.getLowerHoop().setObjectId(41);
    mega.getLowerHoop().setHoopName("MegaLower");
    mega.getMiddleHoop().setObjectId(42);
    mega.getMiddleHoop().setHoopName("MegaMiddle");
    mega.getUpperHoop().setObjectId(43);
    mega.getUpperHoop().setHoopName("MegaUpper");
    // The point (5, 5) queried at the end lies in this rectangle, which is why the middle part's
    // key 42 is expected there.
    HGD::test::setRectangle(mega.getMiddleHoop(), 0, 0, 10, 10);
    mStore->put(mega);
    // The mega hoop enters the store after SetUp, so the manager is reset before the lookups below
    // rely on the new definitions.
    HGD::CHoopMgr::resetInstance();
    // The first six cases are the moves between two different parts. The last two give 0 for
    // different reasons: 21 is a hoop but no mega hoop part, and 99 has no definition.
    const struct {
        std::uint16_t from, to;
        std::int32_t offset;
    } cases[] = { { 41, 43, -1600 }, { 41, 42, -800 }, { 43, 41, 1600 }, { 43, 42, 800 }, { 42, 43, -800 },
        { 42, 41, 800 }, { 21, 43, 0 }, { 41, 99, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(mHoop->getMegaHoopOffset(c.from, c.to), c.offset) << c.from << "->" << c.to;
    EXPECT_EQ(mHoop->getMegaHoopPart(5, 5), 42);
}

TEST_F(ModuleHoopTest, ThePointTestOfTheSetTakesTheHoopOfTheSameNameForTheAttachedFoot)
{
    EXPECT_FALSE(mHoop->isPointInCurrentHoopOfSet(50, 50)) << "no hoop";
    mHoop->detect(21);
    publish(PARI::ZEL_PRESSER_FOOT_NAME, new PARI::CVariant("Foot A"));
    EXPECT_EQ(mHoop->getHoopSetName(), "Foot A");
    EXPECT_TRUE(mHoop->isPointInCurrentHoopOfSet(50, 50));
    // X 150 lies beyond the 100 wide rectangle of the hoop, though within its set width of 210, so
    // the test follows the outline and not the size.
    EXPECT_FALSE(mHoop->isPointInCurrentHoopOfSet(150, 50));
    EXPECT_TRUE(mHoop->isPointInHoop(22, 50, 50));
    EXPECT_FALSE(mHoop->isPointInHoop(99, 50, 50));
}

TEST_F(ModuleHoopTest, TheFreeArmShiftsTheModuleHoopCodeBySixteen)
{
    EXPECT_EQ(mHoop->getHoopKeyFromModuleCode(3), 21);
    // No hoop has hardware id 250, so the key is 0. The same code finds a hoop once the free arm
    // is attached.
    EXPECT_EQ(mHoop->getHoopKeyFromModuleCode(250), 0);
    publish(PARI::EBY_FREEARM_IS_ATTACHED, new PARI::CVariant(true));
    // 250 + 16 is 266, which wraps to 10, the hardware id of hoop 25.
    EXPECT_EQ(mHoop->getHoopKeyFromModuleCode(250), 25);
}

TEST_F(ModuleHoopTest, TheStatusCarriesTheStoredPositionAndClearingCarriesNoHoop)
{
    std::unique_ptr<CStatusLog> log;
    // The log is built on the worker and also destroyed there at the end of the test.
    runOn(worker, [&log] { log = std::make_unique<CStatusLog>(); });
    mHoop->detect(21);
    mHoop->setPositionX(120);
    mHoop->setPositionY(-40);
    mHoop->sendHoopStatus(3);
    mHoop->clearHoopStatus();
    oxf::test::settle();
    // The first entry is the key of the detected hoop, the moving status passed in and the stored
    // position. The second is what clearHoopStatus sends, whatever hoop is detected.
    EXPECT_EQ(log->take(), (std::vector<std::string> { "21 3 120 -40", "0 1 0 0" }));
    EXPECT_EQ(EBYI::CMsgEBYHoopStatus::getLastPosInHoopX(), 0);
    runOn(worker, [&log] { log.reset(); });
}

TEST_F(ModuleHoopTest, AHoopWithAHardwareIdIsAttachedAndHardwareIdZeroIsNot)
{
    // updateAttachConditions looks this area up by its name and writes the text only if warnings
    // are enabled, so both must match for the trace check below.
    TCSI::CTraceArea area("EBY", TCSI::eTraceWarning);
    traces->connected = true;
    EXPECT_TRUE(fulfilled("DetachEmbroideryHoop"));
    EXPECT_FALSE(fulfilled("AttachEmbroideryHoop"));
    // Nothing is detected yet, so the current hoop is null and the items change from detached to
    // attached.
    mHoop->updateAttachConditions();
    oxf::test::settle();
    EXPECT_TRUE(fulfilled("AttachEmbroideryHoop")) << "an unknown hoop counts as attached";
    EXPECT_TRUE(SERI::test::traced(*traces, "Unknown hoop is attached"));
    // Hoop 24 has hardware id 0. Coming from the attached state, it checks the way back to
    // detached.
    mHoop->detect(24);
    mHoop->updateAttachConditions();
    oxf::test::settle();
    EXPECT_FALSE(fulfilled("AttachEmbroideryHoop"));
    EXPECT_TRUE(fulfilled("DetachEmbroideryHoop"));
    // From detached to attached again, this time with a known hoop.
    mHoop->detect(21);
    mHoop->updateAttachConditions();
    oxf::test::settle();
    EXPECT_TRUE(fulfilled("AttachEmbroideryHoop"));
}

} // namespace
