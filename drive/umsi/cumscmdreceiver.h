#pragma once

#include <utility>

namespace UMSI {

// A receiver of one message class that hands each message to its command.
// Base is the receiver base of the message class.
template <class Base, class M, class Cmd> class CUMSCmdReceiver : public Base {
public:
    explicit CUMSCmdReceiver(Cmd& command)
        : mCommand(command)
    {
    }
    void onMessage(const M& message) override { mCommand.onMessage(message); }

private:
    Cmd& mCommand;
};

} // namespace UMSI
