/*
 * Runs the combination message through its life: building it around a tree, dispatching,
 * publishing on the channel, and a round trip through compact XML. The fixture points the
 * registered packer creator at its own factory, so messages with a packer can only be made while a
 * test of this suite runs. The last test stands apart and covers the callback holder and the
 * position record.
 */
#include "usp/usp/cmsguspcombination.h"

#include "usp/testing/cprocessorfronttest.h"

#include "messaging/msgi/imsgfactory.h"
#include "messaging/msgi/imsgreceiverlist.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/testing/cstoredpatterntest.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/uspregistration.h"
#include "usp/uspi/celementpositionrecord.h"
#include "usp/uspi/cuniversalsewingprocessorcb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace USP {
namespace {

    // The factory behind the packers the global class factory makes.
    test::CPackerFactory* gPackerFactory = nullptr;

    // The registry keeps its creators for the whole process: outside this
    // suite's tests it makes none.
    SERI::IComplexType* makePacker()
    {
        return gPackerFactory != nullptr
            ? new CElementTreePacker(gPackerFactory, gPackerFactory->getOperandFactory(), &gPackerFactory->errors)
            : nullptr;
    }

    // Collects the titles of the combinations it receives. It is set to direct calls, and the
    // tests read the titles right after dispatching. It uses the combination without a check,
    // relying on the message not being dispatched when it has none.
    class CCombinationLog : public CMsgUSPCombination::CMsgUSPCombinationReceiver {
    public:
        CCombinationLog() { setDirectCall(true); }
        void onMessage(const CMsgUSPCombination& message) override
        {
            std::string title;
            message.getCombination()->getTitle(title);
            titles.push_back(title);
        }
        std::vector<std::string> titles;
    };

    class CombinationMessageTest : public test::CUspTest {
    protected:
        void SetUp() override
        {
            CUspTest::SetUp();
            // The creator reads this pointer at each call, so it must be set before a test makes
            // its first message.
            gPackerFactory = &factory;
            SERI::CGlobalFactory& classes = SERI::CGlobalFactory::getInstance();
            // The registry outlives the fixture, so only the first test registers the creator;
            // later tests reuse it with their own factory behind the pointer.
            if (!classes.isRegistered("ElementTreePacker"))
                classes.registerCreator("ElementTreePacker", &makePacker);
            registerMessages();
        }
        void TearDown() override
        {
            files.files.clear();
            // Cleared while the factory member still exists, since the creator stays registered
            // and must not reach a factory that is gone.
            gPackerFactory = nullptr;
            CUspTest::TearDown();
        }

        // Builds the smallest tree with some depth: a titled combination with one pattern in it,
        // so that a test can tell whether the children travel along.
        RcElementPtr combination(const char* title)
        {
            RcElementPtr made(factory.createCombination());
            made->setTitle(title);
            auto* pattern = new test::CStoredPattern(&factory);
            pattern->setTitle("inner");
            made->addChild(pattern);
            return made;
        }

        SERI::CTestFileAccess files;
        test::CPackerFactory factory;
    };

    TEST_F(CombinationMessageTest, TheMessageCarriesItsCombinationInAVersion3Packer)
    {
        const RcElementPtr tree = combination("sent");
        CMsgUSPCombination* message = CMsgUSPCombination::create(true, tree);
        ASSERT_NE(message->getPacker(), nullptr);
        EXPECT_EQ(message->getPacker()->getVersion(), 3);
        // The message and its packer must hold the very tree that was passed in, not a copy, hence
        // the comparison of pointers.
        EXPECT_EQ(message->getCombination().get(), tree.get());
        EXPECT_EQ(message->getPacker()->getCombination().get(), tree.get());

        CCombinationLog log;
        MSGI::IMsgReceiverList receivers;
        receivers.add(&log);
        EXPECT_TRUE(message->dispatchToReceivers(receivers, nullptr));
        EXPECT_EQ(log.titles, std::vector<std::string> { "sent" });
        message->destroy();

        // Without a combination nobody hears of it.
        CMsgUSPCombination* empty = CMsgUSPCombination::create(true);
        EXPECT_FALSE(empty->dispatchToReceivers(receivers, nullptr));
        EXPECT_EQ(log.titles.size(), 1U);
        empty->destroy();
    }

    TEST_F(CombinationMessageTest, TheChannelLetsGoOfAPublishedCombination)
    {
        MSGI::IMsgChannel::startMessaging();
        MMU::CUntypedMemPool& pool = *CMsgUSPCombination::getPool();
        // Taken before the message is created. An equal count after publishing means that the
        // message went back to the pool: with 8 free before, a message still kept would leave 7.
        const std::int32_t free = pool.getFreeCount();
        CMsgUSPCombination::channel().publish(CMsgUSPCombination::create(true, combination("sent")), nullptr);
        EXPECT_EQ(CMsgUSPCombination::channel().getKeptMessage(), nullptr);
        EXPECT_EQ(pool.getFreeCount(), free);
        MSGI::IMsgChannel::resetMessaging();
    }

    TEST_F(CombinationMessageTest, ARecordedMessageReadsBackIntoItsCombination)
    {
        CMsgUSPCombination* sent = CMsgUSPCombination::create(true, combination("stored"));
        {
            // The inner block ends the output's life before the text is looked at.
            SERI::CTextFileOutput output("msg.xml", SERI::CTextFileOutput::eCompactXml);
            output.streamObject(*sent);
            ASSERT_EQ(output.getState(), SERI::IStreamer::eGood);
        }
        sent->destroy();
        const std::string& text = files.files["msg.xml"];
        EXPECT_NE(text.find("<ElementTreePacker v=\"ElementTreePacker\""), std::string::npos) << text;

        // Made by its class name, as for a message that is about to be read, which needs the
        // registration done in SetUp(). It has a packer but no combination until the input has
        // been streamed.
        auto* read = dynamic_cast<CMsgUSPCombination*>(MSGI::IMsgFactory::getInstance().create("CMsgUSPCombination"));
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(read->getCombination());
        SERI::CTextFileInput input("msg.xml", SERI::CTextFileOutput::eCompactXml);
        input.streamObject(*read);
        EXPECT_TRUE(input.isGood());
        ASSERT_TRUE(read->getCombination());
        std::string title;
        read->getCombination()->getTitle(title);
        EXPECT_EQ(title, "stored");
        // The nested pattern has to come back as well, not just the title of the combination.
        EXPECT_EQ(read->getCombination()->getChildCount(), 1);
        read->destroy();
    }

    TEST_F(CombinationMessageTest, TheHolderIsClearedByAnyArgumentAndTheRecordStartsEmpty)
    {
        USPI::CUniversalSewingProcessorCB holder;
        EXPECT_EQ(holder.getItsIUniversalSewingProcessorUserCB(), nullptr);
        test::CRecordingUserCB callback;
        test::CRecordingUserCB other;
        holder.setItsIUniversalSewingProcessorUserCB(&callback);
        EXPECT_EQ(holder.getItsIUniversalSewingProcessorUserCB(), &callback);
        // The argument is deliberately not the callback that was set; the holder ends up empty all
        // the same.
        holder.clearItsIUniversalSewingProcessorUserCB(&other);
        EXPECT_EQ(holder.getItsIUniversalSewingProcessorUserCB(), nullptr);
        holder.setItsIUniversalSewingProcessorUserCB(nullptr);
        // One assertion in total is expected after the mismatched clear and the setting of null.
        EXPECT_EQ(assertions(), 1U);

        USPI::CElementPositionRecord record;
        // A pattern index of 2 is enough to make the record point below the combination;
        // initialize() has to undo that, and it sets the other three indices to -1.
        record.mPatternIndex = 2;
        EXPECT_FALSE(USPI::isCombinationPosition(&record));
        record.initialize();
        EXPECT_EQ(record.mActionIndex, -1);
        EXPECT_EQ(record.mSecondIndex, -1);
        EXPECT_EQ(record.mSegmentIndex, -1);
        EXPECT_TRUE(USPI::isCombinationPosition(&record));
        // No record at all counts as the combination's position too.
        EXPECT_TRUE(USPI::isCombinationPosition(nullptr));
    }

} // namespace
} // namespace USP
