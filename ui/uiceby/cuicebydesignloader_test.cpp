/*
 * Checks the loader's states before, during and after a request, with a device manager that keeps
 * a request open until the test answers it. CHeldDevices registers itself as the device manager
 * instance, so the catalogue inside the loader reaches it without being told. Its answer is a null
 * device, so a request ended here ends as a failure; success is played by calling the loader's own
 * callback.
 */
#include "ui/uiceby/cuicebydesignloader.h"

#include "messaging/testing/msbitestsupport.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/idevicenotificationcb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICEby {
namespace {

    // Holds every device request until the test answers it.
    class CHeldDevices : public SDDI::IDeviceMGR {
    public:
        CHeldDevices() { setInstance(this); }
        ~CHeldDevices() override { clearInstance(this); }
        void requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback) override
        {
            asked.push_back(name);
            held = callback;
        }
        void getKnownDevices(SDDI::IDeviceNotificationCB*) override {}
        void attachDevice(SDDI::ILogicDeviceProvider*) override {}
        void registerNotificationCB(SDDI::IDeviceNotificationCB*) override {}
        void detachDevice(SDDI::ILogicDeviceProvider*) override {}
        void unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override {}
        // The device is not there.
        void answer()
        {
            SDDI::IDeviceNotificationCB* callback = held;
            // Cleared before the call, so that a request made from inside the callback is kept and
            // not wiped afterwards.
            held = nullptr;
            callback->deviceNotificationReceiveDevice(nullptr);
        }

        std::vector<std::string> asked;
        SDDI::IDeviceNotificationCB* held = nullptr;
    };

    class DesignLoader : public MSBITest::WorkerFixture {
    protected:
        void TearDown() override
        {
            devices.reset();
            WorkerFixture::TearDown();
        }
        std::unique_ptr<CHeldDevices> devices = std::make_unique<CHeldDevices>();
    };

    TEST_F(DesignLoader, APathWithoutASlashIsRefusedAtOnce)
    {
        CUICEbyDesignLoader loader;
        EXPECT_FALSE(loader.loadDesign("Rose.exp"));
        EXPECT_TRUE(devices->asked.empty());
        EXPECT_FALSE(loader.isBusy());
    }

    TEST_F(DesignLoader, ATakenRequestAnswersAtOnceAndTheAnswerSetsLoadedLater)
    {
        auto loader = std::make_unique<CUICEbyDesignLoader>();
        bool taken = false;
        runOn(worker, [&] { taken = loader->loadDesign("EBY_PC_CARD/Designs/Rose.exp"); });
        EXPECT_TRUE(taken) << "no wait for the device";
        bool dispatching = false;
        // A second job on the same worker runs only if loadDesign has returned there.
        runOn(worker, [&] { dispatching = true; });
        EXPECT_TRUE(dispatching) << "the UI thread goes on";
        EXPECT_EQ(devices->asked, (std::vector<std::string> { "EBY_PC_CARD" }));
        EXPECT_TRUE(loader->isBusy());
        EXPECT_FALSE(loader->loadDesign("EBY_PC_CARD/Other.exp")) << "busy";

        // Called by hand to set loaded, so that the failed answer below has something to clear.
        loader->onStitchDataLoaded();
        EXPECT_TRUE(loader->isLoaded());
        devices->answer();
        EXPECT_FALSE(loader->isLoaded()) << "the catalogue could not provide it";
        EXPECT_FALSE(loader->isBusy());
        EXPECT_TRUE(loader->loadDesign("EBY_PC_CARD/Other.exp"));
        EXPECT_FALSE(loader->isLoaded());
        // Ends the second request; a relay still pending when the loader goes would wait for an
        // answer and never be deleted.
        devices->answer();
    }

    TEST_F(DesignLoader, ALoaderDeletedWhileItsRequestRunsLeavesTheAnswerToNobody)
    {
        auto loader = std::make_unique<CUICEbyDesignLoader>();
        ASSERT_TRUE(loader->loadDesign("EBY_PC_CARD/Rose.exp"));
        loader.reset();
        // The callback still held belongs to the relay's catalogue, which outlives the loader;
        // answering it makes the relay delete itself.
        ASSERT_NE(devices->held, nullptr);
        devices->answer();
    }

} // namespace
} // namespace UICEby
