#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "frame/thmi/ithreadowner.h"

#include <memory>

namespace PFE {

class CPlatformEmulator;

// Holds the emulator and its thread owner "PFE". Its construction returns
// only once the emulator's thread has loaded and linked the network.
class CPlatformEmulatorMGR {
public:
    // The emulator's thread owner.
    class CPFEThreadOwnerConfiguration : public THMI::IThreadOwner {
    public:
        static constexpr int kOwnerId = 15;
        std::string getName() const override { return "PFE"; }
        int getOwnerId() const { return kOwnerId; }
        int getDefaultPriority() const override { return 14; }
    };

    CPlatformEmulatorMGR();
    ~CPlatformEmulatorMGR();
    CPlatformEmulatorMGR(const CPlatformEmulatorMGR&) = delete;
    CPlatformEmulatorMGR& operator=(const CPlatformEmulatorMGR&) = delete;

    // Passes the listener's boot step on to the emulator.
    void initialize(SYMI::CConfirmationTokenPtr token);
    // Deletes the emulator.
    void shutDown();

    CPlatformEmulator* getEmulator() const { return mEmulator.get(); }
    const CPFEThreadOwnerConfiguration& getOwner() const { return mOwner; }

    static CPlatformEmulatorMGR* getInstance();
    // Set and cleared by the platform emulator's set-up.
    static void setInstance(CPlatformEmulatorMGR* manager);

private:
    CPFEThreadOwnerConfiguration mOwner;
    std::unique_ptr<CPlatformEmulator> mEmulator;
};

} // namespace PFE
