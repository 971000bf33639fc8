#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmd/igetebyhooptype.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imovemoduledriverunning.h"
#include "embroidery/emmcmd/imovemoduleoffset.h"
#include "embroidery/emmcmd/imovemoduletoreferenceposition.h"
#include "embroidery/emmcmduart/ccmdemmmovemoduleoffsetuart.h"
#include "embroidery/emmcmduart/emmcmduartregistration.h"
#include "embroidery/testing/cstubhoop.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "messaging/cmdi/icmdfactory.h"
#include "messaging/testing/ccmdscripttest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// What the test's module answers: the verdict is the answer's first byte
// for the request id the move last sent (2 for any other id).
struct CVerdicts {
    std::int32_t evaluate(const std::string& answer, std::int32_t id)
    {
        ++evaluations;
        if (id != requestId || answer.empty())
            return EMMCmd::ePending;
        return answer[0];
    }
    std::int32_t requestId = 7;
    std::int32_t result = EMMCmd::ePending;
    std::int32_t evaluations = 0;
    std::vector<std::string> calls;
};

class COffsetMove : public EMMCmd::IMoveModuleOffset {
public:
    explicit COffsetMove(CVerdicts& verdicts)
        : mVerdicts(verdicts)
    {
    }
    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override
    {
        return mVerdicts.evaluate(answer, id);
    }
    std::int32_t executeCmd(std::int32_t x, std::int32_t y) override
    {
        mVerdicts.calls.push_back("offset " + std::to_string(x) + "," + std::to_string(y));
        return mVerdicts.result;
    }

private:
    CVerdicts& mVerdicts;
};

class CPositionMove : public EMMCmd::IMoveModuleToReferencePosition {
public:
    explicit CPositionMove(CVerdicts& verdicts)
        : mVerdicts(verdicts)
    {
    }
    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override
    {
        return mVerdicts.evaluate(answer, id);
    }
    std::int32_t executeCmd(std::int32_t x, std::int32_t y, bool transform) override
    {
        mVerdicts.calls.push_back(
            "position " + std::to_string(x) + "," + std::to_string(y) + (transform ? " machine" : ""));
        return mVerdicts.result;
    }
    std::int32_t executeCmd(
        std::int32_t x, std::int32_t y, bool transform, std::uint8_t a, std::uint8_t b, std::uint8_t c) override
    {
        mVerdicts.calls.push_back("position " + std::to_string(x) + "," + std::to_string(y)
            + (transform ? " machine" : "") + " drive " + std::to_string(a) + std::to_string(b) + std::to_string(c));
        return mVerdicts.result;
    }

private:
    CVerdicts& mVerdicts;
};

class CDriveRunningMove : public EMMCmd::IMoveModuleDriveRunning {
public:
    explicit CDriveRunningMove(CVerdicts& verdicts)
        : mVerdicts(verdicts)
    {
    }
    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override
    {
        return mVerdicts.evaluate(answer, id);
    }
    std::int32_t executeCmd(std::int32_t x, std::int32_t y, std::uint8_t a, std::uint8_t b, std::uint8_t c) override
    {
        mVerdicts.calls.push_back("running " + std::to_string(x) + "," + std::to_string(y) + " drive "
            + std::to_string(a) + std::to_string(b) + std::to_string(c));
        return mVerdicts.result;
    }
    std::int32_t executeCmd(std::int32_t x, std::int32_t y) override
    {
        mVerdicts.calls.push_back("running " + std::to_string(x) + "," + std::to_string(y));
        return mVerdicts.result;
    }

private:
    CVerdicts& mVerdicts;
};

class CHoopTypeQuery : public EMMCmd::IGetEbyHoopType {
public:
    explicit CHoopTypeQuery(CVerdicts& verdicts)
        : mVerdicts(verdicts)
    {
    }
    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override
    {
        return mVerdicts.evaluate(answer, id);
    }
    void requestHoopType() override { mVerdicts.calls.push_back("hoop type"); }

private:
    CVerdicts& mVerdicts;
};

class CTestCreator : public EMMCmd::IModuleCmdCreator {
public:
    explicit CTestCreator(CVerdicts& verdicts)
        : mVerdicts(verdicts)
        , mDriveRunning(verdicts)
        , mHoopType(std::make_shared<CHoopTypeQuery>(verdicts))
    {
    }
    std::shared_ptr<EMMCmd::IGetEbyHoopType> getHoopTypeQuery() override { return withHoopType ? mHoopType : nullptr; }
    EMMCmd::IEbyStartPositionIsInHoopArea* createStartPositionCheck() override { return nullptr; }
    EMMCmd::IMoveModuleDriveRunning* getMoveModuleDriveRunning() override { return &mDriveRunning; }
    EMMCmd::IMoveModuleOffset* createMoveModuleOffset() override { return new COffsetMove(mVerdicts); }
    EMMCmd::IModuleMoveParameters* createModuleMoveParameters() override { return nullptr; }
    EMMCmd::IMoveModuleToReferencePosition* createMoveModuleToReferencePosition() override
    {
        return new CPositionMove(mVerdicts);
    }

    bool withHoopType = true;

private:
    CVerdicts& mVerdicts;
    CDriveRunningMove mDriveRunning;
    std::shared_ptr<CHoopTypeQuery> mHoopType;
};

class CKeyHoop : public EmbroideryTest::CStubHoop {
public:
    std::uint16_t getHoopType() override { return 23; }
};

class UartMoveCommandTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        EBYI::registerMessages();
        EMMCmdUART::registerCommands();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        EBYI::CMsgEBYErrorCode::channel().clearKeptMessage();
        EMMCmd::IModuleCmdCreator::setInstance(new CTestCreator(mVerdicts));
    }
    void TearDown() override
    {
        CCmdScriptTest::TearDown();
        EMMCmd::IModuleCmdCreator::removeInstance();
        EBYI::IEbyHoop::clearInstance(&mHoop);
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        EBYI::CMsgEBYErrorCode::channel().clearKeptMessage();
    }
    CTestCreator& creator() { return static_cast<CTestCreator&>(*EMMCmd::IModuleCmdCreator::getInstance()); }
    CMDITest::CScriptRun& run(const std::string& command)
    {
        CMDITest::CScriptRun& started = start(script({ command }));
        oxf::test::settle();
        return started;
    }
    void answer(char verdict, std::int32_t id = 7)
    {
        EBYI::CMsgEBYReceiveData::Sender sender;
        sender.send(id, std::string(1, verdict));
        oxf::test::settle();
    }
    static void mode(std::int32_t runMode, std::int32_t subMode)
    {
        MACI::CMsgMACSystemModeChanged::Sender sender;
        sender.send(runMode, subMode);
        oxf::test::settle();
    }
    void setVariable(CMDITest::CScriptRun& run, const std::string& name, double value)
    {
        onThread([&] { run.mExecuter->getSession().getVariableContext(true)->setVariable(name, value); });
    }
    static std::string reference(const char* type, bool hoopMove = false)
    {
        std::string body = value("PositionX", "100") + value("PositionY", "-20");
        if (std::string(type) != "CCmdEMMMoveModuleToHoopPosition")
            body += value("IsHoopMove", hoopMove ? "1" : "0");
        if (std::string(type) == "CCmdEMMExtMoveModuleToReferencePosition")
            body += value("RampSetId", "4");
        return element(type, body + value("TimeoutMs", "300"));
    }
    static std::string running(const char* type)
    {
        std::string body = value("PositionX", "5") + value("PositionY", "6");
        if (std::string(type) == "CCmdEMMExtMoveModuleDriveRunning")
            body += value("RampSetId", "2");
        return element(type, body + text("Variable", "drive"));
    }
    static std::int32_t lastErrorCode()
    {
        const MMU::CRcPtr<const EBYI::CMsgEBYErrorCode> last = EBYI::CMsgEBYErrorCode::getLastMessage();
        return last ? last->getErrorCode() : -1;
    }

    CVerdicts mVerdicts;
    CKeyHoop mHoop;
};

TEST_F(UartMoveCommandTest, ScriptsNamingTheBaseClassesGetTheSerialVariants)
{
    for (const char* name : { "CCmdEMMExtMoveModuleDriveRunning", "CCmdEMMExtMoveModuleToReferencePosition",
             "CCmdEMMGetAndSetHoopType", "CCmdEMMMoveModuleDriveRunning", "CCmdEMMMoveModuleOffset",
             "CCmdEMMMoveModuleToHoopPosition", "CCmdEMMMoveModuleToReferencePosition" }) {
        std::unique_ptr<CMDI::ICmd> command;
        onThread([&] { command.reset(CMDI::ICmdFactory::getInstance().createCommand(name)); });
        ASSERT_NE(command, nullptr) << name;
        EXPECT_STREQ(command->getClassName(), name);
        EXPECT_NE(dynamic_cast<EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver*>(command.get()), nullptr) << name;
        onThread([&] { command.reset(); });
    }
    std::unique_ptr<CMDI::ICmd> offset;
    onThread([&] { offset.reset(CMDI::ICmdFactory::getInstance().createCommand("CCmdEMMMoveModuleOffset")); });
    EXPECT_NE(dynamic_cast<EMMCmdUART::CCmdEMMMoveModuleOffsetUART*>(offset.get()), nullptr);
    onThread([&] { offset.reset(); });
}

TEST_F(UartMoveCommandTest, PositionMovesSendTheirRequestAndEndOnTheModulesVerdict)
{
    struct {
        const char* type;
        bool hoopMove;
        const char* call;
    } const cases[] = {
        { "CCmdEMMMoveModuleToHoopPosition", false, "position 100,-20 machine" },
        { "CCmdEMMMoveModuleToReferencePosition", false, "position 100,-20" },
        { "CCmdEMMMoveModuleToReferencePosition", true, "position 100,-20 machine" },
        { "CCmdEMMExtMoveModuleToReferencePosition", false, "position 100,-20 drive 041" },
    };
    for (const auto& c : cases) {
        mVerdicts.calls.clear();
        CMDITest::CScriptRun& move = run(reference(c.type, c.hoopMove));
        EXPECT_THAT(mVerdicts.calls, ElementsAre(c.call)) << c.type;
        answer(EMMCmd::eAcknowledged, 8);
        answer(EMMCmd::eAcknowledged);
        EXPECT_EQ(move.result(), "") << c.type << ": another request's answer and an acknowledgement wait";
        answer(EMMCmd::eDone);
        EXPECT_EQ(move.result(), "successful") << c.type;
    }
    CMDITest::CScriptRun& refused = run(reference("CCmdEMMMoveModuleToReferencePosition"));
    answer(EMMCmd::eFailed);
    EXPECT_EQ(refused.result(), "failed");

    // Already in place: the move ends at once and hears no answer after.
    mVerdicts.result = EMMCmd::eDone;
    const std::int32_t evaluations = mVerdicts.evaluations;
    EXPECT_EQ(run(reference("CCmdEMMMoveModuleToReferencePosition")).result(), "successful");
    answer(EMMCmd::eDone);
    EXPECT_EQ(mVerdicts.evaluations, evaluations);
}

TEST_F(UartMoveCommandTest, PositionMoveTimeoutsSayHowFarTheModuleGot)
{
    CMDITest::CScriptRun& silent = run(reference("CCmdEMMMoveModuleToHoopPosition"));
    advance(299);
    oxf::test::settle();
    EXPECT_EQ(silent.result(), "");
    advance(1);
    oxf::test::settle();
    EXPECT_EQ(silent.result(), "failed");

    CMDITest::CScriptRun& acknowledged = run(reference("CCmdEMMMoveModuleToReferencePosition"));
    answer(EMMCmd::eAcknowledged);
    advance(300);
    oxf::test::settle();
    EXPECT_EQ(acknowledged.result(), "failed");

    CMDITest::CScriptRun& odd = run(reference("CCmdEMMExtMoveModuleToReferencePosition"));
    answer(9);
    advance(300);
    oxf::test::settle();
    EXPECT_EQ(odd.result(), "failed");

    EXPECT_THAT(linesWith("CMDI", "Move module failed"),
        ElementsAre("CCmdEMMMoveModuleToHoopPosition: Move module failed: no initial response",
            "CCmdEMMMoveModuleToReferencePosition: Move module failed: awaiting confirmation",
            "CCmdEMMExtMoveModuleToReferencePosition: Move module failed: invalid response"));
    const std::int32_t evaluations = mVerdicts.evaluations;
    answer(EMMCmd::eDone);
    EXPECT_EQ(mVerdicts.evaluations, evaluations) << "timed-out moves no longer listen";
}

TEST_F(UartMoveCommandTest, AnImpossibleReferenceTargetIsAWarningAndAnImpossibleHoopTargetAnError)
{
    setCmdiLevel(TCSI::eTraceWarning);
    mVerdicts.result = EMMCmd::eFailed;
    EXPECT_EQ(run(reference("CCmdEMMMoveModuleToReferencePosition")).result(), "failed");
    EXPECT_EQ(run(reference("CCmdEMMMoveModuleToHoopPosition")).result(), "failed");
    std::vector<std::string> traced;
    for (const CLine& line : lines("CMDI"))
        if (line.text.find("Move module failed: coordinates are invalid!") != std::string::npos)
            traced.push_back(line.text.substr(0, line.text.find(':')) + " " + std::to_string(line.type));
    EXPECT_THAT(traced,
        ElementsAre("CCmdEMMMoveModuleToReferencePosition " + std::to_string(TCSI::eTraceWarning),
            "CCmdEMMMoveModuleToHoopPosition " + std::to_string(TCSI::eTraceError)));
}

TEST_F(UartMoveCommandTest, AnOffsetMoveSucceedsOnlyOnTheModulesAnswer)
{
    const std::string offset = element("CCmdEMMMoveModuleOffset", value("OffsetX", "3") + value("OffsetY", "-4"));
    for (std::int32_t immediate : { EMMCmd::eDone, EMMCmd::eFailed }) {
        mVerdicts.result = immediate;
        EXPECT_EQ(run(offset).result(), "failed") << "no new offset taken: " << immediate;
    }
    mVerdicts.result = EMMCmd::ePending;
    CMDITest::CScriptRun& moved = run(offset);
    EXPECT_EQ(mVerdicts.calls.back(), "offset 3,-4");
    answer(EMMCmd::ePending);
    EXPECT_EQ(moved.result(), "");
    answer(EMMCmd::eDone);
    EXPECT_EQ(moved.result(), "successful");

    CMDITest::CScriptRun& late = run(offset);
    advance(1000);
    oxf::test::settle();
    EXPECT_EQ(late.result(), "failed");
}

TEST_F(UartMoveCommandTest, TheHoopTypeComesFromTheModuleHoopOnceTheModuleAnswered)
{
    EBYI::IEbyHoop::setInstance(&mHoop);
    const std::string query = element("CCmdEMMGetAndSetHoopType", text("HoopType", "hoop") + value("TimeoutMs", "200"));
    CMDITest::CScriptRun& asked = run(query);
    EXPECT_THAT(mVerdicts.calls, ElementsAre("hoop type"));
    EXPECT_FALSE(asked.hasVariable("hoop"));
    answer(EMMCmd::eDone);
    EXPECT_EQ(asked.result(), "successful");
    EXPECT_EQ(asked.variable("hoop"), 23.0);

    CMDITest::CScriptRun& refused = run(query);
    answer(EMMCmd::eFailed);
    EXPECT_EQ(refused.result(), "failed");
    EXPECT_FALSE(refused.hasVariable("hoop"));

    CMDITest::CScriptRun& silent = run(query);
    advance(200);
    oxf::test::settle();
    EXPECT_EQ(silent.result(), "failed");

    creator().withHoopType = false;
    EXPECT_EQ(run(query).result(), "failed") << "no query";
}

TEST_F(UartMoveCommandTest, DriveRunningMovesWatchTheirVariableInTheirModes)
{
    struct {
        const char* type;
        std::int32_t runMode;
        std::int32_t subMode;
        bool watches;
    } const cases[] = {
        { "CCmdEMMMoveModuleDriveRunning", 1, 0, true },
        { "CCmdEMMMoveModuleDriveRunning", 2, 158, true },
        { "CCmdEMMMoveModuleDriveRunning", 3, 157, false },
        { "CCmdEMMExtMoveModuleDriveRunning", 1, 0, true },
        { "CCmdEMMExtMoveModuleDriveRunning", 2, 157, true },
        { "CCmdEMMExtMoveModuleDriveRunning", 2, 156, true },
        { "CCmdEMMExtMoveModuleDriveRunning", 2, 180, true },
        { "CCmdEMMExtMoveModuleDriveRunning", 2, 158, false },
    };
    for (const auto& c : cases) {
        mode(0, 0);
        CMDITest::CScriptRun& move = run(running(c.type));
        mode(c.runMode, c.subMode);
        setVariable(move, "drive", 1);
        EXPECT_EQ(move.result(), c.watches ? "failed" : "")
            << c.type << " in " << c.runMode << "," << c.subMode << ": the drive started before the module took it";
        stop(move);
    }
    EXPECT_EQ(lastErrorCode(), 4);
    EXPECT_THAT(linesWith("CMDI", "myState"), ::testing::Each(::testing::EndsWith("myState == EMMCmd::ePending")));
}

TEST_F(UartMoveCommandTest, ADriveRunningMoveFailsWhenTheDriveStopsBeforeTheModuleFinished)
{
    mode(1, 0);
    CMDITest::CScriptRun& move = run(running("CCmdEMMExtMoveModuleDriveRunning"));
    EXPECT_THAT(mVerdicts.calls, ElementsAre("running 5,6 drive 021"));
    mode(1, 0);
    answer(EMMCmd::eAcknowledged);
    setVariable(move, "other", 0);
    setVariable(move, "drive", 1);
    EXPECT_EQ(move.result(), "") << "running while acknowledged is as it should be";
    setVariable(move, "drive", 0);
    EXPECT_EQ(move.result(), "failed");
    EXPECT_EQ(lastErrorCode(), 4);
    EXPECT_THAT(linesWith("CMDI", "CCmdEMMExtMoveModuleDriveRunning: "),
        ElementsAre("CCmdEMMExtMoveModuleDriveRunning: drive has value 0 ",
            "CCmdEMMExtMoveModuleDriveRunning: myState == EMMCmd::eAcknowledged"));
}

TEST_F(UartMoveCommandTest, DriveRunningMovesKeepListeningAndEndOnTheFinalAnswer)
{
    CMDITest::CScriptRun& extended = run(running("CCmdEMMExtMoveModuleDriveRunning"));
    answer(EMMCmd::ePending, 3);
    answer(EMMCmd::eAcknowledged);
    EXPECT_EQ(extended.result(), "");
    answer(EMMCmd::eDone);
    EXPECT_EQ(extended.result(), "successful");

    CMDITest::CScriptRun& plain = run(running("CCmdEMMMoveModuleDriveRunning"));
    EXPECT_EQ(mVerdicts.calls.back(), "running 5,6");
    answer(EMMCmd::eFailed);
    EXPECT_EQ(plain.result(), "failed");

    mVerdicts.result = EMMCmd::eDone;
    EXPECT_EQ(run(running("CCmdEMMMoveModuleDriveRunning")).result(), "successful") << "nothing to move";
}

TEST_F(UartMoveCommandTest, AnAnswerAfterTheShutdownRemovedTheCreatorFailsTheMoveWithoutIt)
{
    CMDITest::CScriptRun& move = run(running("CCmdEMMExtMoveModuleDriveRunning"));
    answer(EMMCmd::eAcknowledged);
    // The prepare-termination takes the creator and the move it kept.
    EMMCmd::IModuleCmdCreator::removeInstance();
    answer(EMMCmd::eDone);
    EXPECT_EQ(move.result(), "failed");
}

} // namespace
