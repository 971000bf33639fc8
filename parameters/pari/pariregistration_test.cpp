/*
 * Checks the parameter messages from registration to delivery. The first test compares names, pool
 * sizes and channels with a table and builds each message through the factory. The second sends
 * three kinds of request to a handler created on the worker and then repeats one with its pool
 * used up. The third writes a parameter message in three stream forms and reads it back into an
 * object made by name. The tests share the fixture's worker, streaming and parameter helpers.
 */
#include "parameters/pari/pariregistration.h"

#include "messaging/msgi/imsgfactory.h"
#include "parameters/pari/clinknode.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparclearparameterlayer.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparresetparametertofactory.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace PARI::test {
namespace {

    class ParameterMessagePackageTest : public CParameterMessagesTest {};

    TEST_F(ParameterMessagePackageTest, EveryClassHasItsPoolChannelAndCreator)
    {
        // One row per pooled class; a null channel marks a class that is pooled but is not a
        // message.
        struct CExpected {
            const char* name;
            MMU::CUntypedMemPool* pool;
            MSGI::IMsgChannel* channel;
            std::int32_t blocks;
        };
        // The block counts are fixed expectations, so resizing a pool means changing its row here
        // too.
        const CExpected expected[] = {
            { "CMsgPARChangeParameter", CMsgPARChangeParameter::getPool(), &CMsgPARChangeParameter::channel(), 256 },
            { "CMsgPARParameterChanged", CMsgPARParameterChanged::getPool(), &CMsgPARParameterChanged::channel(), 512 },
            { "CMsgPARSaveParameterSettings", CMsgPARSaveParameterSettings::getPool(),
                &CMsgPARSaveParameterSettings::channel(), 8 },
            { "CMsgPARClearParameterLayer", CMsgPARClearParameterLayer::getPool(),
                &CMsgPARClearParameterLayer::channel(), 8 },
            { "CMsgPARResetParameterToFactory", CMsgPARResetParameterToFactory::getPool(),
                &CMsgPARResetParameterToFactory::channel(), 8 },
            { "CLinkNode", &CLinkNode::getPool(), nullptr, 500 },
        };
        registerMessages();
        for (const CExpected& e : expected) {
            SCOPED_TRACE(e.name);
            EXPECT_STREQ(e.pool->getName(), e.name);
            EXPECT_EQ(static_cast<std::int32_t>(e.pool->getCount()), e.blocks);
            // CLinkNode has neither a channel nor a creator, so only its pool name and block count
            // are checked.
            if (e.channel == nullptr)
                continue;
            EXPECT_STREQ(e.channel->getName(), e.name);
            // The same creator serves both kinds of allocation: its flag chooses between a pool
            // block and a separate object, and isPooled must report that choice.
            for (bool pooled : { true, false }) {
                MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().findCreator(e.name)(pooled);
                ASSERT_NE(message, nullptr);
                EXPECT_STREQ(message->getClassName(), e.name);
                EXPECT_EQ(message->isPooled(), pooled);
                // No reference was taken on this message, so it is destroyed directly instead of
                // through release.
                message->destroy();
            }
        }
    }

    TEST_F(ParameterMessagePackageTest, RequestsCarryTheirNumbersUnchanged)
    {
        struct CReceived {
            std::vector<std::int32_t> layers;
            std::vector<std::int32_t> scopes;
            std::int32_t saves = 0;
        } received;
        // One object receives three message types; the overloads of onMessage are told apart by
        // the message class alone.
        class CHandler : public CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
                         public CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
                         public CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
        public:
            explicit CHandler(CReceived& r)
                : mReceived(r)
            {
            }
            void onMessage(const CMsgPARClearParameterLayer& m) override { mReceived.layers.push_back(m.getLayer()); }
            void onMessage(const CMsgPARResetParameterToFactory& m) override
            {
                mReceived.scopes.push_back(m.getAppScope());
            }
            void onMessage(const CMsgPARSaveParameterSettings&) override { ++mReceived.saves; }

        private:
            // Refers to the test's local record, so the handler must not outlive it.
            CReceived& mReceived;
        };
        std::unique_ptr<CHandler> handler;
        // The receivers are constructed on the worker, while the sends below come from the test's
        // own thread.
        runOn(worker, [&] { handler = std::make_unique<CHandler>(received); });

        CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender clear;
        CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender reset;
        CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender save;
        EXPECT_GT(clear.send(LAYER_USER), 0u);
        // 7 is not one of the EParamLayer values (0 to 2); it must still arrive as 7, which shows
        // that the message does not check or clamp the layer.
        EXPECT_GT(clear.send(7), 0u);
        EXPECT_GT(reset.send(0x24), 0u);
        // The save request returns a signed number: positive when sent, -1 when no block was free.
        const std::int32_t sequence = save.send();
        EXPECT_GT(sequence, 0);
        // Delivery is asynchronous, so the results are read only after the queues have settled.
        oxf::test::settle();
        EXPECT_EQ(received.layers, (std::vector<std::int32_t> { LAYER_USER, 7 }));
        EXPECT_EQ(received.scopes, (std::vector<std::int32_t> { 0x24 }));
        EXPECT_EQ(received.saves, 1);

        // Without a free block the save request is not sent.
        MMU::CUntypedMemPool& pool = *CMsgPARSaveParameterSettings::getPool();
        std::vector<void*> taken;
        // Takes blocks until none is free, whatever number is in use at this moment, and keeps
        // them so that they can be returned.
        while (pool.getFreeCount() > 0)
            taken.push_back(pool.allocate());
        EXPECT_EQ(save.send(), -1);
        oxf::test::settle();
        // Still 1 from the first request: the failed send must not reach the handler later either.
        EXPECT_EQ(received.saves, 1);
        // The pool is shared by the whole process, so keeping these blocks would make later save
        // requests fail.
        for (void* block : taken)
            pool.release(block);
        handler.reset();
    }

    // The serialised form is how a PC tool builds a request through the factory.
    TEST_F(ParameterMessagePackageTest, AParameterMessageTravelsAsItsParameter)
    {
        registerMessages();
        CMsgPARChangeParameter* original
            = CMsgPARChangeParameter::create(false, intParameter(SEW_MAX_SPEED, 5, 0, 6).get());
        // The test holds its own reference for as long as it uses the message; the release at the
        // end gives it back.
        original->addRef();
        for (EForm form : { EForm::eXml, EForm::eCompact, EForm::eBytes }) {
            SCOPED_TRACE(formName(form));
            const std::string data = write(form, *original);
            // The cast relies on the factory returning exactly the class named in the string, so
            // the two must be changed together.
            auto* copy = static_cast<CMsgPARChangeParameter*>(
                MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().create("CMsgPARChangeParameter"));
            copy->addRef();
            EXPECT_EQ(read(form, data, *copy), SERI::IStreamer::eGood) << data;
            // This handle keeps the first parameter alive across the second read. The address
            // comparison below depends on it: a freed parameter's address could be used again by
            // the new one.
            const CParameterPtr got = copy->getParameter();
            ASSERT_FALSE(got.isNull());
            EXPECT_EQ(got->getId(), SEW_MAX_SPEED);
            EXPECT_EQ(valueText(got.get()), "5 ");
            EXPECT_EQ(got->getMaxValue()->getInt(), 6);
            // A second read replaces the parameter held.
            EXPECT_EQ(read(form, data, *copy), SERI::IStreamer::eGood);
            EXPECT_NE(copy->getParameter().get(), got.get());
            copy->release();
        }
        // Created without a parameter, to show that the element is left out instead of being
        // written empty.
        CMsgPARChangeParameter* empty = CMsgPARChangeParameter::create(false);
        empty->addRef();
        EXPECT_EQ(write(EForm::eXml, *empty).find("<Parameter"), std::string::npos)
            << "a message without a parameter writes none";
        empty->release();
        original->release();
    }

} // namespace
} // namespace PARI::test
