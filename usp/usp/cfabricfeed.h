#pragma once

namespace USP {

// The fabric feed values of a command, by name. The stitch command and the
// dual-layered command take their feeds at different places (the stitch
// command's X range lies between its FFY and its FFX); code of the project
// passes these types, so that a call with the arguments of the other order
// does not compile.
struct CFabricFeedX {
    constexpr explicit CFabricFeedX(double feed)
        : value(feed)
    {
    }
    double value;
};

struct CFabricFeedY {
    constexpr explicit CFabricFeedY(double feed)
        : value(feed)
    {
    }
    double value;
};

// A feed a command is built with: one outside -1000.0 to 1000.0 becomes 0.0,
// with the warning text, the value and "   =======> wird auf 0.0 gesetzt."
// on the "USP" trace area when it admits warnings.
double limitFeed(double feed, const char* warning);

} // namespace USP
