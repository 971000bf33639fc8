#pragma once

#include "swc/swc/iswccommandgetter.h"

namespace SWC {

// The getter of separate layers: test commands of the absolute layer (types
// 20 and 30) and of the relative layer (21 and 31) from the processor's test
// generators, each handed straight to the distributor.
class CSwcCommandGetter : public ISwcCommandGetter {
public:
    using ISwcCommandGetter::ISwcCommandGetter;

    void startCurrentCombination(RcCommand& command) override;
    void updateCommand(RcCommand& command, std::int32_t parameterId) override;
    // The next test command in place of the given one (a copy of the held
    // command C when none is given).
    void getNextCommand(RcCommand& command, bool flag) override;
    void getRelativeCommand(RcCommand& command) override { nextTestCommand(command); }

    static bool isAbsoluteType(std::int32_t type) { return type == 20 || type == 30; }
    static bool isRelativeType(std::int32_t type) { return type == 21 || type == 31; }

private:
    // The test generator alters the command in place.
    void nextTestCommand(RcCommand& command);
    RcCommand nextAfter(const RcCommand& command);
};

} // namespace SWC
