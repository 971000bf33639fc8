#pragma once

#include "messaging/cmdi/ctypedcmd.h"

namespace CMDI {

// A sequence: the commands run one after the other; the first failure ends
// it as failed, the end of the last as successful. A script's top-level
// object.
class CCmdComposite : public CTypedCmdHolder<CCmdComposite> {
public:
    ZEL_COMMAND(CCmdComposite)

    static auto attributes() { return std::make_tuple(attribute("Commands", &CCmdComposite::mCommands)); }

    // Its children collect their own aliases; the list read before is
    // dropped.
    void readFrom(SERI::IInputStreamer& streamer) override;

    void doExecute() override;
    void prepare() override;
    void onCancel() override;
    void onSessionSet() override;

    void onFailed() override;
    void onSuccessful() override;

    COwnedList<ICmd>& getCommands() { return mCommands; }

private:
    COwnedList<ICmd> mCommands;
    ICmd* mCurrent = nullptr;
};

} // namespace CMDI
