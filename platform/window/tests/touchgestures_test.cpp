// Two-finger gestures in the encoding the gesture decoder reads.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TouchGestures.h"

using platform::window::WindowMessage;
using platform::window::detail::TouchGestures;

namespace {

// One touch event of a script, in pixels and milliseconds. Fingers are told apart by number, so a
// script can move or lift either of them.
struct Step {
    char what; // d down, m move, u up
    int finger;
    double x, y;
    int ms;
};

// "<id>/<flags> <argument> (x,y)" for each gesture.
std::vector<std::string> run(const std::vector<Step>& steps)
{
    // A new recogniser for each script, so no finger still down at the end of one case reaches the
    // next.
    TouchGestures g;
    std::vector<std::string> out;
    // Called during down, move or up, perhaps more than once: the move that starts a zoom reports
    // the begin with the old distance, 100, and right after it the step with 120.
    const auto sink = [&](const WindowMessage& m) {
        out.push_back(std::to_string(m.code) + "/" + std::to_string(m.flags) + " " + std::to_string(m.argument) + " ("
            + std::to_string(m.x) + "," + std::to_string(m.y) + ")");
    };
    for (const Step& s : steps) {
        if (s.what == 'd')
            g.down(s.finger, s.x, s.y, s.ms, sink);
        if (s.what == 'm')
            g.move(s.finger, s.x, s.y, s.ms, sink);
        if (s.what == 'u')
            g.up(s.finger, s.x, s.y, s.ms, sink);
    }
    return out;
}

// In the expected texts 3 is zoom, 4 pan, 5 rotate and 6 tap; flag 1 marks the begin, 4 the end
// and 0 a step or a tap.
TEST(TouchGestures, ZoomPanRotateTapAndWhatIsNone)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        // The pan shows the threshold: with the middle at y = 102, 104 and 106 nothing comes, and
        // at 108 the begin is reported at the starting point (150,100), followed by the step. In
        // the rotation the middle is about (143.9, 124.0) and is reported as (144,124), so
        // positions are rounded and not cut off.
        std::vector<std::string> gestures;
    } cases[] = {
        { "zoom: the distance on begin, then the current one",
            { { 'd', 1, 100, 100, 0 }, { 'd', 2, 200, 100, 0 }, { 'm', 2, 220, 100, 30 }, { 'm', 2, 250, 100, 60 },
                { 'u', 2, 250, 100, 90 } },
            { "3/1 100 (150,100)", "3/0 120 (160,100)", "3/0 150 (175,100)", "3/4 150 (175,100)" } },
        { "pan: both fingers move together",
            { { 'd', 1, 100, 100, 0 }, { 'd', 2, 200, 100, 0 }, { 'm', 1, 100, 104, 10 }, { 'm', 2, 200, 104, 10 },
                { 'm', 1, 100, 108, 20 }, { 'm', 2, 200, 108, 20 }, { 'm', 1, 100, 112, 30 }, { 'm', 2, 200, 112, 30 },
                { 'u', 1, 100, 112, 50 } },
            { "4/1 100 (150,100)", "4/0 100 (150,108)", "4/0 100 (150,110)", "4/0 100 (150,112)",
                "4/4 100 (150,112)" } },
        { "rotate: the line's angle on begin, then the turn since",
            { { 'd', 1, 100, 100, 0 }, { 'd', 2, 200, 100, 0 },
                { 'm', 2, 100 + 100 * std::cos(0.5), 100 + 100 * std::sin(0.5), 40 },
                { 'u', 2, 100 + 100 * std::cos(0.5), 100 + 100 * std::sin(0.5), 80 } },
            { "5/1 " + std::to_string(TouchGestures::angleArgument(0)) + " (150,100)",
                "5/0 " + std::to_string(TouchGestures::angleArgument(0.5)) + " (144,124)",
                "5/4 " + std::to_string(TouchGestures::angleArgument(0.5)) + " (144,124)" } },
        { "two-finger tap",
            { { 'd', 1, 100, 100, 0 }, { 'd', 2, 160, 100, 10 }, { 'u', 1, 100, 100, 120 }, { 'u', 2, 160, 100, 130 } },
            { "6/0 60 (130,100)" } },
        { "held too long for a tap", { { 'd', 1, 100, 100, 0 }, { 'd', 2, 160, 100, 0 }, { 'u', 1, 100, 100, 400 } },
            {} },
        { "one finger is the mouse's", { { 'd', 1, 100, 100, 0 }, { 'm', 1, 300, 300, 10 }, { 'u', 1, 300, 300, 20 } },
            {} },
        { "a third finger ends a pending gesture",
            { { 'd', 1, 100, 100, 0 }, { 'd', 2, 200, 100, 0 }, { 'd', 3, 150, 200, 5 }, { 'm', 2, 260, 100, 20 },
                { 'u', 1, 100, 100, 30 } },
            {} },
    };
    // EXPECT lets the remaining cases run after a failure, and the name tells which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(run(c.steps), c.gestures) << c.name;
}

} // namespace
