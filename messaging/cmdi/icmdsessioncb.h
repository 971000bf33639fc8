#pragma once

namespace CMDI {

// The owner of a session; a command can ask it to end the whole run.
class ICmdSessionCB {
public:
    virtual ~ICmdSessionCB() = default;
    // Ends the run as failed.
    virtual void abortSession() = 0;
};

} // namespace CMDI
