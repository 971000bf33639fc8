#pragma once

class OMThread;

namespace THM {

// A framework thread learns its OS id only once it runs, and the id keys the
// thread manager's maps. The probe waits until a started thread has handled
// a first event; it does nothing for a thread that knows its id already,
// for a thread not started, and on the thread itself.
class CThreadStartProbe {
public:
    static void waitUntilRunning(OMThread& thread);
};

} // namespace THM
