#pragma once

// For tests: a test binary's global environment that installs the OS
// services for every test (pools and counted pointers take their atomic
// steps through them). Header-only; no production code includes it.

#include "frame/osswin32/cosservicemgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace OSSWin32 {

class COSServicesTestEnvironment : public testing::Environment {
public:
    void SetUp() override { mServices = std::make_unique<COSServiceMGR>(); }
    void TearDown() override { mServices.reset(); }

private:
    std::unique_ptr<COSServiceMGR> mServices;
};

} // namespace OSSWin32
