#pragma once

// For tests only: a storage device manager of the test's own, installed as
// the instance, with one listing device attached; what the device holds is
// what a catalogue opened on its name lists. Made before the catalogues
// resolve their relations, gone after they are.

#include "oxf/OXFTest.h"
#include "persistence/sdd/cdevicemgr.h"
#include "ui/testing/catalogtesttree.h"

#include <memory>
#include <string>

namespace UICI::test {

class CListedDevice {
public:
    explicit CListedDevice(const std::string& name)
        : mDevice(new CListingDevice(name))
        , mHeld(mDevice)
    {
        SDDI::IDeviceMGR::setInstance(mManager.get());
        mManager->attachDevice(mDevice);
        oxf::test::settle();
    }
    ~CListedDevice()
    {
        if (mAttached)
            mManager->detachDevice(mDevice);
        oxf::test::settle();
    }
    CListedDevice(const CListedDevice&) = delete;
    CListedDevice& operator=(const CListedDevice&) = delete;

    CListingDevice& device() { return *mDevice; }
    // The device taken away, as a medium is, and brought back.
    void detach()
    {
        mManager->detachDevice(mDevice);
        mAttached = false;
        oxf::test::settle();
    }
    void attach()
    {
        mManager->attachDevice(mDevice);
        mAttached = true;
        oxf::test::settle();
    }

private:
    std::unique_ptr<SDD::CDeviceMGR> mManager = std::make_unique<SDD::CDeviceMGR>();
    CListingDevice* mDevice;
    MMU::CRcPtr<SDDI::ILogicDeviceProvider> mHeld;
    bool mAttached = true;
};

} // namespace UICI::test
