#pragma once

#include "swc/swc/iswccommandgetter.h"

namespace SWC {

// The getter of the mixed system: one dual-layered command per stitch from
// the processor, carrying both layers (type 10 sews, 11 moves with the
// needle-bar clutch engaged).
class CSwcCommandGetterMixedSystem : public ISwcCommandGetter {
public:
    using ISwcCommandGetter::ISwcCommandGetter;

    void startCurrentCombination(RcCommand& command) override;
    void updateCommand(RcCommand& command, std::int32_t parameterId) override;
    bool isBreakAtEndReached() override;
    void getNextCommand(RcCommand& command, bool flag) override { command = processTrigger(flag); }
    void getRelativeCommand(RcCommand&) override {}

    // The next command, prepared; with flag the held pair D/E is replayed
    // while the held commands A and B exist. Empty for none.
    RcCommand processTrigger(bool flag);

private:
    void prepare(RcCommand& command);
    void notifyStitchValue(const RcCommand& command, std::int32_t segmentAtStart);
};

} // namespace SWC
