// Every test of the sewing controller group runs with the OS services installed:
// pools and counted parameters take their atomic steps through them.

#include "frame/testing/cosservicestestenvironment.h"

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] testing::Environment* const gEnvironment
    = testing::AddGlobalTestEnvironment(new OSSWin32::COSServicesTestEnvironment);

} // namespace
