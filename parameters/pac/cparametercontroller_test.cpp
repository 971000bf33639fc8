#include "parameters/pac/cparametercontroller.h"

#include "messaging/testing/mgctestsupport.h"
#include "parameters/pac/cparametercontrollermgr.h"
#include "parameters/pac/pactrace.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PAC {
namespace {

    using PARI::test::CSeen;
    using Texts = std::vector<std::string>;

    // One command of the PC: code, id and value, each 32 bits little-endian;
    // fewer fields leave the rest out of the payload.
    std::string command(std::initializer_list<std::int32_t> fields)
    {
        std::string bytes;
        for (std::int32_t field : fields)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(field) >> (8 * i)) & 0xFF));
        return bytes;
    }

    class CSaveCounter : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
    public:
        void onMessage(const PARI::CMsgPARSaveParameterSettings&) override { ++saves; }
        std::atomic<int> saves { 0 };
    };

    class ParameterControllerTest : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            booted = std::make_unique<MGCTest::CBootedManager<CParameterControllerMGR>>();
            ASSERT_TRUE(booted->resolved);
            port = booted->protocol->port(CParameterController::kPortId);
            ASSERT_NE(port, nullptr);
        }
        void TearDown() override
        {
            oxf::test::settle();
            getTraceArea().resetLevel();
            booted->onManager([this] { booted->manager->doTerminate(); });
            EXPECT_EQ(booted->protocol->closed, (std::vector<std::uint8_t> { CParameterController::kPortId }));
            booted.reset();
            CParameterMessagesTest::TearDown();
        }
        void pc(const std::string& datagram)
        {
            port->deliver(datagram);
            oxf::test::settle();
        }
        // The texts sent to the PC since the last call.
        Texts replies()
        {
            Texts texts;
            for (const std::string& datagram : port->takeSent()) {
                const Texts strings = MGCTest::strings(datagram);
                EXPECT_EQ(strings.size(), 1u);
                EXPECT_EQ(datagram.size(), 2 + (strings.empty() ? 0 : strings[0].size())) << "no terminator";
                texts.insert(texts.end(), strings.begin(), strings.end());
            }
            return texts;
        }

        std::unique_ptr<MGCTest::CBootedManager<CParameterControllerMGR>> booted;
        SPDI::test::CFakePort* port = nullptr;
    };

    TEST_F(ParameterControllerTest, AWatchedParameterIsSentAtOnceAndAfterEveryChange)
    {
        publish(intParameter(PARI::SEW_MAX_SPEED, 700));
        pc(command({ CParameterController::eStartListen, PARI::SEW_MAX_SPEED }));
        EXPECT_EQ(replies(), (Texts { "4 1 700" }));
        publish(intParameter(PARI::SEW_MAX_SPEED, 720));
        publish(intParameter(PARI::SEW_MAX_SPEED, 740));
        EXPECT_EQ(replies(), (Texts { "4 1 720", "4 1 740" }));

        // Never published: nothing until the first notification.
        pc(command({ CParameterController::eStartListen, PARI::EBY_MAX_SPEED }));
        EXPECT_TRUE(replies().empty());
        publish(intParameter(PARI::EBY_MAX_SPEED, 5));
        EXPECT_EQ(replies(), (Texts { "4 2 5" }));

        pc(command({ CParameterController::eStopListen, PARI::SEW_MAX_SPEED }));
        publish(intParameter(PARI::SEW_MAX_SPEED, 760));
        EXPECT_TRUE(replies().empty());
    }

    TEST_F(ParameterControllerTest, EachValueTypeHasItsText)
    {
        struct CCase {
            const char* name;
            PARI::CParameter* parameter;
            Texts sent;
            const char* traced;
        };
        const CCase cases[] = {
            { "int", new PARI::CParameter(PARI::SEW_MAX_SPEED, new PARI::CVariant(-3)), { "4 1 -3" }, nullptr },
            { "bool", new PARI::CParameter(PARI::SEW_SEGMENT_CHANGE, new PARI::CVariant(true)), { "4 20 1" }, nullptr },
            { "float", new PARI::CParameter(PARI::SEW_COMBINATION_SCALE_X, new PARI::CVariant(1.25f)),
                { "4 3 1.250000" }, nullptr },
            { "string", new PARI::CParameter(PARI::SEW_PATTERN_ID, new PARI::CVariant(std::string(300, 'x'))),
                { "4 18 " + std::string(300, 'x') }, nullptr },
            { "no value", new PARI::CParameter(PARI::SEW_SEGMENT_ID), {}, "Parameter 19 is Null -> not sent!" },
            { "vector",
                new PARI::CParameter(PARI::ZEL_NEEDLE_TYPE_SIZES, new PARI::CVariant(std::vector<std::int32_t> { 1 })),
                {}, "Parameter Type is not supported!" },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.name);
            const PARI::CParameterPtr parameter(c.parameter);
            publish(parameter);
            pc(command({ CParameterController::eStartListen, parameter->getId() }));
            EXPECT_EQ(replies(), c.sent);
            if (c.traced != nullptr) {
                EXPECT_TRUE(traced(c.traced));
            }
        }
    }

    TEST_F(ParameterControllerTest, ASecretIsNeverSentInClear)
    {
        const PARI::CParameterPtr secret(
            new PARI::CParameter(PARI::WIF_KNOWN_PWDS, new PARI::CVariant(std::vector<std::string> { "pw" })));
        publish(secret);
        pc(command({ CParameterController::eStartListen, PARI::WIF_KNOWN_PWDS }));
        EXPECT_TRUE(replies().empty()) << "a vector is not sent";
        EXPECT_FALSE(traced("pw"));
    }

    TEST_F(ParameterControllerTest, ChangeAndSaveGoThroughTheParameterMessages)
    {
        getTraceArea().setLevel(TCSI::eTraceInfo);
        std::unique_ptr<PARI::test::COwner> owner;
        std::unique_ptr<CSaveCounter> saver;
        runOn(worker, [&] {
            owner = std::make_unique<PARI::test::COwner>();
            saver = std::make_unique<CSaveCounter>();
        });
        owner->listenToParameter(PARI::SEW_COMBINATION_SCALE_X, true);
        owner->listenToParameter(0, true);
        pc(command({ CParameterController::eChange, PARI::SEW_COMBINATION_SCALE_X, 7 }));
        pc(command({ CParameterController::eChange, 0 }));
        pc(command({ CParameterController::eSave, PARI::SEW_MAX_SPEED }));
        pc(command({ 4, 1, 1 }));
        EXPECT_EQ(owner->take(), (std::vector<CSeen> { { PARI::SEW_COMBINATION_SCALE_X, "7 " }, { 0, "0 " } }))
            << "an integer Default, whatever the type; no value asks for 0";
        EXPECT_EQ(saver->saves.load(), 1);
        EXPECT_TRUE(traced("Change Parameter 3 to Value 7"));
        EXPECT_TRUE(traced("Save Parameter 1"));
        EXPECT_TRUE(traced("unknown command 4"));
        EXPECT_TRUE(replies().empty());

        // A start without an id watches id 0.
        pc(command({ CParameterController::eStartListen }));
        EXPECT_TRUE(traced("Start listen Parameter 0"));
        EXPECT_EQ(PARI::test::CListener::getReceiverCount(0), 1u);
    }

    TEST_F(ParameterControllerTest, OnlyARequestShorterThanItsCommandTracesAShortRead)
    {
        const char* const shortRead = "checkForRead tried to read behind end!";
        pc(command({ CParameterController::eStartListen, PARI::SEW_MAX_SPEED }));
        pc(command({ CParameterController::eStopListen, PARI::SEW_MAX_SPEED }));
        pc(command({ CParameterController::eSave, PARI::SEW_MAX_SPEED }));
        pc(command({ CParameterController::eChange, PARI::SEW_MAX_SPEED, 700 }));
        pc(command({ 4 }));
        EXPECT_FALSE(traced(shortRead)) << "every request holds the fields of its command";

        pc(command({ CParameterController::eChange, PARI::SEW_MAX_SPEED }));
        EXPECT_TRUE(traced(shortRead)) << "a change without its value";
    }

    TEST_F(ParameterControllerTest, IdsFromThePcWithoutASlotAreRefused)
    {
        std::unique_ptr<PARI::test::COwner> owner;
        runOn(worker, [&] { owner = std::make_unique<PARI::test::COwner>(); });
        owner->listenToAllParameters(true);
        pc(command({ CParameterController::eStartListen, 5000 }));
        pc(command({ CParameterController::eStopListen, -2 }));
        pc(command({ CParameterController::eChange, -7, 1 }));
        EXPECT_TRUE(traced("Parameter 5000 cannot be listened to"));
        EXPECT_TRUE(traced("Parameter -7 cannot be changed"));
        EXPECT_TRUE(owner->take().empty());
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(ParameterControllerTest, ALostConnectionEndsEveryWatch)
    {
        for (PARI::PARAM_ID id : { PARI::SEW_MAX_SPEED, PARI::EBY_MAX_SPEED })
            pc(command({ CParameterController::eStartListen, id }));
        EXPECT_EQ(PARI::test::CListener::getReceiverCount(PARI::SEW_MAX_SPEED), 1u);
        port->getCallback()->onConnectionFailed();
        oxf::test::settle();
        for (PARI::PARAM_ID id : { PARI::SEW_MAX_SPEED, PARI::EBY_MAX_SPEED })
            EXPECT_EQ(PARI::test::CListener::getReceiverCount(id), 0u) << id;
        publish(intParameter(PARI::SEW_MAX_SPEED, 1));
        EXPECT_TRUE(replies().empty());

        // The link going down ends them too.
        pc(command({ CParameterController::eStartListen, PARI::SEW_MAX_SPEED }));
        port->getCallback()->onLinkDown();
        oxf::test::settle();
        EXPECT_EQ(PARI::test::CListener::getReceiverCount(PARI::SEW_MAX_SPEED), 0u);
    }

    TEST(ParameterControllerMGR, NameInstanceAndAMissingPort)
    {
        TCSI::CTestTraceController trace;
        CParameterControllerMGR manager;
        EXPECT_EQ(manager.getName(), "PAC");
        EXPECT_EQ(manager.getDefaultPriority(), 13);
        CParameterControllerMGR::registerInstance(&manager);
        CParameterControllerMGR::registerInstance(&manager);
        CParameterControllerMGR::registerInstance(nullptr);
        EXPECT_EQ(CParameterControllerMGR::getInstance(), &manager);
        EXPECT_EQ(trace.takeAssertions(),
            (std::vector<std::pair<std::string, std::int32_t>> {
                { "cparametercontrollermgr", 45 }, { "cparametercontrollermgr", 46 } }));
        EXPECT_FALSE(manager.doResolveRelations()) << "no controller";
        EXPECT_EQ(trace.assertionCount(), 1u);
    }

} // namespace
} // namespace PAC
