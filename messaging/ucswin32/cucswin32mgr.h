#pragma once

namespace UCSWin32 {
class CCommunicationChannelTcpIp;
}

// Holder of the simulator's TCP channel to the PC, made before the
// components are created and destroyed at the end of the process.
class CUCSWin32MGR {
public:
    // Creating twice or destroying when none exists is a program error.
    static void create();
    static void destroy();
    static UCSWin32::CCommunicationChannelTcpIp* getChannel();
};
