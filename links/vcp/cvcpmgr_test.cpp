#include "links/vcp/cvcpmgr.h"

#include "io/iopi/idigitaloutput.h"
#include "links/testing/vcptestsupport.h"
#include "links/vcp/cvcpcontroller.h"
#include "links/vcp/cvcpuart.h"
#include "messaging/testing/cfakeprotocol.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VCP {
namespace {

    class CFakeOutput : public IOPI::IDigitalOutput {
    public:
        bool disable() override { return true; }
        bool enable() override { return enableOk; }
        bool startup() override { return true; }
        std::int32_t getRangeMax() override { return 1; }
        std::int32_t getRangeMin() override { return 0; }
        bool setValue(std::int32_t v) override
        {
            value = v;
            return true;
        }
        std::atomic<std::int32_t> value { -1 };
        bool enableOk = true;
    };

    class VCPManagerTest : public test::CVCPTest {
    protected:
        void TearDown() override
        {
            if (manager != nullptr) {
                on([this] { manager->doTerminate(); });
                runner.reset();
                manager.reset();
            }
            CVCPTest::TearDown();
        }
        void boot()
        {
            manager = std::make_unique<CVCPMGR>();
            THM::registerThreadOwner(manager.get());
            runner = std::make_unique<oxf::test::Runner>(manager->getThread());
            on([this] {
                manager->doCreateSubSystem();
                EXPECT_TRUE(manager->doResolveRelations());
                EXPECT_TRUE(manager->doReadConfiguration());
                manager->doInitialize(SYMI::CConfirmationTokenPtr());
            });
        }
        void on(std::function<void()> work)
        {
            runner->post(std::move(work));
            oxf::test::settle();
        }
        void enterAndStart(SYMI::ERunModes mode)
        {
            on([&] {
                manager->doEnterAnyRunMode(mode, SYMI::ESYMISubModes::Default, SYMI::CConfirmationTokenPtr());
                manager->doStart();
            });
        }

        test::CFakeUart uart;
        CFakeOutput supply;
        std::unique_ptr<CVCPMGR> manager;
        std::unique_ptr<oxf::test::Runner> runner;
    };

    TEST_F(VCPManagerTest, RunsTheLinkOutsideServiceAndProductionTest)
    {
        mPoints->registerIOPoint("uartPS2", &uart);
        boot();
        const struct {
            SYMI::ERunModes mode;
            bool started;
        } steps[] = {
            { SYMI::ERunModes::Service, false },
            { SYMI::ERunModes::Sewing, true },
            { SYMI::ERunModes::Sewing, true },
            { SYMI::ERunModes::ProductionTest, false },
            { SYMI::ERunModes::Embroidery, true },
        };
        for (const auto& step : steps) {
            enterAndStart(step.mode);
            EXPECT_EQ(manager->getUart()->isStarted(), step.started) << static_cast<int>(step.mode);
            EXPECT_EQ(manager->isStopped(), !step.started);
        }
        const std::vector<std::string> all = peekLines();
        EXPECT_EQ(std::count(all.begin(), all.end(), "4 CVCPUart is running"), 2);
    }

    TEST_F(VCPManagerTest, SwitchesTheAccessorySupplyOnAtBootAndOffAtPowerDown)
    {
        mPoints->registerIOPoint("doTarvolenziaUsbSupplyOn", &supply);
        boot();
        EXPECT_EQ(supply.value.load(), 1);
        EXPECT_EQ(manager->getPriority(), 13);
        EXPECT_EQ(manager->getThread(), manager->SYMI::ISubSystemMGR::getThread());
        on([this] { manager->onPowerDown(); });
        EXPECT_EQ(supply.value.load(), 0);
    }

    TEST_F(VCPManagerTest, SkipsAMissingOrBrokenSupplyOutput)
    {
        supply.enableOk = false;
        mPoints->registerIOPoint("doTarvolenziaUsbSupplyOn", &supply);
        boot();
        EXPECT_EQ(manager->getSupplyOutput(), nullptr);
        on([this] { manager->onPowerDown(); });
        EXPECT_EQ(supply.value.load(), -1);
        // Without the UART point the link idles.
        EXPECT_TRUE(hasLine("2 Failed to find IOPoint: uartPS2"));
    }

    class CSaveRecorder : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
    public:
        CSaveRecorder() { listenToParameter(17, true); }
        void onMessage(const PARI::CMsgPARSaveParameterSettings&) override { ++saves; }
        void onMessage(const PARI::CMsgPARChangeParameter& message) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(message.getParameter()->getValue(PARI::LAYER_TEMP, true)->getInt());
        }
        std::atomic<int> saves { 0 };
        std::mutex mutex;
        std::vector<std::int32_t> requests;
    };

    class VCPControllerTest : public test::CVCPTest {
    protected:
        void SetUp() override
        {
            CVCPTest::SetUp();
            PARI::resetLatestValues();
            onThread([this] {
                controller = std::make_unique<CVCPController>(thread());
                ASSERT_TRUE(controller->initialize());
                port = protocol.openPort(9, controller.get());
                controller->setPort(port.get());
                owner = std::make_unique<CSaveRecorder>();
            });
        }
        void TearDown() override
        {
            onThread([this] {
                controller.reset();
                owner.reset();
            });
            port.reset();
            PARI::resetLatestValues();
            CVCPTest::TearDown();
        }
        std::vector<std::string> say(const std::string& text)
        {
            protocol.port(9)->deliver(text);
            return protocol.port(9)->takeSent();
        }
        std::vector<std::string> publish17(std::int32_t value)
        {
            onThread([&] { mChanged.send(PARI::CParameterPtr(new PARI::CParameter(17, new PARI::CVariant(value)))); });
            return protocol.port(9)->takeSent();
        }

        SPDI::test::CFakeProtocol protocol;
        std::unique_ptr<SPDI::IProtokollPort> port;
        std::unique_ptr<CVCPController> controller;
        std::unique_ptr<CSaveRecorder> owner;
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mChanged;
    };

    TEST_F(VCPControllerTest, ReportsSubscribedParameters)
    {
        publish17(5);
        EXPECT_EQ(say("1 17"), std::vector<std::string> { "4 17 5" });
        EXPECT_EQ(publish17(6), std::vector<std::string> { "4 17 6" });
        EXPECT_EQ(say("2 17"), std::vector<std::string> {});
        EXPECT_EQ(publish17(7), std::vector<std::string> {});
        // Nothing published yet: nothing to report until a change.
        EXPECT_EQ(say("1 19"), std::vector<std::string> {});
        // A failed connection ends every subscription.
        EXPECT_EQ(say("1 17"), std::vector<std::string> { "4 17 7" });
        controller->onConnectionFailed();
        EXPECT_EQ(publish17(8), std::vector<std::string> {});
    }

    TEST_F(VCPControllerTest, FormatsTheValueByItsType)
    {
        const auto report = [](PARI::CVariant* value) {
            PARI::CParameter parameter(300, value);
            return CVCPController::formatReport(parameter);
        };
        EXPECT_EQ(report(new PARI::CVariant(std::int32_t { -3 })), "4 300 -3");
        EXPECT_EQ(report(new PARI::CVariant(true)), "4 300 1");
        EXPECT_EQ(report(new PARI::CVariant(1.5F)), "4 300 1.500000");
        EXPECT_EQ(report(new PARI::CVariant(std::string("abc"))), "4 300 abc");
        EXPECT_EQ(report(new PARI::CVariant(std::vector<std::int32_t> { 1 })), "");
    }

    TEST_F(VCPControllerTest, ChangesAndSavesParametersAndTracesUnknownCommands)
    {
        EXPECT_EQ(say("3 17 9"), std::vector<std::string> {});
        EXPECT_EQ(owner->requests, std::vector<std::int32_t> { 9 });
        say("5 0");
        EXPECT_EQ(owner->saves.load(), 1);
        for (const std::string& text : { std::string("7"), std::string("4 17") }) {
            EXPECT_EQ(say(text), std::vector<std::string> {});
            EXPECT_TRUE(hasLine("2 unknown command " + text.substr(0, 1)));
        }
    }

} // namespace
} // namespace VCP
