/*
 * Drives the module move commands, the frame builder behind them, the command creator and the
 * design driver, and compares what they send and return with worked numbers. Commands run in jobs
 * on a worker thread; the frames, error codes and message boxes they send end up in a log that the
 * test reads afterwards. Hoop positions and parameters are fed in as messages before the call that
 * depends on them. Much of the state behind this is process-wide, so the fixtures reset it before
 * and after each test.
 */
#include "embroidery/emmcmdng/cmovecommands.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/emmcmd/cdrivespeeditem.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmd/idrivespeedstrategy.h"
#include "embroidery/emmcmd/igetebyhooptype.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmduart/cspeedstitchlength.h"
#include "embroidery/emmcmdng/cebydesignng.h"
#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/emmcmdng/cmodulecmdcreator.h"
#include "embroidery/emmcmdng/cmodulecmdmgrng.h"
#include "embroidery/emmcmdng/cmovengmodule.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/hgd/cpoint.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/testing/cstubhoop.h"
#include "embroidery/testing/publishparameter.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "platform/os/Thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using EmbroideryTest::publish;
using EMMCmdNG::CMoveNGModule;
using ::testing::ElementsAre;

// Builds the string byte by byte because frames contain zeros, and a string made from a literal
// would end at the first one.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// The final answer to a move to (x, y) with the status bytes; the check
// byte closes it.
std::string finalAnswer(char letter, std::int32_t x, std::int32_t y, int statusA = 0, int statusB = 0)
{
    // Seven bytes carry the answer and the eighth is a filler zero, so with the check byte the
    // result is nine long, the size asked for after an acknowledge. An x of 405 is written as 0x01
    // 0x95.
    std::string answer = bytes({ letter, (x >> 8) & 0xFF, x & 0xFF, (y >> 8) & 0xFF, y & 0xFF, statusA, statusB, 0 });
    answer += static_cast<char>(CMoveNGModule::checkByte(answer, answer.size()));
    return answer;
}

// Frames for the module, error codes, message boxes.
class CLinkLog : public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver,
                 public EBYI::CMsgEBYErrorCode::Receiver,
                 public UICI::CMsgUICMessageBoxShow::Receiver {
public:
    CLinkLog()
    {
        // The tests read the log straight after a command returns, still inside the same worker
        // job, so the handlers have to run during the send and not later from a queue.
        EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver::setDirectCall(true);
        EBYI::CMsgEBYErrorCode::Receiver::setDirectCall(true);
        UICI::CMsgUICMessageBoxShow::Receiver::setDirectCall(true);
    }
    void onMessage(const EBYI::CMsgEBYSendData& message) override
    {
        // The lock covers the writes alone. Tests read the vectors without it, hence from inside a
        // worker job or once runOn or settle has returned.
        std::lock_guard<std::mutex> lock(mMutex);
        frames.push_back(message.getDataToSend());
        sizes.push_back(message.getResponseSize());
    }
    void onMessage(const EBYI::CMsgEBYErrorCode& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        codes.push_back(message.getErrorCode());
    }
    void onMessage(const UICI::CMsgUICMessageBoxShow& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        boxes.push_back(std::to_string(message.mBoxType) + " " + message.mText);
    }

    std::mutex mMutex;
    std::vector<std::string> frames;
    std::vector<std::int32_t> sizes;
    std::vector<std::int32_t> codes;
    std::vector<std::string> boxes;
};

// A hoop with a centre the test can set. With the default of 100 the far edge lies at 200, which
// the position limit of the extended hoop is worked out from.
class CCentredHoop : public EmbroideryTest::CStubHoop {
public:
    std::int32_t getHoopCentreX() override { return centreX; }
    std::int32_t getHoopCentreY() override { return centreY; }
    std::int32_t centreX = 100;
    std::int32_t centreY = 100;
};

// Gives each test a worker, an empty log and fresh process-wide state. The base SetUp comes first
// because runOn needs its worker, and the base TearDown comes last for the same reason.
class ModuleMoveTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        resetCaches();
        CMoveNGModule::discard();
        runOn(worker, [this] { mLog = std::make_unique<CLinkLog>(); });
    }
    void TearDown() override
    {
        runOn(worker, [this] { mLog.reset(); });
        CMoveNGModule::discard();
        resetCaches();
        WorkerFixture::TearDown();
    }
    // These values outlive a test. An endurance flag left set, for example, would turn the missed
    // position with code 7 into a success in a later test, and a leftover hoop status would let
    // the offset move start where it is expected to fail.
    static void resetCaches()
    {
        PARI::resetLatestValues();
        EBYI::CMsgEBYHoopStatus::resetLast();
        EMMCmd::CDriveSpeedParameters::deleteInstance();
    }
    // Sends the status as the module link would and waits until it has been handled, so a command
    // started on the next line already sees the new position.
    static void hoopAt(std::int32_t x, std::int32_t y, std::uint16_t type = 0)
    {
        EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
        sender.send(type, 0, x, y);
        oxf::test::settle();
    }

    std::unique_ptr<CLinkLog> mLog;
};

TEST_F(ModuleMoveTest, FramesCarryModuleCoordinatesAndTheirCheckByte)
{
    CMoveNGModule& module = CMoveNGModule::getInstance();
    // The last byte is the XOR of the ones before it: 0x4D ^ 0x12 ^ 0x34 ^ 0x56 ^ 0x05 ^ 0x01 =
    // 0x39; the zeros change nothing.
    EXPECT_EQ(module.getDataCmd(0x1234, 0x0056, false, 0, 5, 1),
        bytes({ 0x4D, 0x12, 0x34, 0x00, 0x56, 0x00, 0x05, 0x01, 0x39 }));
    // Here the check is 0x44 ^ 0x12 ^ 0x34 ^ 0x56 = 0x34, which happens to equal the low byte of
    // x.
    EXPECT_EQ(module.getPositionCmd(0x1234, 0x0056, false), bytes({ 0x44, 0x12, 0x34, 0x00, 0x56, 0x34 }));
    EXPECT_EQ(module.getCommandedX(), 0x1234);
    // Outside 16 bits no frame can be built.
    EXPECT_EQ(module.getPositionCmd(-1, 5, false), "");
    EXPECT_EQ(module.getPositionCmd(5, 0x10000, false), "");
}

TEST_F(ModuleMoveTest, FinalAnswersAreCheckedByteToleranceAndStatus)
{
    struct SCase {
        const char* what;
        std::string answer;
        bool result;
        std::int32_t code;
    };
    // Flipping one bit of the check byte leaves the rest a perfect answer, so nothing but the
    // checksum comparison can reject it.
    std::string broken = finalAnswer('d', 100, 200);
    broken.back() = static_cast<char>(broken.back() ^ 1);
    // The cases follow the order of the checks. The short answer has a valid check byte ('d' ^ 0 =
    // 'd') and so gets past the checksum to the length test. Passing at 2 and failing at 3 pins
    // the tolerance to 3, since the comparison is strict. With 0xF1 and 0xF2 both present, 0xF2
    // decides.
    const SCase cases[] = {
        { "wrong check byte", broken, false, 2 },
        { "unknown letter", finalAnswer('x', 100, 200), false, 8 },
        { "too short", bytes({ 'd', 0, 'd' }), false, 8 },
        { "reached +2", finalAnswer('d', 102, 198), true, 0 },
        { "reached +3", finalAnswer('m', 103, 200), false, 7 },
        { "0xF2 before 0xF1", finalAnswer('a', 100, 200, 0xF1, 0xF2), true, 5 },
        { "0xF1", finalAnswer('d', 100, 200, 0xF1, 0), false, 1 },
    };
    for (const SCase& c : cases) {
        runOn(worker, [this] { mLog->codes.clear(); });
        CMoveNGModule& module = CMoveNGModule::getInstance();
        // The frame itself is not used; building it stores (100, 200) as the commanded position
        // that the answer is measured against.
        module.getPositionCmd(100, 200, false);
        EXPECT_EQ(module.evaluateModuleAnswer(c.answer), c.result) << c.what;
        oxf::test::settle();
        EXPECT_THAT(mLog->codes, ElementsAre(c.code)) << c.what;
    }
    // Too far: the module stands where it reached.
    EXPECT_EQ(EMMCmdNG::CEbyModule::getInstance().getCurrentX(), 100);
}

TEST_F(ModuleMoveTest, ASecondSuccessfulMoveDoesNotPublishCodeZeroAgain)
{
    CMoveNGModule& module = CMoveNGModule::getInstance();
    module.getPositionCmd(10, 20, false);
    EXPECT_TRUE(module.evaluateModuleAnswer(finalAnswer('d', 10, 20)));
    // Code 0 is sent when the last published code was something else, so the log still holds a
    // single 0 after this answer.
    EXPECT_TRUE(module.evaluateModuleAnswer(finalAnswer('d', 10, 20)));
    oxf::test::settle();
    EXPECT_THAT(mLog->codes, ElementsAre(0));
    // The endurance test takes a missed position as done.
    publish(PARI::EBY_ENDURANCE_TEST_IS_ACTIVE, new PARI::CVariant(true));
    // The answer is 20 away from the commanded 10. It counts as done and publishes no code,
    // neither 7 nor another 0.
    EXPECT_TRUE(module.evaluateModuleAnswer(finalAnswer('d', 30, 20)));
    oxf::test::settle();
    EXPECT_THAT(mLog->codes, ElementsAre(0));
}

TEST_F(ModuleMoveTest, AcknowledgeAsksForTheFinalAnswerAndARefusalShowsTheBox)
{
    runOn(worker, [this] {
        EMMCmdNG::CMoveModuleDriveRunning move;
        EXPECT_EQ(move.executeCmd(0, 0, 0, 3, 1), EMMCmd::ePending);
        const std::int32_t first = move.getRequestId();
        // An answer with a foreign id leaves the command waiting; the same byte with the right id
        // on the next line moves it on.
        EXPECT_EQ(move.evaluateResponse(bytes({ 0x06 }), first + 5), EMMCmd::ePending);
        EXPECT_EQ(move.evaluateResponse(bytes({ 0x06 }), first), EMMCmd::eAcknowledged);
        // The acknowledge triggers a second send with an empty frame: nothing goes out to the
        // module, but nine more bytes are expected, under a new request id. The caller has to
        // fetch that id again before passing on the final answer.
        EXPECT_EQ(mLog->frames.back(), "");
        EXPECT_EQ(mLog->sizes.back(), 9);
        const std::int32_t second = move.getRequestId();
        EXPECT_NE(second, first);
        // Of these three failures the refusal 0x15 alone shows the box and gives code 3. An
        // unknown byte and an empty answer each give code 8.
        EXPECT_EQ(move.evaluateResponse(bytes({ 0x15 }), second), EMMCmd::eFailed);
        EXPECT_EQ(move.evaluateResponse(bytes({ 0x07 }), second), EMMCmd::eFailed);
        EXPECT_EQ(move.evaluateResponse("", second), EMMCmd::eFailed);
    });
    EXPECT_THAT(mLog->boxes, ElementsAre("1 htm://m13.htm"));
    EXPECT_THAT(mLog->codes, ElementsAre(3, 8, 8));
    EXPECT_EQ(mLog->sizes.front(), 1);
}

TEST_F(ModuleMoveTest, OnlyTheFoot93ForcesAMoveToTheCurrentPosition)
{
    hoopAt(40, 50);
    // "930" and "9" make sure the whole name is compared, not a prefix in either direction.
    const std::pair<const char*, bool> cases[] = { { "93", true }, { "930", false }, { "9", false } };
    for (const auto& [foot, needed] : cases) {
        publish(PARI::ZEL_PRESSER_FOOT_NAME, new PARI::CVariant(foot));
        EXPECT_EQ(EMMCmdNG::CMoveModuleToReferencePosition::isMoveNeeded(40, 50), needed) << foot;
    }
    // The foot is still "9" from the last round, so it is the one unit of difference in x that
    // calls for the move.
    EXPECT_TRUE(EMMCmdNG::CMoveModuleToReferencePosition::isMoveNeeded(41, 50));
    runOn(worker, [] {
        EMMCmdNG::CMoveModuleToReferencePosition move;
        EXPECT_EQ(move.executeCmd(40, 50, false), EMMCmd::eDone);
        EXPECT_EQ(move.executeCmd(41, 50, false), EMMCmd::ePending);
    });
    // One frame for two calls: the first ended as done without sending. The coordinates go out
    // unconverted because transform is false, and the check is 68 ^ 41 ^ 50 = 95.
    EXPECT_THAT(mLog->frames, ElementsAre(bytes({ 'D', 0, 41, 0, 50, 'D' ^ 41 ^ 50 })));
}

TEST_F(ModuleMoveTest, AnOffsetMoveNeedsAChangedAllowedOffset)
{
    CCentredHoop hoop;
    // The hoop lives on this function's stack, so it has to be taken out again before the test
    // ends. A failing ASSERT inside the worker job leaves just the lambda, so the clean-up at the
    // bottom still runs.
    EBYI::IEbyHoop::setInstance(&hoop);
    EMMCmdNG::CEbyModule& module = EMMCmdNG::CEbyModule::getInstance();
    module.mMaxModuleCoordX = 1000;
    module.mMaxModuleCoordY = 1000;
    module.mModuleExchangePosX = 500;
    module.mModuleExchangePosY = 500;
    publish(PARI::EBY_MODULE_CORRECTION_OFFSET_X, new PARI::CVariant(2));
    publish(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, new PARI::CVariant(0));
    runOn(worker, [this] {
        EMMCmdNG::CMoveModuleOffset move;
        // Without a hoop status nothing can move.
        EXPECT_EQ(move.executeCmd(3, 1), EMMCmd::eFailed);
        hoopAt(100, 100);
        // These are the offsets already in force, so there is nothing to move for and no frame is
        // sent.
        EXPECT_EQ(move.executeCmd(2, 0), EMMCmd::eFailed);
        EXPECT_TRUE(mLog->frames.empty());
        EXPECT_EQ(move.executeCmd(5, 0), EMMCmd::ePending);
        ASSERT_EQ(mLog->frames.size(), 1U);
        // x = 100 + 2 - 5, module 0 + 500 - 97 + 2.
        EXPECT_EQ(mLog->frames[0].substr(0, 3), bytes({ 'D', 405 >> 8, 405 & 0xFF }));
        const std::int32_t id = move.getRequestId();
        // Unlike the move with the running drive, this command reports the acknowledge as still
        // pending. The id changes here too, which is why the next line asks for it again.
        EXPECT_EQ(move.evaluateResponse(bytes({ 0x06 }), id), EMMCmd::ePending);
        EXPECT_EQ(move.evaluateResponse(finalAnswer('d', 405, 402), move.getRequestId()), EMMCmd::eDone);
    });
    std::int32_t offset = 0;
    // The final answer matched the commanded x, so the new offset 5 has replaced the 2 published
    // at the start.
    EXPECT_TRUE(PARI::getIntParameterValue(PARI::EBY_MODULE_CORRECTION_OFFSET_X, offset));
    EXPECT_EQ(offset, 5);
    EBYI::IEbyHoop::clearInstance(&hoop);
    // The module object is a singleton that outlives the test, so its limits go back to zero for
    // the next one.
    module.mMaxModuleCoordX = module.mMaxModuleCoordY = module.mModuleExchangePosX = module.mModuleExchangePosY = 0;
}

// A command on the script thread holds the query it asked with while every
// serial number on the manager's thread makes a new one.
TEST_F(ModuleMoveTest, AHeldHoopTypeQueryOutlivesItsReplacement)
{
    std::unique_ptr<EMMCmdNG::CModuleCmdCreator> creator;
    runOn(worker, [&] { creator = std::make_unique<EMMCmdNG::CModuleCmdCreator>(); });
    PARI::CMsgPARParameterChanged* serial = PARI::CMsgPARParameterChanged::create(true);
    // The same message is delivered by hand many times, so the test keeps its own reference until
    // the release at the end.
    serial->addRef();
    runOn(worker, [&] { creator->onMessage(*serial); });
    std::shared_ptr<EMMCmd::IGetEbyHoopType> held = creator->getHoopTypeQuery();
    ASSERT_NE(held, nullptr);
    // Watches the first query without keeping it alive, so the end of the test can tell whether it
    // was really freed.
    const std::weak_ptr<EMMCmd::IGetEbyHoopType> first = held;

    constexpr int kRounds = 200;
    std::atomic<bool> replacing { true };
    platform::os::Thread script;
    ASSERT_TRUE(script.start([&] {
        while (replacing.load()) {
            // Each round takes its own shared pointer. That copy keeps the query alive through
            // evaluateResponse even when the worker replaces it in the meantime.
            const std::shared_ptr<EMMCmd::IGetEbyHoopType> query = creator->getHoopTypeQuery();
            EXPECT_EQ(query->evaluateResponse("f1", -2), EMMCmd::ePending);
        }
    }));
    runOn(worker, [&] {
        for (int i = 0; i < kRounds; ++i)
            creator->onMessage(*serial);
    });
    // The flag has to drop before join, or the script thread would loop on and join would never
    // return. The join also has to come before the locals go, as the thread uses them by
    // reference.
    replacing = false;
    script.join();
    // The held query still occupies its memory, so a new one cannot have got the same address and
    // the comparison is meaningful.
    EXPECT_NE(creator->getHoopTypeQuery(), held);
    EXPECT_EQ(held->evaluateResponse("f1", -2), EMMCmd::ePending) << "the held query is still whole";
    held.reset();
    EXPECT_TRUE(first.expired()) << "the replaced query goes with its last holder";
    serial->release();
    runOn(worker, [&] { creator.reset(); });
}

TEST_F(ModuleMoveTest, TheCreatorKeepsOneDriveRunningMoveAndAnInstalledManagerStays)
{
    runOn(worker, [] {
        EMMCmdNG::CModuleCmdCreator creator;
        EXPECT_EQ(creator.getMoveModuleDriveRunning(), creator.getMoveModuleDriveRunning());
        // There is no query until a serial number message has arrived.
        EXPECT_EQ(creator.getHoopTypeQuery(), nullptr);
        std::unique_ptr<EMMCmd::IModuleMoveParameters> parameters(creator.createModuleMoveParameters());
        EMMCmd::CDriveSpeedItem item;
        // Two different values show which one is read: the result is 12.5, not 3.0.
        item.setEfRelease(12.5);
        item.setReleaseConf(3.0);
        EXPECT_DOUBLE_EQ(parameters->getReleaseValue(item), 12.5);
    });
    EMMCmdNG::installModuleCmdMgrNG();
    EBYI::IModuleCmdMgr* first = EBYI::getModuleCmdMgr();
    ASSERT_NE(first, nullptr);
    // A second install must not replace the manager, since callers may already hold the pointer to
    // the first.
    EMMCmdNG::installModuleCmdMgrNG();
    EXPECT_EQ(EBYI::getModuleCmdMgr(), first);
    EMMCmdNG::removeModuleCmdMgrNG();
    EXPECT_EQ(EBYI::getModuleCmdMgr(), nullptr);
}

// The design driver over a table of 10 per unit of length and a ramp
// whose move time tells which ramp was used.
class DesignNGTest : public ModuleMoveTest {
protected:
    void SetUp() override
    {
        // The factory is installed and the hoops are stored before the design object is created;
        // the ramps can be set after that because they belong to it.
        ModuleMoveTest::SetUp();
        HGD::CHoopMgr::resetInstance();
        addHoop(30, "Jumbo");
        addHoop(31, "Mega");
        EMMCmd::CDriveSpeedItemFactory::install();
        runOn(worker, [this] { mDesign = std::make_unique<EMMCmdNG::CEbyDesignNG>(); });
        EBYI::IEbyHoop::setInstance(&mHoop);
        // Fast 1000 ms, slow 2000 ms, medium 3000 ms, extended slow 4000 ms.
        setRamp(mDesign->getFastRamp(), 1000);
        setRamp(mDesign->getSlowRamp(), 2000);
        setRamp(mDesign->getExtMediumRamp(), 3000);
        setRamp(mDesign->getExtSlowRamp(), 4000);
    }
    void TearDown() override
    {
        // Unregisters the hoop while it still exists, then destroys the design on the worker that
        // created it, before the factory and the worker go.
        EBYI::IEbyHoop::clearInstance(&mHoop);
        runOn(worker, [this] { mDesign.reset(); });
        EBYI::IDriveSpeedItemFactory::deleteInstance();
        HGD::CHoopMgr::resetInstance();
        ModuleMoveTest::TearDown();
    }
    static void setRamp(EMMCmd::IDriveSpeedStrategy& ramp, double reserve)
    {
        ramp.getConfig().mReserveTime = reserve;
        // With a frequency this high the steps take practically no time, so the move time is the
        // reserve time and identifies the ramp.
        ramp.getConfig().mMaxMoveFrequence = 1e9;
    }
    // The key is the number a hoop status carries as its type, so hoopAt(0, 0, 31) selects "Mega".
    void addHoop(std::uint16_t key, const char* name)
    {
        HGD::CHoop hoop;
        hoop.setObjectId(key);
        hoop.setHoopName(name);
        mStore.put(hoop);
    }

    HGD::test::CHoopStore mStore;
    CCentredHoop mHoop;
    std::unique_ptr<EMMCmdNG::CEbyDesignNG> mDesign;
};

TEST_F(DesignNGTest, TimeFactorsFollowDraftModeAndVibratingHoops)
{
    // Draft mode until the parameter says otherwise.
    EXPECT_DOUBLE_EQ(mDesign->getStitchTimeFactor(), 1.2);
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(false));
    EXPECT_DOUBLE_EQ(mDesign->getStitchTimeFactor(), 1.5);
    publish(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(true));
    EXPECT_DOUBLE_EQ(mDesign->getStitchTimeFactor(), 1.2);
    // 1.5 without draft mode over 1.2 with it gives 1.25.
    EXPECT_DOUBLE_EQ(mDesign->getTimeFactorRatio(), 1.25);
    mDesign->mVibrationHoopNames = { "Mega" };
    EXPECT_DOUBLE_EQ(mDesign->getHoopTimeFactor(), 1.0);
    hoopAt(0, 0, 31);
    EXPECT_DOUBLE_EQ(mDesign->getHoopTimeFactor(), 1.55);
    hoopAt(0, 0, 30);
    EXPECT_DOUBLE_EQ(mDesign->getHoopTimeFactor(), 1.0);
}

TEST_F(DesignNGTest, JumpTimeComesFromTheTableAndAllowsAtMostTheHighestSpeedAMinute)
{
    EMMCmdUART::CSpeedStitchLength table;
    EMMCmdUART::CSpeedStitchLength::TEntries entries;
    for (std::int16_t i = 0; i < 200; ++i)
        entries.push_back(new HGD::CPoint(static_cast<std::int16_t>(10 * i), static_cast<std::int16_t>(5 * i)));
    table.setEntries(std::move(entries));
    // The table is a local that the design merely points to, so it is detached again before the
    // function ends.
    mDesign->setSpeedStitchLength(&table);
    // Entry 100: max(1000, 250) + 3 = 1003 units of 1.92 ms.
    EXPECT_NEAR(mDesign->getJumpTime(100, -50), 1003 * 1.92, 1e-9);
    // A short jump: at most 1000 a minute, so 60 ms.
    EXPECT_DOUBLE_EQ(mDesign->getJumpTime(1, 1), 60.0);
    mDesign->setSpeedStitchLength(nullptr);
}

TEST_F(DesignNGTest, RampChoiceAndSpeedsOfAnItem)
{
    auto item = std::make_unique<EMMCmd::CDriveSpeedItem>();
    // 2.5 mm takes the slow ramp, 2.6 mm the fast one.
    item->setDeltaX(25);
    mDesign->calculateItem(item.get(), 100);
    EXPECT_EQ(item->getMoveTime(), 2000);
    item->setDeltaX(26);
    mDesign->calculateItem(item.get(), 100);
    EXPECT_EQ(item->getMoveTime(), 1000);
    EXPECT_FALSE(item->isExtendedMove());

    // Looping: 350 whatever the limits.
    item->setStopReason(EBYI::IDriveSpeedItem::eLooping);
    // The limit passed in is 100, yet a looping item gets 350; the jump below is held to the 100.
    mDesign->calculateItem(item.get(), 100);
    EXPECT_EQ(item->getDesignDriveSpeed(), 350);
    item->setStopReason(EBYI::IDriveSpeedItem::eJump);
    mDesign->calculateItem(item.get(), 100);
    EXPECT_EQ(item->getDesignDriveSpeed(), 100);
}

TEST_F(DesignNGTest, TheMoveTimeCountsTheMotorStepsOfTheWholeDistance)
{
    // 8000 steps a second, no fixed times: 80 steps a millimetre.
    for (EMMCmd::IDriveSpeedStrategy* ramp : { &mDesign->getFastRamp(), &mDesign->getSlowRamp() }) {
        ramp->getConfig().mReserveTime = 0;
        ramp->getConfig().mMaxMoveFrequence = 8000;
    }
    // One tenth of a millimetre is 8 steps, or 1 ms. 2.9 mm is 232 steps and 29 ms, where counting
    // whole millimetres would give 20. 25 and below run on the slow ramp and 29 on the fast one,
    // hence both are set up.
    const std::pair<std::int32_t, std::int32_t> cases[] = { { 29, 29 }, { 5, 5 }, { 25, 25 }, { 1, 1 } };
    for (const auto& [tenths, ms] : cases) {
        auto item = std::make_unique<EMMCmd::CDriveSpeedItem>();
        item->setDeltaX(tenths);
        mDesign->calculateItem(item.get(), 100);
        EXPECT_EQ(item->getMoveTime(), ms) << tenths << " tenths of a millimetre";
    }
}

TEST_F(DesignNGTest, EqualAllowedSpeedsKeepTheXAxisValues)
{
    // Without a move frequency both axes allow any speed; their thread-usage
    // times differ by ramp: X at 2.5 mm the slow one, Y at 2.6 mm the fast.
    mDesign->getSlowRamp().getConfig() = EMMCmd::IDriveSpeedStrategyConfig();
    mDesign->getSlowRamp().getConfig().mInterpolValc = 7000;
    mDesign->getFastRamp().getConfig() = EMMCmd::IDriveSpeedStrategyConfig();
    mDesign->getFastRamp().getConfig().mInterpolValc = 5000;
    auto item = std::make_unique<EMMCmd::CDriveSpeedItem>();
    item->setDeltaX(25);
    item->setDeltaY(26);
    mDesign->calculateItem(item.get(), 100);
    EXPECT_DOUBLE_EQ(item->getDThreadUsage(), 7.0);
    // Swapping the distances swaps the ramps. The result goes from 7.0 to 5.0, so it follows x and
    // is neither the larger nor the smaller of the two.
    item->setDeltaX(26);
    item->setDeltaY(25);
    mDesign->calculateItem(item.get(), 100);
    EXPECT_DOUBLE_EQ(item->getDThreadUsage(), 5.0);
}

TEST_F(DesignNGTest, AnExtendedHoopItemAtTheSwitchPositionTakesRampSetThree)
{
    mDesign->mExtHoopNames = { "Jumbo" };
    mDesign->mExtHoopDraft = { 800, 400, 50 };
    hoopAt(0, 0, 30);
    auto item = std::make_unique<EMMCmd::CDriveSpeedItem>();
    item->setDeltaX(10);
    // 50 is the switch position from the draft values above and still belongs to set 3; 51 is the
    // first to take set 4.
    item->setPositionX(50);
    mDesign->calculateItem(item.get(), 100);
    EXPECT_TRUE(item->isExtendedMove());
    EXPECT_EQ(item->getRampSetId(), 3);
    EXPECT_EQ(item->getMoveTime(), 3000);
    item->setPositionX(51);
    mDesign->calculateItem(item.get(), 100);
    EXPECT_EQ(item->getRampSetId(), 4);
    EXPECT_EQ(item->getMoveTime(), 4000);
    // From 800 at 0 to 400 at the far edge 200.
    EXPECT_EQ(mDesign->getPositionLimit(100), 600);
}

} // namespace
