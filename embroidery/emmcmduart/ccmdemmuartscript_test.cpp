#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "embroidery/emm/cmodulecmdexecutor.h"
#include "embroidery/emm/emmtrace.h"
#include "embroidery/emmcmd/ceepromparameter.h"
#include "embroidery/emmcmd/emmcmdregistration.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imoduleeepromparameters.h"
#include "embroidery/emmcmd/imovemoduleoffset.h"
#include "embroidery/emmcmd/imovemoduletoreferenceposition.h"
#include "embroidery/emmcmduart/emmcmduartregistration.h"
#include "frame/symi/imanagercb.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/testing/iopicmdtestsupport.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr char kAck = 0x06;

// A module generation for the test, speaking a small frame set: "O" offset
// and "M" position moves answered by ACK and the letter, "L" EEPROM reads
// answered by ACK, "l" and four value bytes. An answer of another length
// or without ACK is refused and traced.
class CFrameVerdict : public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender {
protected:
    std::int32_t sendFrame(const std::string& frame, std::int32_t answerSize)
    {
        mAnswerSize = answerSize;
        send(frame, answerSize);
        return EMMCmd::ePending;
    }
    std::int32_t judge(const std::string& answer, std::int32_t id, char letter)
    {
        if (id != getLastSequenceNumber())
            return EMMCmd::ePending;
        if (static_cast<std::int32_t>(answer.size()) != mAnswerSize || answer[0] != kAck || answer[1] != letter) {
            EMM::getTraceArea().traceText(TCSI::eTraceError, std::string("Wrong answer to ") + letter);
            return EMMCmd::eFailed;
        }
        return EMMCmd::eDone;
    }

private:
    std::int32_t mAnswerSize = 0;
};

std::string word(std::int32_t value)
{
    std::string bytes;
    for (int shift : { 8, 0 })
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

class COffsetMove : public EMMCmd::IMoveModuleOffset, public CFrameVerdict {
public:
    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override
    {
        return judge(answer, id, 'o');
    }
    std::int32_t executeCmd(std::int32_t x, std::int32_t y) override { return sendFrame("O" + word(x) + word(y), 2); }
};

class CPositionMove : public EMMCmd::IMoveModuleToReferencePosition, public CFrameVerdict {
public:
    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override
    {
        return judge(answer, id, 'm');
    }
    std::int32_t executeCmd(std::int32_t x, std::int32_t y, bool) override
    {
        return sendFrame("M" + word(x) + word(y), 2);
    }
    std::int32_t executeCmd(std::int32_t x, std::int32_t y, bool, std::uint8_t, std::uint8_t, std::uint8_t) override
    {
        return sendFrame("M" + word(x) + word(y), 2);
    }
};

class CFrameCreator : public EMMCmd::IModuleCmdCreator {
public:
    std::shared_ptr<EMMCmd::IGetEbyHoopType> getHoopTypeQuery() override { return nullptr; }
    EMMCmd::IEbyStartPositionIsInHoopArea* createStartPositionCheck() override { return nullptr; }
    EMMCmd::IMoveModuleDriveRunning* getMoveModuleDriveRunning() override { return nullptr; }
    EMMCmd::IMoveModuleOffset* createMoveModuleOffset() override { return new COffsetMove(); }
    EMMCmd::IModuleMoveParameters* createModuleMoveParameters() override { return nullptr; }
    EMMCmd::IMoveModuleToReferencePosition* createMoveModuleToReferencePosition() override
    {
        return new CPositionMove();
    }
};

// Reads the operating time of the module and publishes it.
class CFrameEepromParameters : public EMMCmd::IModuleEepromParameters {
public:
    CFrameEepromParameters()
    {
        auto* entry = new EMMCmd::CEepromParameter();
        entry->mId = 0x130;
        entry->mDataLength = 4;
        parameters()["EBY_MODULE_TIME_POWER_ON"] = entry;
    }
    bool loadModuleParameterList() override { return true; }
    void requestRead(const std::string& address, std::uint32_t length) override
    {
        EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send("L" + address, static_cast<std::int32_t>(length) + 2);
    }
    void requestWriteValue(const std::string&, std::int32_t) override {}
    void requestWriteText(const std::string&, const std::string&) override {}
    void onMsgEBYReceiveData(const EBYI::CMsgEBYReceiveData& answer) override
    {
        const std::string& bytes = answer.getDataReceived();
        if (answer.getSenderId() != EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::getLastSequenceNumber())
            return;
        if (bytes.size() != 6 || bytes[0] != kAck || bytes[1] != 'l') {
            EMM::getTraceArea().traceText(TCSI::eTraceError, "Wrong answer to l");
            return;
        }
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(new PARI::CParameter(
            getCurrentParameterId(), new PARI::CVariant(static_cast<std::int32_t>(readBigEndian32(bytes.substr(2)))))));
    }
};

struct CTokenOwner : SYMI::IManagerCB {
    void onDone() override {}
    void onFatalError() override { ++failed; }
    int failed = 0;
};

// Scripts on the link's thread against the module link over a UART whose
// answers are queued before.
class UartScriptTest : public IOPI::test::CWorkerThreadTest {
protected:
    UartScriptTest()
        : CWorkerThreadTest("EMM", "EMM", EMM::getTraceArea())
    {
    }
    void SetUp() override
    {
        CWorkerThreadTest::SetUp();
        mPoints->registerIOPoint("uartEmbroidery", &mUart);
        CMDI::registerCommands();
        CMDI::registerScriptCommands();
        EBYI::registerMessages();
        EMMCmd::registerCommands();
        EMMCmdUART::registerCommands();
        PARI::resetLatestValues();
        EMMCmd::IModuleCmdCreator::setInstance(new CFrameCreator());
        onThread([this] {
            mLink = std::make_unique<EMM::CModuleCmdExecutor>(thread());
            mLink->initializeLink(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mOwner)));
            EMMCmd::IModuleEepromParameters::setInstance(new CFrameEepromParameters());
        });
        ASSERT_EQ(mOwner.failed, 0);
    }
    void TearDown() override
    {
        onThread([this] {
            if (mRun.mExecuter != nullptr)
                mRun.mExecuter->terminateScript();
            EMMCmd::IModuleEepromParameters::removeInstance();
            mLink.reset();
        });
        EMMCmd::IModuleCmdCreator::removeInstance();
        PARI::resetLatestValues();
        CWorkerThreadTest::TearDown();
    }
    void runScript(const std::string& text)
    {
        onThread([this, &text] {
            mRun.mExecuter = new CMDI::CCmdExecuter(thread());
            mRun.mLoaded = mRun.mExecuter->loadScriptString(text);
            if (mRun.mLoaded)
                mRun.mExecuter->executeScript(&mRun, false);
        });
    }
    static std::string script()
    {
        using T = CMDITest::CScriptText;
        return T::script({ T::element("CCmdEMMMoveModuleOffset", T::value("OffsetX", "3") + T::value("OffsetY", "-4")),
            T::element("CCmdEMMMoveModuleToReferencePosition",
                T::value("PositionX", "300") + T::value("PositionY", "20") + T::value("IsHoopMove", "0")
                    + T::value("TimeoutMs", "500")),
            T::element("CCmdEMMGetEepromParameter", T::text("ParamName", "EBY_MODULE_TIME_POWER_ON")) });
    }

    IOPI::test::CFakeUart mUart;
    CTokenOwner mOwner;
    std::unique_ptr<EMM::CModuleCmdExecutor> mLink;
    CMDITest::CScriptRun mRun;
};

TEST_F(UartScriptTest, AScriptMovesTheModuleAndReadsItsOperatingTime)
{
    mUart.queued = std::string { kAck, 'o', kAck, 'm', kAck, 'l', 0, 0, 0x01, static_cast<char>(0xF4) };
    runScript(script());
    ASSERT_TRUE(mRun.mLoaded);
    EXPECT_EQ(mRun.result(), "successful");
    EXPECT_EQ(mUart.written, std::string("O\x00\x03\xFF\xFC", 5) + std::string("M\x01\x2C\x00\x14", 5) + "L0");
    std::int32_t minutes = 0;
    ASSERT_TRUE(PARI::getIntParameterValue(PARI::EBY_MODULE_TIME_POWER_ON, minutes));
    EXPECT_EQ(minutes, 500);
}

TEST_F(UartScriptTest, AWrongAnswerFailsTheMoveWithItsTrace)
{
    mUart.queued = std::string { kAck, 'x' };
    runScript(script());
    EXPECT_EQ(mRun.result(), "failed");
    EXPECT_EQ(mUart.written, std::string("O\x00\x03\xFF\xFC", 5)) << "the script stops at the offset move";
    bool traced = false;
    for (const std::string& line : takeLines())
        traced |= line == std::to_string(TCSI::eTraceError) + " Wrong answer to o";
    EXPECT_TRUE(traced);
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(UartScriptTest, ARefusedEepromReadEndsAtItsTimeout)
{
    mUart.queued = std::string { kAck, 'o', kAck, 'm', 0x15, 'l', 0, 0, 0, 0 };
    runScript(script());
    EXPECT_EQ(mRun.result(), "");
    oxf::test::advance(std::chrono::milliseconds(500));
    oxf::test::settle();
    EXPECT_EQ(mRun.result(), "failed");
    EXPECT_FALSE(EMMCmd::IModuleEepromParameters::getInstance()->isBusy());
}

} // namespace
