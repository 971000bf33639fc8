#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/cmsgebystitchingstatus.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/cdrivespeeditem.h"
#include "embroidery/emmcmd/emmcmdregistration.h"
#include "embroidery/emmcmd/emmcmdtrace.h"
#include "embroidery/emmcmd/iebystartpositionisinhooparea.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imodulemoveparameters.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/testing/cstubhoop.h"
#include "messaging/testing/ccmdscripttest.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using EBYI::IDriveSpeedItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A design driver that is only its queue, and the calls it was given.
class CQueueDesign : public EBYI::IEbyDesign {
public:
    ~CQueueDesign() override { clear(); }
    void clear()
    {
        for (IDriveSpeedItem* item : items)
            delete item;
        items.clear();
    }
    std::int32_t updateDriveSpeeds() override
    {
        calls.emplace_back("update");
        return 0;
    }
    void deactivate() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    void doPrepareTermination(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void clearDriveSpeedItems() override { calls.emplace_back("clear"); }
    void activate() override {}
    IDriveSpeedItem* getDriveSpeedItem(std::int32_t index) override
    {
        return index >= 0 && index < static_cast<std::int32_t>(items.size()) ? items[index] : nullptr;
    }
    IDriveSpeedItem* getFirstDriveSpeedItem() override { return getDriveSpeedItem(0); }
    std::int32_t getCurrentLayerIndex() override { return 3; }
    std::int32_t getRemainingLayerTime() override { return 40; }
    std::int32_t getStitchCount() override { return stitchCount; }
    std::int32_t getCurrentStitchIndex() override { return 0; }
    std::int32_t getStitchX(std::int32_t) override { return 0; }
    std::int32_t getStitchY(std::int32_t) override { return 0; }
    std::int32_t getRemainingDesignTime() override { return 900; }
    bool insertDriveSpeedItem(std::int32_t index, IDriveSpeedItem* item) override
    {
        if (index < 0 || index > static_cast<std::int32_t>(items.size()))
            return false;
        items.insert(items.begin() + index, item);
        return true;
    }
    void LoadDataBuffer() override { calls.emplace_back("load"); }
    std::int32_t loadNextDriveSpeedItem() override
    {
        calls.emplace_back("next");
        return 0;
    }
    void pushFrontDriveSpeedItem(IDriveSpeedItem* item) override { items.insert(items.begin(), item); }

    // A move from its start to the target.
    IDriveSpeedItem& add(std::int32_t reason, std::int32_t fromX, std::int32_t fromY, std::int32_t toX,
        std::int32_t toY, std::int32_t stitchIndex = 0)
    {
        IDriveSpeedItem* item = factory.createItem();
        item->setStopReason(reason);
        item->setPositionX(toX);
        item->setPositionY(toY);
        item->setDeltaX(toX - fromX);
        item->setDeltaY(toY - fromY);
        item->computeLength();
        item->setStitchIndex(stitchIndex);
        items.push_back(item);
        return *item;
    }
    // Regular stitches through the points, from the first.
    void path(const std::vector<std::pair<std::int32_t, std::int32_t>>& points, std::int32_t reason = 3)
    {
        for (std::size_t i = 1; i < points.size(); ++i)
            add(reason, points[i - 1].first, points[i - 1].second, points[i].first, points[i].second,
                static_cast<std::int32_t>(i));
    }
    // "x,y/dx,dy@index v<speed>" of each item.
    std::vector<std::string> moves() const
    {
        std::vector<std::string> result;
        for (IDriveSpeedItem* item : items)
            result.push_back(std::to_string(item->getTargetX()) + "," + std::to_string(item->getTargetY()) + "/"
                + std::to_string(item->getDeltaX()) + "," + std::to_string(item->getDeltaY()) + "@"
                + std::to_string(item->getStitchIndex()) + " v" + std::to_string(item->getDriveSpeed()));
        return result;
    }

    EMMCmd::CDriveSpeedItemFactory factory;
    std::vector<IDriveSpeedItem*> items;
    std::int32_t stitchCount = 100;
    std::vector<std::string> calls;
};

// The current hoop holds x < 100; the position is (1000, 2000).
class CTestHoop : public EmbroideryTest::CStubHoop {
public:
    std::int32_t getPositionX() override { return 1000; }
    std::int32_t getPositionY() override { return 2000; }
    bool isPointInCurrentHoop(std::int32_t x, std::int32_t) override { return x < 100; }
    void sendHoopStatus(std::int32_t moving) override { calls.push_back("status " + std::to_string(moving)); }
    void setPositionX(std::int32_t x) override { calls.push_back("x " + std::to_string(x)); }
    void setPositionY(std::int32_t y) override { calls.push_back("y " + std::to_string(y)); }

    std::vector<std::string> calls;
};

// Points with x < 200 lie in hoop 77 at their stitch index's offset.
class COtherHoops : public EMMCmd::IEbyStartPositionIsInHoopArea {
public:
    std::uint16_t getHoopTypeAt(std::int32_t, std::int32_t, std::int32_t index) override
    {
        return static_cast<std::uint16_t>(77 + index);
    }
    bool isInOtherHoop(std::int32_t x, std::int32_t) override { return x < 200; }
};

class CTestCreator : public EMMCmd::IModuleCmdCreator {
public:
    std::shared_ptr<EMMCmd::IGetEbyHoopType> getHoopTypeQuery() override { return nullptr; }
    EMMCmd::IEbyStartPositionIsInHoopArea* createStartPositionCheck() override
    {
        return withObjects ? new COtherHoops() : nullptr;
    }
    EMMCmd::IMoveModuleDriveRunning* getMoveModuleDriveRunning() override { return nullptr; }
    EMMCmd::IMoveModuleOffset* createMoveModuleOffset() override { return nullptr; }
    EMMCmd::IModuleMoveParameters* createModuleMoveParameters() override
    {
        return withObjects ? new EMMCmd::IModuleMoveParameters() : nullptr;
    }
    EMMCmd::IMoveModuleToReferencePosition* createMoveModuleToReferencePosition() override { return nullptr; }

    bool withObjects = true;
};

class ModuleCommandTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        EBYI::registerMessages();
        EMMCmd::registerCommands();
        PARI::resetLatestValues();
        EBYI::CMsgEBYHoopStatus::resetLast();
        EBYI::CMsgEBYStitchingStatus::channel().clearKeptMessage();
        EBYI::IEbyDesign::setInstance(&mDesign);
        EMMCmd::IModuleCmdCreator::setInstance(mCreator = new CTestCreator());
        EBYI::IDriveSpeedItemFactory::setInstance(new EMMCmd::CDriveSpeedItemFactory());
    }
    void TearDown() override
    {
        CCmdScriptTest::TearDown();
        // Without a thread manager, which the store would ask for a thread.
        mStore.reset();
        EBYI::IDriveSpeedItemFactory::deleteInstance();
        EMMCmd::IModuleCmdCreator::removeInstance();
        EBYI::IEbyDesign::setInstance(nullptr);
        EBYI::IEbyHoop::clearInstance(&mHoop);
        HGD::CHoopMgr::resetInstance();
        EBYI::CMsgEBYHoopStatus::resetLast();
        EBYI::CMsgEBYStitchingStatus::channel().clearKeptMessage();
        PARI::resetLatestValues();
    }
    CMDITest::CScriptRun& run(const std::string& command)
    {
        CMDITest::CScriptRun& started = start(script({ command }));
        oxf::test::settle();
        return started;
    }
    std::string result(const std::string& command) { return run(command).result(); }
    static std::string check(const char* type, std::uint32_t stitches, std::int32_t distance, std::int32_t max)
    {
        return element(type,
            value("Stitches", std::to_string(stitches)) + value("Distance", std::to_string(distance))
                + value("MaxStitchLength", std::to_string(max)));
    }
    static std::string insert(const char* type, std::int32_t max)
    {
        return element(type, value("MaxStitchLength", std::to_string(max)));
    }
    static void publish(PARI::PARAM_ID id, std::int32_t number)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(number))));
        oxf::test::settle();
    }
    void reasons(const std::vector<std::int32_t>& stops)
    {
        std::int32_t x = 0;
        for (std::int32_t reason : stops) {
            mDesign.add(reason, x, 0, x + 10, 0);
            x += 10;
        }
    }
    std::vector<std::int32_t> designSpeeds() const
    {
        std::vector<std::int32_t> speeds;
        for (IDriveSpeedItem* item : mDesign.items)
            speeds.push_back(item->getDesignDriveSpeed());
        return speeds;
    }

    CQueueDesign mDesign;
    CTestHoop mHoop;
    CTestCreator* mCreator = nullptr;
    std::unique_ptr<HGD::test::CHoopStore> mStore;
};

TEST_F(ModuleCommandTest, ACutIsAnyItemThatIsNoRegularStitch)
{
    EXPECT_EQ(result(element("CCmdEMMCheckCut")), "failed") << "empty queue";
    reasons({ 3, 3, 3 });
    EXPECT_EQ(result(element("CCmdEMMCheckCut")), "failed");
    reasons({ 3, 7, 3 });
    EXPECT_EQ(result(element("CCmdEMMCheckCut")), "successful");
    EBYI::IEbyDesign::setInstance(nullptr);
    EXPECT_EQ(result(element("CCmdEMMCheckCut")), "failed") << "no design driver";
}

TEST_F(ModuleCommandTest, ATieOffIsFoundAtAStopThatNeedsNoneOrInStitchesTurningBack)
{
    for (std::int32_t stop : { 2, 5, 12 }) {
        mDesign.clear();
        reasons({ 3, 3, stop, 8 });
        EXPECT_EQ(result(check("CCmdEMMCheckTieOff", 100, 0, 0)), "successful") << stop;
    }
    // Forward to 20, back to 15 and 11, then a jump to the trim.
    mDesign.clear();
    mDesign.path({ { 0, 0 }, { 3, 0 }, { 10, 0 }, { 20, 0 }, { 15, 0 }, { 11, 0 } });
    mDesign.add(7, 11, 0, 90, 0);
    mDesign.add(8, 90, 0, 90, 0);
    struct {
        std::uint32_t stitches;
        std::int32_t distance;
        std::int32_t max;
        const char* result;
    } const cases[] = {
        { 3, 1, 10, "successful" }, // from 11: 0, 4, 9, then back to 1
        { 3, 0, 10, "failed" }, { 2, 1, 10, "failed" }, // the turn lies beyond the stitches looked at
        { 3, 1, 9, "failed" }, // a stitch longer than the limit
        { 0, 1, 10, "failed" }, { 4, 0, 10, "failed" },
        { 5, 1, 10, "failed" }, // the range would start before the first item
    };
    for (const auto& c : cases)
        EXPECT_EQ(result(check("CCmdEMMCheckTieOff", c.stitches, c.distance, c.max)), c.result)
            << c.stitches << " " << c.distance << " " << c.max;
    mDesign.clear();
    reasons({ 3, 3 });
    EXPECT_EQ(result(check("CCmdEMMCheckTieOff", 1, 100, 100)), "failed") << "no stop at all";
}

TEST_F(ModuleCommandTest, ATieOnIsFoundInTheFirstRegularStitchesTurningBackToTheStart)
{
    mDesign.path({ { 0, 0 }, { 10, 0 }, { 20, 0 }, { 5, 0 }, { 50, 0 } });
    struct {
        std::uint32_t stitches;
        std::int32_t distance;
        std::int32_t max;
        const char* result;
    } const cases[] = {
        { 3, 5, 20, "successful" },
        { 3, 4, 20, "failed" },
        { 2, 5, 20, "failed" },
        { 3, 5, 14, "failed" }, // the stitch back is 15 long
        { 1, 100, 100, "failed" },
        { 0, 100, 100, "failed" },
        { 9, 5, 100, "successful" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(result(check("CCmdEMMCheckTieOn", c.stitches, c.distance, c.max)), c.result)
            << c.stitches << " " << c.distance << " " << c.max;
    mDesign.items[1]->setStopReason(7);
    EXPECT_EQ(result(check("CCmdEMMCheckTieOn", 3, 5, 20)), "failed") << "a jump among the first stitches";
}

TEST_F(ModuleCommandTest, ATieOffGoesBackAlongTheLastStitchesAndForwardAgainAtTheLowestSpeed)
{
    struct {
        std::int32_t max;
        std::vector<std::string> tie;
    } const cases[] = {
        { 100,
            { "30,0/10,0@4 v100", "20,0/-10,0@4 v100", "10,0/-10,0@4 v100", "20,0/10,0@4 v100", "30,0/10,0@4 v100" } },
        { 5, { "30,0/10,0@4 v100", "25,0/-5,0@4 v100", "20,0/-5,0@4 v100", "25,0/5,0@4 v100", "30,0/5,0@4 v100" } },
    };
    for (const auto& c : cases) {
        mDesign.clear();
        mDesign.path({ { 0, 0 }, { 0, 10 }, { 10, 0 }, { 20, 0 }, { 30, 0 } });
        mDesign.add(8, 30, 0, 30, 0, 9);
        for (IDriveSpeedItem* item : mDesign.items)
            item->setSpeed(700);
        EXPECT_EQ(result(insert("CCmdEMMInsertTieOff", c.max)), "successful");
        std::vector<std::string> moves = mDesign.moves();
        ASSERT_EQ(moves.size(), 9u);
        EXPECT_EQ(std::vector<std::string>(moves.begin() + 3, moves.begin() + 8), c.tie) << c.max;
        EXPECT_EQ(moves[8], "30,0/0,0@9 v700") << "the stop stays as it was";
    }
    // Fewer than three stitches before the stop: nothing changes.
    mDesign.clear();
    mDesign.path({ { 0, 0 }, { 10, 0 }, { 20, 0 } });
    mDesign.add(8, 20, 0, 20, 0);
    const std::vector<std::string> before = mDesign.moves();
    EXPECT_EQ(result(insert("CCmdEMMInsertTieOff", 100)), "failed");
    EXPECT_EQ(mDesign.moves(), before);
    // An auto-trim counts as the third stitch.
    mDesign.items.back()->setStopReason(9);
    EXPECT_EQ(result(insert("CCmdEMMInsertTieOff", 100)), "successful");
    EXPECT_EQ(mDesign.items.size(), 7u);
}

TEST_F(ModuleCommandTest, ATieOnStitchesForwardTwiceAndBackTwiceBeforeTheFirstStitch)
{
    mDesign.add(3, 0, 0, 40, 0, 5);
    mDesign.add(3, 40, 0, 50, 0, 6);
    EXPECT_EQ(result(insert("CCmdEMMInsertTieOn", 10)), "successful");
    EXPECT_THAT(mDesign.moves(),
        ElementsAre("10,0/10,0@0 v100", "20,0/10,0@0 v100", "10,0/-10,0@0 v100", "0,0/-10,0@0 v100", "40,0/40,0@5 v100",
            "50,0/10,0@6 v100"));

    mDesign.clear();
    mDesign.add(3, 0, 0, 0, 0, 4); // without length: the next one is the first stitch
    mDesign.add(3, 0, 0, 40, 0, 5);
    mDesign.add(3, 40, 0, 50, 0, 6);
    EXPECT_EQ(result(insert("CCmdEMMInsertTieOn", 100)), "successful");
    const std::vector<std::string> moves = mDesign.moves();
    EXPECT_THAT(std::vector<std::string>(moves.begin(), moves.begin() + 4),
        ElementsAre("40,0/40,0@5 v100", "50,0/10,0@0 v100", "40,0/-10,0@0 v100", "0,0/-40,0@0 v100"))
        << "a short first stitch keeps its index";

    mDesign.clear();
    mDesign.add(3, 0, 0, 40, 0, 5);
    EXPECT_EQ(result(insert("CCmdEMMInsertTieOn", 10)), "failed") << "a single stitch";
    EXPECT_EQ(mDesign.items.size(), 1u);
}

TEST_F(ModuleCommandTest, TheTieOffSpeedSlowsTheStitchesBeforeTheFirstStop)
{
    reasons({ 3, 3, 3, 3, 7, 8 }); // the stop is behind a jump: index 3
    struct {
        const char* stitches;
        std::vector<std::int32_t> speeds;
    } const cases[] = {
        { "2", { 900, 900, 100, 100, 900, 900 } },
        { "3", { 900, 100, 100, 100, 900, 900 } },
        { "4", { 900, 900, 900, 900, 900, 900 } }, // would reach the first item
        { "0", { 900, 900, 900, 900, 900, 900 } },
    };
    for (const auto& c : cases) {
        for (IDriveSpeedItem* item : mDesign.items)
            item->setDesignDriveSpeed(900);
        EXPECT_EQ(result(element("CCmdEMMTieOffSpeed", value("Stitches", c.stitches))), "successful");
        EXPECT_EQ(designSpeeds(), c.speeds) << c.stitches;
    }
    mDesign.clear();
    reasons({ 3, 3 });
    EXPECT_EQ(result(element("CCmdEMMTieOffSpeed", value("Stitches", "1"))), "failed") << "no stop";
}

TEST_F(ModuleCommandTest, TheBufferCommandTracesWhatItDidAfterItEnded)
{
    setCmdiLevel(TCSI::eTraceInfo);
    struct {
        const char* setting;
        const char* call;
        const char* text;
        const char* result;
    } const cases[] = {
        { "0", "clear", "empty buffer", "successful" },
        { "1", "load", "load buffer", "successful" },
        { "2", "next", "process buffer", "successful" },
        { "3", nullptr, "unknown request", "failed" },
    };
    for (const auto& c : cases) {
        mDesign.calls.clear();
        clearLines();
        EXPECT_EQ(result(element("CCmdEMMInitialiseStitchDataBuffer", value("Setting", c.setting))), c.result);
        EXPECT_EQ(mDesign.calls, c.call != nullptr ? std::vector<std::string> { c.call } : std::vector<std::string> {});
        EXPECT_THAT(linesWith("CMDI", "buffer"),
            ::testing::Contains(std::string("CCmdEMMInitialiseStitchDataBuffer: ") + c.text)
                .Times(std::string(c.text) == "unknown request" ? 0 : 1));
        EXPECT_THAT(linesWith("CMDI", "request"),
            ::testing::Contains(std::string("CCmdEMMInitialiseStitchDataBuffer: unknown request"))
                .Times(std::string(c.text) == "unknown request" ? 1 : 0));
    }
    mDesign.stitchCount = 0;
    clearLines();
    EXPECT_EQ(result(element("CCmdEMMInitialiseStitchDataBuffer", value("Setting", "3"))), "failed");
    EXPECT_THAT(linesWith("CMDI", "request"), IsEmpty()) << "no design: no trace";
}

TEST_F(ModuleCommandTest, TheFrontItemGoesIntoVariables)
{
    EXPECT_EQ(result(element("CCmdEMMStitchDataToVariable",
                  text("PositionX", "x") + text("PositionY", "y") + text("StitchLength", "l") + text("StitchIndex", "i")
                      + text("StopReason", "r"))),
        "failed")
        << "empty queue";
    IDriveSpeedItem& front = mDesign.add(8, 10, 20, 13, 24, -1);
    front.setSpeed(640);
    front.setReleaseConf(1.5);
    front.setRampSetId(6);
    front.setExtendedMove(true);
    CMDITest::CScriptRun& data = run(element("CCmdEMMStitchDataToVariable",
        text("PositionX", "x") + text("PositionY", "y") + text("StitchLength", "l") + text("StitchIndex", "i")
            + text("StopReason", "r")));
    EXPECT_EQ(data.result(), "successful");
    EXPECT_EQ(data.variable("x"), 13);
    EXPECT_EQ(data.variable("y"), 24);
    EXPECT_EQ(data.variable("l"), 5);
    EXPECT_EQ(data.variable("i"), 4294967295.0) << "taken as unsigned";
    EXPECT_EQ(data.variable("r"), 8);

    EMMCmd::getTestTraceArea().setLevel(TCSI::eTraceInfo);
    const std::string parameters = element("CCmdEMMModuleMoveParametersToVariable",
        text("DriveSpeed", "v") + text("EfRelease", "release") + text("EfStop", "stop") + text("UseExtMoveCmd", "ext")
            + text("RampSetId", "ramp"));
    CMDITest::CScriptRun& moved = run(parameters);
    EXPECT_EQ(moved.result(), "successful");
    EXPECT_EQ(moved.variable("v"), 640);
    EXPECT_EQ(moved.variable("release"), 1.5);
    EXPECT_EQ(moved.variable("stop"), 0);
    EXPECT_EQ(moved.variable("ext"), 1);
    EXPECT_EQ(moved.variable("ramp"), 6);
    EXPECT_THAT(mDesign.calls, ElementsAre("update"));
    const std::vector<std::string> rows = texts("EMMCmd_Test");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 18), "StitchIndex,startX");

    mCreator->withObjects = false;
    EXPECT_EQ(result(parameters), "failed") << "no move parameters";
    EMMCmd::getTestTraceArea().setLevel(TCSI::eTraceWarning);
}

TEST_F(ModuleCommandTest, TheStitchingStatusComesFromTheDesignAndTheStitchIndexParameter)
{
    publish(PARI::EBY_STITCH_INDEX, 42);
    EXPECT_EQ(result(element("CCmdEMMStitchingStatus")), "successful");
    const MMU::CRcPtr<const EBYI::CMsgEBYStitchingStatus> status = EBYI::CMsgEBYStitchingStatus::getLastMessage();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->getStitchIndex(), 42u);
    EXPECT_EQ(status->getLayerIndex(), 3u);
    EXPECT_EQ(status->getLayerTime(), 40);
    EXPECT_EQ(status->getTotalTime(), 900);
    EXPECT_EQ(result(element("CCmdEMMDesignLoaded")), "successful");
    mDesign.stitchCount = 0;
    EXPECT_EQ(result(element("CCmdEMMStitchingStatus")), "failed");
    EXPECT_EQ(result(element("CCmdEMMDesignLoaded")), "failed");
}

TEST_F(ModuleCommandTest, HoopCommandsNeedTheModuleHoop)
{
    const std::string set = element(
        "CCmdEMMSetHoopPositions", value("PositionX", "5") + value("PositionY", "6") + value("MovingStatus", "1"));
    const std::string inside
        = element("CCmdEMMEbyPositionIsInHoopArea", value("PositionX", "-950") + value("PositionY", "0"));
    for (const std::string& command : { set, inside, element("CCmdEMMCmdUserCancelled") })
        EXPECT_EQ(result(command), "failed") << command;
    EBYI::IEbyHoop::setInstance(&mHoop);
    EXPECT_EQ(result(set), "successful");
    EXPECT_EQ(result(element("CCmdEMMCmdUserCancelled")), "successful");
    EXPECT_THAT(mHoop.calls, ElementsAre("x 5", "y 6", "status 1", "status 2"));
    EXPECT_EQ(result(inside), "successful") << "an offset from the hoop position";
    EXPECT_EQ(result(element("CCmdEMMEbyPositionIsInHoopArea", value("PositionX", "-900") + value("PositionY", "0"))),
        "failed");
}

TEST_F(ModuleCommandTest, AStartPositionOutsideTheHoopNamesTheHoopThatHoldsIt)
{
    EBYI::IEbyHoop::setInstance(&mHoop);
    struct {
        const char* x;
        const char* result;
        double key;
    } const cases[] = { { "50", "successful", 0 }, { "150", "failed", 80 }, { "250", "failed", 0 } };
    for (const auto& c : cases) {
        CMDITest::CScriptRun& checked = run(element("CCmdEMMEbyStartPositionIsInHoopArea",
            text("HoopType", "hoop") + value("PositionX", c.x) + value("PositionY", "0") + value("StitchIndex", "3")));
        EXPECT_EQ(checked.result(), c.result) << c.x;
        EXPECT_EQ(checked.variable("hoop"), c.key) << c.x;
    }
    mCreator->withObjects = false;
    CMDITest::CScriptRun& unchecked = run(element("CCmdEMMEbyStartPositionIsInHoopArea",
        text("HoopType", "hoop") + value("PositionX", "50") + value("PositionY", "0") + value("StitchIndex", "3")));
    EXPECT_EQ(unchecked.result(), "failed");
    EXPECT_FALSE(unchecked.hasVariable("hoop"));
}

TEST_F(ModuleCommandTest, ACommandPreparedAfterTheCreatorWentFailsWithoutCrashing)
{
    EBYI::IEbyHoop::setInstance(&mHoop);
    mDesign.add(3, 0, 0, 10, 0);
    EMMCmd::IModuleCmdCreator::removeInstance();
    mCreator = nullptr;
    const std::string commands[] = {
        element("CCmdEMMEbyStartPositionIsInHoopArea",
            text("HoopType", "hoop") + value("PositionX", "50") + value("PositionY", "0") + value("StitchIndex", "3")),
        element("CCmdEMMModuleMoveParametersToVariable",
            text("DriveSpeed", "v") + text("EfRelease", "release") + text("EfStop", "stop")
                + text("UseExtMoveCmd", "ext") + text("RampSetId", "ramp")),
    };
    for (const std::string& command : commands) {
        EXPECT_EQ(result(command), "failed") << command;
        EXPECT_EQ(takeAssertions(),
            (std::vector<std::pair<std::string, int>> { { "emmcmd\\defaultconfig\\imodulecmdcreator", 52 } }))
            << "the empty creator slot is reported";
    }
}

TEST_F(ModuleCommandTest, TheStartPositionMovesByTheDifferenceOfTheHoopsStartPoints)
{
    mStore = std::make_unique<HGD::test::CHoopStore>();
    for (auto [key, x, y] : { std::tuple { 21, 100, 200 }, std::tuple { 22, 130, 150 } }) {
        HGD::CHoop hoop(static_cast<std::uint16_t>(key));
        hoop.setStartPoint(HGD::CPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
        mStore->put(hoop);
    }
    const auto next = [](const char* key, const char* x, const char* y) {
        return element("CCmdEMMEbyStartPositionInNextHoopPosition",
            value("HoopType", key) + text("PositionX", "x") + text("PositionY", "y") + value("RequestedPositionX", x)
                + value("RequestedPositionY", y));
    };
    EXPECT_EQ(result(next("22", "5", "5")), "failed") << "no hoop status yet";
    EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
    sender.send(std::uint16_t { 21 }, 1, 0, 0);
    oxf::test::settle();
    CMDITest::CScriptRun& moved = run(next("22", "5", "60"));
    EXPECT_EQ(moved.result(), "successful");
    EXPECT_EQ(moved.variable("x"), 35);
    EXPECT_EQ(moved.variable("y"), 10);
    CMDITest::CScriptRun& zero = run(next("22", "-30", "60"));
    EXPECT_EQ(zero.result(), "failed") << "x comes out 0";
    EXPECT_FALSE(zero.hasVariable("y"));
    EXPECT_EQ(result(next("0", "5", "60")), "failed");
    EXPECT_EQ(result(next("23", "5", "60")), "failed") << "an unknown hoop";
}

} // namespace
