/*
 * Checks the generated inventory by its numbers and some names, then checks the real factories
 * against it. The fixture registers the classes once per test and starts a worker thread, on which
 * the objects are created. Missing names are reported first, and every name that is registered
 * must then create an object of its own class.
 */
#include "frame/root/registrationinventory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "frame/root/startup.h"
#include "frame/testing/cthmtestenvironment.h"
#include "messaging/cmdi/icmdfactory.h"
#include "messaging/msgi/imsgfactory.h"
#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/icomplextype.h"

namespace ROOT {
namespace {

    TEST(RegistrationInventory, CountsAndSpotValues)
    {
        // The three counts below add up to this: 180 + 245 + 40 = 465, so no entry falls outside
        // the three kinds.
        EXPECT_EQ(getRegistrationInventory().size(), 465u);
        EXPECT_EQ(countInventory(EFactory::eMessage), 180u);
        EXPECT_EQ(countInventory(EFactory::eCommand), 245u);
        EXPECT_EQ(countInventory(EFactory::eClass), 40u);
        struct Case {
            const char* module;
            std::size_t messages;
            std::size_t commands;
        };
        // The zeros are part of the check: "EMM" has commands but no messages and "WFC" the
        // reverse, so a count that ignored the kind would show here.
        for (Case c : { Case { "general", 1, 37 }, Case { "BTIT", 2, 1 }, Case { "EMM", 0, 46 }, Case { "UMS", 17, 19 },
                 Case { "TTA", 13, 6 }, Case { "SYM", 0, 1 }, Case { "WFC", 4, 0 } }) {
            SCOPED_TRACE(c.module);
            EXPECT_EQ(countInventory(EFactory::eMessage, c.module), c.messages);
            EXPECT_EQ(countInventory(EFactory::eCommand, c.module), c.commands);
        }
        EXPECT_TRUE(isInInventory(EFactory::eCommand, "CCmdBTITPerformancetest"));
        EXPECT_TRUE(isInInventory(EFactory::eMessage, "CMsgUMSPositionWindowReached"));
        EXPECT_TRUE(isInInventory(EFactory::eClass, "CStepperRampStrategyUseStepDivisor"));
        EXPECT_FALSE(isInInventory(EFactory::eMessage, "CCmdBTITPerformancetest")) << "a command, not a message";
        EXPECT_FALSE(isInInventory(EFactory::eClass, "CCmdNoSuchCommand"));
    }

    // The factories after the start-up's registrations, used from a working
    // thread (commands that receive messages build their receivers there).
    class RegisteredClassesTest : public THM::CThmTestEnvironment {
    protected:
        // The environment comes first, then the registrations, and the thread last, so the
        // factories are filled before any work can run on it.
        void SetUp() override
        {
            THM::CThmTestEnvironment::SetUp();
            registerClasses();
            mThread = std::make_unique<OMThread>("Worker", 0, OXF::defaultStackSize, 100, true);
            mThread->start();
            oxf::test::settle();
            THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), "Worker");
            mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
        }
        void TearDown() override
        {
            // Taken down in reverse: posted work settles, then the runner goes before the thread
            // whose raw pointer it holds, and the thread before the environment.
            oxf::test::settle();
            mRunner.reset();
            mThread.reset();
            THM::CThmTestEnvironment::TearDown();
        }
        // Returns only after the posted work has settled, which lets callers capture their locals
        // by reference and read the results on the next line.
        void onWorker(std::function<void()> work)
        {
            mRunner->post(std::move(work));
            oxf::test::settle();
        }

        std::unique_ptr<OMThread> mThread;
        std::unique_ptr<oxf::test::Runner> mRunner;
    };

    TEST_F(RegisteredClassesTest, EveryNameOfTheBuiltModulesCreatesItsClass)
    {
        for (const std::string& name : findMissingRegistrations(getRegisteredModules()))
            ADD_FAILURE() << name << " is not registered";
        // The global factory's classes carry no module in the inventory.
        for (const char* name : { "CAdjustmentTableEntry", "CAdjustmentTable", "CStepTableRow", "CStepTable" })
            EXPECT_TRUE(isRegistered({ EFactory::eClass, "-", name })) << name;

        std::size_t created = 0;
        onWorker([&] {
            for (const CInventoryEntry& entry : getRegistrationInventory()) {
                // Names that no factory holds are passed over here. Those that belong to a built
                // module have already been reported above.
                if (!isRegistered(entry))
                    continue;
                EXPECT_TRUE(createsItsClass(entry)) << entry.name;
                ++created;
            }
        });
        // Without this floor the loop would also pass if nothing were registered and every entry
        // were skipped.
        EXPECT_GE(created, 45u);
        // An object may be created with the right name and still raise an assertion on the way, so
        // each recorded one fails the test with its place.
        for (const auto& assertion : mTrace->assertions)
            ADD_FAILURE() << "assertion at " << assertion.file << ":" << assertion.line;
    }

    TEST_F(RegisteredClassesTest, ANameOutsideTheInventoryIsRefused)
    {
        // Whatever the refused calls print is captured and dropped, to keep it out of the test's
        // output.
        testing::internal::CaptureStdout();
        // Each name is offered to all three factories, its own kind and the two others, which
        // makes nine refusals.
        for (const char* name : { "CMsgNoSuchMessage", "CCmdNoSuchCommand", "CNoSuchClass" }) {
            SCOPED_TRACE(name);
            EXPECT_EQ(MSGI::IMsgFactory::getInstance().create(name), nullptr);
            EXPECT_EQ(CMDI::ICmdFactory::getInstance().create(name), nullptr);
            EXPECT_EQ(SERI::CGlobalFactory::getInstance().create(name), nullptr);
        }
        testing::internal::GetCapturedStdout();
        // This entry is made by hand and is not in the table: both functions go by the factory,
        // and a creator that is not found must give false, not a call through null.
        const CInventoryEntry unknown { EFactory::eCommand, "general", "CCmdNoSuchCommand" };
        EXPECT_FALSE(isRegistered(unknown));
        EXPECT_FALSE(createsItsClass(unknown));
        EXPECT_EQ(assertionCount(), 0u);
    }

} // namespace
} // namespace ROOT
