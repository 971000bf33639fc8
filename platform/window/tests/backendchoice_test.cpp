// ZEL_WINDOW and what each choice opens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/Diagnostics.h"
#include "platform/testing/TempFolder.h"
#include "platform/window/BackendChoice.h"
#include "platform/window/HeadlessBackend.h"

using platform::testing::ScopedEnv;
using platform::window::BackendChoice;

namespace {

// A host that ignores its messages, for tests that look only at which backend opens.
struct Recorder : platform::window::IWindowHost {
    void onWindowMessage(const platform::window::WindowMessage&) override {}
};

// Collects diagnostic lines for the tests to compare. The sink captures this fixture, so TearDown
// has to put the previous one back before the fixture is destroyed.
class Diagnostics : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPrevious = platform::os::setDiagnosticSink([this](std::string_view t) { lines.emplace_back(t); });
    }
    void TearDown() override { platform::os::setDiagnosticSink(mPrevious); }
    std::vector<std::string> lines;

private:
    platform::os::DiagnosticSink mPrevious;
};

// Unset and empty both mean automatic. Names match exactly: upper case and a trailing space are
// refused with nullopt, which is distinct from automatic.
TEST(BackendChoice, ValuesOfZelWindow)
{
    const struct {
        std::optional<std::string> value;
        std::optional<BackendChoice> choice;
    } cases[] = { { std::nullopt, BackendChoice::automatic }, { "", BackendChoice::automatic },
        { "auto", BackendChoice::automatic }, { "sdl", BackendChoice::sdl }, { "headless", BackendChoice::headless },
        { "SDL", std::nullopt }, { "x11", std::nullopt }, { "headless ", std::nullopt } };
    for (const auto& c : cases) {
        // Set anew for each case and undone at the end of the pass, so no value leaks into the
        // next one.
        ScopedEnv env("ZEL_WINDOW", c.value);
        EXPECT_EQ(platform::window::backendChoiceFromEnvironment(), c.choice) << c.value.value_or("(unset)");
    }
    EXPECT_EQ(platform::window::backendChoiceError("x11"),
        "ZEL_WINDOW \"x11\" names no screen window: use auto, sdl or headless");
}

// With both display variables unset, automatic must settle on headless and give the reason in
// exactly one line.
TEST_F(Diagnostics, AutoWithoutADisplayIsHeadlessAndSaysSo)
{
    ScopedEnv noDisplay("DISPLAY", std::nullopt);
    ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy"); // never asked: no display variable
    // Declared before the backend so that it outlives it, as create is given its address.
    Recorder host;
    auto b = platform::window::createBackend(BackendChoice::automatic);
    b->wake(); // before the choice: kept for the backend chosen
    ASSERT_TRUE(b->create(800, 480, "UUIWin", {}, &host));
    EXPECT_EQ(b->windowPosition(), (PegPoint { 560, 300 })); // the headless desktop
    EXPECT_EQ(lines,
        (std::vector<std::string> {
            "ZEL_WINDOW auto: no display (DISPLAY and WAYLAND_DISPLAY are unset); the screen window is headless" }));
    // Without the wake kept from before create, nothing would be queued here to end the wait.
    b->pump(); // the early wake: returns at once
    b->destroy();
}

// Here a display is named but cannot be reached, so the fallback comes from SDL failing rather
// than from the missing variables.
TEST_F(Diagnostics, AutoFallsBackWhenSdlCannotOpenTheDisplay)
{
    ScopedEnv display("DISPLAY", ":9371"); // no server there
    ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    Recorder host;
    auto b = platform::window::createBackend(BackendChoice::automatic);
    ASSERT_TRUE(b->create(320, 240, "UUIWin", {}, &host));
    // Stops the test before lines[0] is read if nothing was reported.
    ASSERT_EQ(lines.size(), 1u);
    // Only the start and the end of the line are checked, because the text in the parentheses is
    // SDL's own reason. rfind from position 0 can match only at the start.
    EXPECT_EQ(lines[0].rfind("ZEL_WINDOW auto: SDL cannot open a window (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("; the screen window is headless"), std::string::npos) << lines[0];
    b->destroy();
}

TEST(BackendChoice, ExplicitChoicesMakeTheirBackend)
{
    // The temporary backend lives until the whole expression ends, and the cast pointer is only
    // compared with null.
    EXPECT_NE(dynamic_cast<platform::window::HeadlessBackend*>(
                  platform::window::createBackend(BackendChoice::headless).get()),
        nullptr);
    // SDL's dummy driver opens windows without a display, so the SDL path can be tested on any
    // machine.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    Recorder host;
    auto sdl = platform::window::createBackend(BackendChoice::sdl);
    EXPECT_EQ(dynamic_cast<platform::window::HeadlessBackend*>(sdl.get()), nullptr);
    ASSERT_TRUE(sdl->create(320, 240, "UUIWin", {}, &host)) << sdl->lastError();
    sdl->destroy();
}

} // namespace
