#pragma once

#include <cstdint>

struct PegFont;

namespace UIF {

// The source of the fonts the widgets ask for by index (0 to 8, index 5 the
// default text font). At most one exists at a time: constructing one
// installs it, destroying it uninstalls it.
class IUIFFontProvider {
public:
    // A provider installed already is reported, and the new one replaces it.
    IUIFFontProvider();
    virtual ~IUIFFontProvider();
    IUIFFontProvider(const IUIFFontProvider&) = delete;
    IUIFFontProvider& operator=(const IUIFFontProvider&) = delete;

    virtual const PegFont* getFont(std::int32_t index) = 0;

    // The installed provider, or none.
    static IUIFFontProvider* getInstalled();
};

} // namespace UIF
