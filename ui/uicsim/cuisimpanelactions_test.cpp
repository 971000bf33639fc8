/*
 * The folder action is tested against a real temporary folder tree, with environment variables
 * naming the data folder and a small script standing in for the file browser. The script records
 * its arguments in a file, and the trace records show which steps were taken. The LED model is
 * tested on the worker with real messages and a counting listener.
 */
#include "ui/uicsim/cuisimpanelactions.h"

#include "messaging/testing/msbitestsupport.h"
#include "platform/os/Activity.h"
#include "platform/os/Files.h"
#include "platform/testing/TempFolder.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"
#include "trace/testing/ctesttracecontroller.h"
#include "ui/uicsim/uicsimtrace.h"
#include "ui/uif/cuifmodelcb.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace UICSim {
namespace {

    using platform::testing::ScopedEnv;
    using platform::testing::TempFolder;

    // The browser runs as a process of its own, so its file may appear after execute has returned.
    // The wait is at most 500 times 10 ms, about 5 s; after that a missing file reads as an empty
    // string and the comparison fails.
    std::string waitForFile(const std::filesystem::path& path)
    {
        for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
            platform::os::sleepForUs(10000);
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    class SimFolderAction : public ::testing::Test {
    protected:
        void SetUp() override
        {
            trace.connected = true;
            // The action traces at info level, so the area is opened to it here; the teardown sets
            // it back to warning for the tests that follow.
            getTraceArea().setLevel(TCSI::eTraceInfo);
            // The script writes the argument count and the first argument to a temporary name and
            // then renames it. The waiting test looks for the final name, so it cannot read a
            // half-written file.
            browser = folder.write("browser.sh",
                "#!/bin/sh\n"
                "printf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/args.tmp\"\n"
                "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n");
            ASSERT_EQ(chmod(browser.c_str(), 0755), 0);
        }
        void TearDown() override { getTraceArea().setLevel(TCSI::eTraceWarning); }
        // The traced texts among the given ones, in the order given.
        std::vector<std::string> traced(const std::vector<std::string>& texts)
        {
            // A text counts once however many records contain it, and the result follows the order
            // of the question. The comparison therefore shows which texts were traced, not in
            // which order.
            std::vector<std::string> found;
            for (const std::string& text : texts)
                for (const std::string& record : trace.records)
                    if (record.find(text) != std::string::npos) {
                        found.push_back(text);
                        break;
                    }
            return found;
        }
        void run()
        {
            auto* action = new CUISimActionOpenEbyStitchFolder();
            // The action is reference counted: the pair of addRef and release frees it after one
            // execution.
            action->addRef();
            action->execute(nullptr);
            action->release();
        }

        TCSI::CTestTraceController trace;
        TempFolder folder { "zel-simfolder" };
        std::filesystem::path browser;
    };

    TEST_F(SimFolderAction, TheDeviceFolderIsMadeInTheDataFolderAndReachesTheBrowserAsOneArgument)
    {
        // The second name holds spaces, a semicolon and a command substitution. Had a shell parsed
        // the path, the count would differ from 1 or one of the pwned files would appear.
        for (const char* name : { "AppData", "My data; touch pwned $(touch pwned2)" }) {
            const std::filesystem::path data = folder / name;
            std::filesystem::create_directories(data);
            ScopedEnv appData("ZEL_APPDATA", data.string());
            ScopedEnv files("ZEL_FILE_BROWSER", browser.string());
            // The file of the previous pass must go, or waitForFile would return at once with the
            // old folder's name.
            std::filesystem::remove(folder / "args");
            run();
            const std::string device = data.string() + "/EBY_PC_CARD/";
            EXPECT_EQ(waitForFile(folder / "args"), "1\n" + device + "\n") << name;
            EXPECT_TRUE(std::filesystem::is_directory(device));
            EXPECT_EQ(traced({ "Try if path: " + data.string() + "/ exists", "Try to create folder: " + device,
                          "Try to open explorer: " + device }),
                (std::vector<std::string> { "Try if path: " + data.string() + "/ exists",
                    "Try to create folder: " + device, "Try to open explorer: " + device }));
            EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
            EXPECT_FALSE(std::filesystem::exists("pwned2"));
        }
    }

    TEST_F(SimFolderAction, WithoutTheDataFolderAndAProductNameNothingIsMadeOrStarted)
    {
        // The data folder is named but not created, so the first candidate fails. The test
        // program's own name yields no product folder, which leaves the common folder as the last
        // path traced.
        const std::filesystem::path data = folder / "missing";
        ScopedEnv appData("ZEL_APPDATA", data.string());
        ScopedEnv home("XDG_DATA_HOME", (folder / "share").string());
        ScopedEnv files("ZEL_FILE_BROWSER", browser.string());
        run();
        const std::string common = (folder / "share").string() + "/";
        EXPECT_EQ(traced({ "Couldn't find path: " + data.string() + "/", "Couldn't find folder: " + common,
                      "Try to create folder:", "Try to open explorer:" }),
            (std::vector<std::string> { "Couldn't find path: " + data.string() + "/",
                "Couldn't find folder: " + common }));
        EXPECT_FALSE(std::filesystem::exists(folder / "args"));
        EXPECT_FALSE(std::filesystem::exists(folder / "share" / "EBY_PC_CARD"));
    }

    TEST(SimFolderName, TheProductFolderRunsFromTheLastNameToTheDotAfterIt)
    {
        using A = CUISimActionOpenEbyStitchFolder;
        // The name occurs twice in this path. The search from the end finds it at index 13 and the
        // dot at 26, so the 13 characters between them are the result.
        EXPECT_EQ(A::productFolderName("/opt/Velmora/VelmoraSimApp.bin"), "VelmoraSimApp");
        EXPECT_EQ(A::productFolderName("/opt/sim/VelmoraSimApp"), "") << "no dot after it";
        EXPECT_EQ(A::productFolderName("/opt/sim/zelsim"), "");
    }

    class CCount : public UIF::CUIFModelCB {
    public:
        void modelChanged() override { ++count; }
        int count = 0;
    };

    class SimKeyLed : public MSBITest::WorkerFixture {
    };

    TEST_F(SimKeyLed, GlowsWithItsOwnLedOnly)
    {
        CUISimModelKeyLED* led = nullptr;
        CCount listener;
        runOn(worker, [&] {
            led = new CUISimModelKeyLED(3);
            led->addRef();
            led->addListener(&listener);
        });
        // The message for LED 4 neither changes the state nor notifies. The two for LED 3, on and
        // off, make the final count of 2.
        KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender kic;
        kic.send(std::int32_t { 4 }, true);
        oxf::test::settle();
        EXPECT_FALSE(led->isSelected());
        EXPECT_EQ(listener.count, 0);
        kic.send(std::int32_t { 3 }, true);
        oxf::test::settle();
        EXPECT_TRUE(led->isSelected());
        kic.send(std::int32_t { 3 }, false);
        oxf::test::settle();
        EXPECT_FALSE(led->isSelected());
        EXPECT_EQ(listener.count, 2);
        runOn(worker, [&] {
            // The listener lives on the test's stack, so it is taken off the model before the
            // function ends.
            led->removeListener(&listener);
            led->release();
        });
    }

} // namespace
} // namespace UICSim
