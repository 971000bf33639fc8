#include "messaging/cmdi/icmdfactory.h"

#include "messaging/cmdi/ccmdwait.h"
#include "messaging/cmdi/cmdievents.h"
#include "messaging/cmdi/cmditrace.h"
#include "messaging/cmdi/cmsgcmdoutput.h"
#include "messaging/testing/cmditestsupport.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CMDITest {
namespace {

    using ::testing::ElementsAre;
    using ::testing::Pair;

    using CmdiFactoryTest = CmdiTest;

    TEST_F(CmdiFactoryTest, UnknownClassIsTracedAndAssertedButNotFromTheReadersEntry)
    {
        CMDI::ICmdFactory& factory = CMDI::ICmdFactory::getInstance();
        EXPECT_EQ(factory.createCommand("CCmdNoSuchThing"), nullptr);
        EXPECT_THAT(takeAssertions(), ElementsAre(Pair("icmdfactory", 84)));
        // A script naming the class is bad data, not a fault of the program.
        EXPECT_EQ(factory.create("CCmdNoSuchThing"), nullptr);
        EXPECT_TRUE(takeAssertions().empty());
        EXPECT_THAT(texts("CMDI"),
            ElementsAre("CMDI::ICmdFactory: no class creator registered for class: CCmdNoSuchThing",
                "CMDI::ICmdFactory: no class creator registered for class: CCmdNoSuchThing"));
    }

    TEST_F(CmdiFactoryTest, AnEmptyCreatorCountsAsNone)
    {
        CScopedCommand empty("CCmdEmptyCreator", nullptr);
        EXPECT_EQ(CMDI::ICmdFactory::getInstance().createCommand("CCmdEmptyCreator"), nullptr);
        EXPECT_THAT(takeAssertions(), ElementsAre(Pair("icmdfactory", 84)));
    }

    TEST_F(CmdiFactoryTest, ASecondRegistrationReplacesTheFirst)
    {
        CScopedCommand first("CCmdTwice", []() -> CMDI::ICmd* { return new CMDI::CCmdWait(); });
        CScopedCommand second("CCmdTwice", []() -> CMDI::ICmd* { return new CCmdProbe(); });
        std::unique_ptr<CMDI::ICmd> command(CMDI::ICmdFactory::getInstance().createCommand("CCmdTwice"));
        ASSERT_NE(command, nullptr);
        EXPECT_STREQ(command->getClassName(), "CCmdProbe");
    }

    TEST_F(CmdiFactoryTest, RegisteredClassesAreCreatedUnderTheirNames)
    {
        for (const char* name : { "CCmdComposite", "CCmdWait", "CCmdXXXYYY" }) {
            std::unique_ptr<CMDI::ICmd> command(CMDI::ICmdFactory::getInstance().createCommand(name));
            ASSERT_NE(command, nullptr) << name;
            EXPECT_STREQ(command->getClassName(), name);
        }
    }

    TEST(CmdiStaticsTest, EventsAndTheOutputMessageHaveTheirIdsAndPools)
    {
        struct Case {
            const char* name;
            OMEventId id;
            MMU::CUntypedMemPool& pool;
            std::uint16_t count;
        };
        const Case cases[] = {
            { "evCMDIDoExecute", 7201, CMDI::evCMDIDoExecute::getPool(), 128 },
            { "evCMDINotifySuccessful", 7202, CMDI::evCMDINotifySuccessful::getPool(), 128 },
            { "evCMDINotifyFailed", 7203, CMDI::evCMDINotifyFailed::getPool(), 128 },
            { "evCMDIWaitForTimeout", 7204, CMDI::evCMDIWaitForTimeout::getPool(), 64 },
            { "evCMDICancelTimeout", 7205, CMDI::evCMDICancelTimeout::getPool(), 64 },
            { "evCMDITerminate", 7206, CMDI::evCMDITerminate::getPool(), 64 },
            { "evCMDISetSessionVariable", 7207, CMDI::evCMDISetSessionVariable::getPool(), 16 },
            { "evCMDILock", 7208, CMDI::evCMDILock::getPool(), 8 },
        };
        OMEventId expected = 7201;
        for (const Case& c : cases) {
            EXPECT_EQ(c.id, expected++);
            EXPECT_STREQ(c.pool.getName(), c.name);
            EXPECT_EQ(c.pool.getCount(), c.count) << c.name;
        }
        EXPECT_EQ(CMDI::evCMDIDoExecute::kId, 7201);
        EXPECT_EQ(CMDI::evCMDILock::kId, 7208);
        EXPECT_EQ(CMDI::CMsgCMDOutput::getPool()->getCount(), 32);
        EXPECT_STREQ(CMDI::CMsgCMDOutput::channel().getName(), "CMsgCMDOutput");
        EXPECT_EQ(CMDI::getTraceArea().getDefaultLevel(), TCSI::eTraceError);
    }

    TEST_F(CmdiFactoryTest, TheOutputMessageIsCreatedByNameAndSentWithSessionAndText)
    {
        std::unique_ptr<MSGI::IMessage, void (*)(MSGI::IMessage*)> message(
            MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().createMessage("CMsgCMDOutput"),
            [](MSGI::IMessage* m) { m->destroy(); });
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message->getClassName(), "CMsgCMDOutput");

        struct CReceiver : CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver {
            void onMessage(const CMDI::CMsgCMDOutput& m) override
            {
                got.push_back(std::to_string(m.getSessionId()) + m.getText());
            }
            std::vector<std::string> got;
        };
        std::unique_ptr<CReceiver> receiver;
        std::unique_ptr<CMDI::CMsgCMDOutput::CMsgCMDOutputSender> sender;
        onThread([&] {
            receiver = std::make_unique<CReceiver>();
            sender = std::make_unique<CMDI::CMsgCMDOutput::CMsgCMDOutputSender>();
            sender->send(3, std::string("hello"));
        });
        EXPECT_THAT(receiver->got, ElementsAre("3hello"));
        onThread([&] {
            sender.reset();
            receiver.reset();
        });
    }

} // namespace
} // namespace CMDITest
