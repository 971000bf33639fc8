// The run folder's firmware-update script on step 6o over the real service
// window: the button forces the foot's update, and the step's verdict
// follows the foot's answer once the system is back in (Service, 120); a
// failure, no answer or no return at all end on "Update failed!".

#include "ui/uimrx/cuiwinservice.h"

#include "asl/asli/asliregistration.h"
#include "asl/asli/cmsgaslforceupdate.h"
#include "asl/asli/cmsgaslupdatefailed.h"
#include "asl/asli/cmsgaslupdatesuccessful.h"
#include "machine/maci/maciregistration.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/cservicewindowfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    std::string shippedScript(const std::string& name)
    {
        std::ifstream file(std::string(ZEL_SOURCE_DIR) + "/data/scripts/servicescriptsstandard/" + name,
            std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    class UIMRXServiceUpdate : public test::CServiceWindowFixture {
    protected:
        void SetUp() override
        {
            CServiceWindowFixture::SetUp();
            // What the script names: the foot's messages, the mode's and
            // the trace command.
            ASLI::registerMessages();
            MACI::registerMessages();
            CMDI::registerTraceCommands();
            const std::string script = shippedScript("VSRFirmwareUpdate.xml");
            ASSERT_FALSE(script.empty());
            UICI::test::writeArchive(
                data.path(), "servicescriptsstandard.zip", { UICI::test::textMember("VSRFirmwareUpdate.xml", script) });
            // The foot's side: the forced update is taken.
            runOn(peer, [this] {
                forced = std::make_unique<TLog<ASLI::CMsgASLForceUpdate>>(
                    log, [](const ASLI::CMsgASLForceUpdate&) { return std::string("force update"); });
            });
        }
        void TearDown() override
        {
            endService();
            runOn(peer, [this] { forced.reset(); });
            CServiceWindowFixture::TearDown();
        }
        // The responses and the forced update among the logs so far (the
    // responses as the window's test state takes them).
        Texts seen()
        {
            oxf::test::settle();
            drainOnUi();
            Texts out;
            for (const std::string& t : taken())
                if (t.rfind("response", 0) == 0 || t == "force update")
                    out.push_back(t);
            return out;
        }
        void elapse(std::chrono::milliseconds time)
        {
            oxf::test::advance(time);
            oxf::test::settle();
            drainOnUi();
        }

        std::unique_ptr<TLog<ASLI::CMsgASLForceUpdate>> forced;
    };

    TEST_F(UIMRXServiceUpdate, TheVerdictFollowsTheFootsAnswerOnceTheSystemIsBackInTheStep)
    {
        enum EAnswer { eSuccessful, eFailed, eNone };
        const struct {
            EAnswer answer;
            bool back; // the system returns to (Service, 120)
            std::chrono::milliseconds wait;
            const char* verdict;
            const char* state; // on the step once back
        } cases[] = { { eSuccessful, true, std::chrono::milliseconds(0), "response 3", "step120Updated" },
            { eFailed, true, std::chrono::milliseconds(0), "response 4", "step120Failed" },
            { eNone, true, std::chrono::milliseconds(121000), "response 4", "step120Failed" },
            { eSuccessful, false, std::chrono::milliseconds(181000), "response 4", nullptr } };
        for (const auto& c : cases) {
            enter(2, 120);
            seen();
            onUi([this] { press("step120Start"); });
            EXPECT_EQ(seen(), (Texts { "response 1", "force update" })) << c.answer << ": running, forced";
            runOn(peer, [&] {
                if (c.answer == eSuccessful)
                    ASLI::CMsgASLUpdateSuccessful::CMsgASLUpdateSuccessfulSender().send();
                else if (c.answer == eFailed)
                    ASLI::CMsgASLUpdateFailed::CMsgASLUpdateFailedSender().send();
            });
            // The update runs in sub mode 121; the verdict waits for the return.
            announceMode(2, 121);
            EXPECT_EQ(seen(), Texts {}) << c.answer << ": no verdict before the return";
            if (c.wait.count() > 0)
                elapse(c.wait);
            if (c.back) {
                enter(2, 120);
                EXPECT_EQ(seen(), Texts {}) << c.answer << ": the step's own entry settles first";
                elapse(std::chrono::milliseconds(500));
            }
            const Texts after = seen();
            EXPECT_EQ(std::count(after.begin(), after.end(), std::string(c.verdict)), 1) << c.answer << " " << c.back;
            if (c.state != nullptr) {
                onUi([&] { EXPECT_TRUE(onScreen(c.state)) << c.answer; });
            }
            elapse(std::chrono::milliseconds(200000));
            EXPECT_EQ(seen(), Texts {}) << "nothing left waiting";
        }
    }

} // namespace
} // namespace UIMRX
