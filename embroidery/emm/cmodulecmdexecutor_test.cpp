#include "embroidery/emm/cmodulecmdexecutor.h"

#include "embroidery/emm/cebymodulemgr.h"
#include "embroidery/emm/emmtrace.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/TestRunner.h"
#include "embroidery/testing/cmessagelog.h"
#include "frame/symi/imanagercb.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/testing/iopicmdtestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using EBYI::CMsgEBYReceiveData;
using EBYI::CMsgEBYSendData;

// "SenderId:bytes" of each answer.
class CAnswers : public EmbroideryTest::CMessageLog<CMsgEBYReceiveData> {
public:
    CAnswers()
        : CMessageLog(
            [](const CMsgEBYReceiveData& m) { return std::to_string(m.getSenderId()) + ":" + m.getDataReceived(); })
    {
    }
};

struct CTokenOwner : SYMI::IManagerCB {
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

class ModuleLinkTest : public IOPI::test::CWorkerThreadTest {
protected:
    ModuleLinkTest()
        : CWorkerThreadTest("EMM", "EMM", EMM::getTraceArea())
    {
    }
    void SetUp() override
    {
        CWorkerThreadTest::SetUp();
        mPoints->registerIOPoint("uartEmbroidery", &mUart);
        onThread([this] {
            mExecutor = std::make_unique<EMM::CModuleCmdExecutor>(thread());
            mAnswers = std::make_unique<CAnswers>();
            mSender = std::make_unique<CMsgEBYSendData::CMsgEBYSendDataSender>();
        });
        initialize();
        ASSERT_EQ(mOwner.failed, 0);
    }
    void TearDown() override
    {
        onThread([this] {
            mExecutor.reset();
            mAnswers.reset();
            mSender.reset();
        });
        CWorkerThreadTest::TearDown();
    }
    void initialize()
    {
        onThread(
            [this] { mExecutor->initializeLink(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mOwner))); });
    }
    std::int32_t request(const std::string& bytes, std::int32_t responseSize)
    {
        mSender->send(bytes, responseSize);
        oxf::test::settle();
        return mSender->getLastSequenceNumber();
    }
    void answer(const std::string& bytes)
    {
        mUart.send(bytes);
        oxf::test::settle();
    }
    std::vector<std::string> infoAndErrors(const std::string& part)
    {
        std::vector<std::string> found;
        for (const std::string& text : texts("EMM"))
            if (text.find(part) != std::string::npos)
                found.push_back(text);
        return found;
    }

    IOPI::test::CFakeUart mUart;
    CTokenOwner mOwner;
    std::unique_ptr<EMM::CModuleCmdExecutor> mExecutor;
    std::unique_ptr<CAnswers> mAnswers;
    std::unique_ptr<CMsgEBYSendData::CMsgEBYSendDataSender> mSender;
};

TEST_F(ModuleLinkTest, ARequestWritesItsBytesAndPublishesTheAnswerWithItsNumber)
{
    const std::int32_t number = request("abc", 4);
    EXPECT_EQ(mUart.written, "abc");
    EXPECT_TRUE(mExecutor->isWaitingForReceive());
    answer("wxyz");
    EXPECT_EQ(mAnswers->take(), std::vector<std::string> { std::to_string(number) + ":wxyz" });
    EXPECT_TRUE(mExecutor->isWaitingForSend());
    EXPECT_EQ(infoAndErrors("Write 3 bytes").size(), 1U);
    EXPECT_EQ(infoAndErrors("Read 4 bytes").size(), 1U);
}

TEST_F(ModuleLinkTest, ARequestWithoutBytesCollectsTheNextAnswerBytes)
{
    const std::int32_t number = request("", 2);
    EXPECT_EQ(mUart.written, "");
    answer("ok");
    EXPECT_EQ(mAnswers->take(), std::vector<std::string> { std::to_string(number) + ":ok" });
}

TEST_F(ModuleLinkTest, ALaterRequestDropsTheAwaitedOne)
{
    request("A", 1);
    const std::int32_t second = request("B", 1);
    EXPECT_EQ(mUart.written, "AB");
    EXPECT_EQ(infoAndErrors("Pending Message overflow! Delete Send Message").size(), 1U);
    answer("\x06");
    EXPECT_EQ(mAnswers->take(), std::vector<std::string> { std::to_string(second) + ":\x06" });
    EXPECT_TRUE(mExecutor->isWaitingForSend());
}

TEST_F(ModuleLinkTest, AnAnswerLongerThanTheLinkHoldsIsDroppedBeforeAnythingIsSized)
{
    const std::int32_t awaited = request("A", 1);
    for (const std::int32_t size : { EMM::CModuleCmdExecutor::kMaxResponseSize + 1, 2147483647 }) {
        request("B", size);
        EXPECT_EQ(infoAndErrors("ResponseSize " + std::to_string(size) + " above 4096 dropped").size(), 1U) << size;
    }
    // Neither was written nor replaced the awaited request.
    EXPECT_EQ(mUart.written, "A");
    EXPECT_TRUE(infoAndErrors("Pending Message overflow").empty());
    answer("\x06");
    EXPECT_EQ(mAnswers->take(), std::vector<std::string> { std::to_string(awaited) + ":\x06" });

    request("", EMM::CModuleCmdExecutor::kMaxResponseSize);
    EXPECT_EQ(infoAndErrors("Read 4096 bytes").size(), 1U);
    EXPECT_TRUE(mExecutor->isWaitingForReceive());
}

TEST_F(ModuleLinkTest, BytesWithoutARequestAndUartErrorsPublishNothing)
{
    mUart.callback->onDataReceived();
    oxf::test::settle();
    EXPECT_EQ(infoAndErrors("Received unknown data").size(), 1U);
    request("A", 1);
    mUart.callback->onError(3);
    oxf::test::settle();
    EXPECT_EQ(infoAndErrors("UART EBY ERROR: 3").size(), 1U);
    EXPECT_TRUE(mExecutor->isWaitingForReceive());
    EXPECT_TRUE(mAnswers->take().empty());
}

TEST_F(ModuleLinkTest, AnAnswerAfterTheLinkIsGoneFindsNoReadIntoItsBuffer)
{
    request("A", 4);
    ASSERT_TRUE(mExecutor->isWaitingForReceive());
    onThread([this] { mExecutor.reset(); });
    EXPECT_EQ(mUart.callback, nullptr);
    // A held answer that comes later stays with the device.
    answer("a123");
    EXPECT_TRUE(mAnswers->take().empty());
}

TEST_F(ModuleLinkTest, ASecondInitialisationFailsItsToken)
{
    initialize();
    EXPECT_EQ(mOwner.failed, 1);
}

TEST_F(ModuleLinkTest, AMissingDeviceFailsTheToken)
{
    CTokenOwner owner;
    onThread([this, &owner] {
        EMM::CModuleCmdExecutor other(thread());
        mPoints->unregisterIOPoint("uartEmbroidery");
        other.initializeLink(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)));
    });
    EXPECT_EQ(owner.failed, 1);
}

TEST_F(ModuleLinkTest, TheManagerMakesTheExecutorOnItsThreadAndOpensTheLinkInItsInitialisation)
{
    mPoints->unregisterIOPoint("uartEmbroidery");
    IOPI::test::CFakeUart uart;
    mPoints->registerIOPoint("uartEmbroidery", &uart);
    EMM::CEbyModuleMGR manager;
    EXPECT_EQ(manager.getName(), "EMM");
    EXPECT_EQ(manager.getOwnerId(), 20);
    THM::registerThreadOwner(&manager);
    oxf::test::Runner runner(manager.getThread());
    CTokenOwner owner;
    bool resolved = false;
    runner.post([&] {
        manager.doCreateSubSystem();
        resolved = manager.doResolveRelations();
        manager.doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)));
    });
    oxf::test::settle();
    EXPECT_TRUE(resolved);
    EXPECT_EQ(owner.done, 1);
    EXPECT_EQ(owner.failed, 0);
    EXPECT_NE(uart.callback, nullptr);
    runner.post([&] { manager.doTerminate(); });
    oxf::test::settle();
    EXPECT_EQ(manager.getExecutor(), nullptr);
}

} // namespace
