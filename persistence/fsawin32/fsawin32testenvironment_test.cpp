// Every test of the persistence group runs with the OS services installed:
// pools and counted pointers take their atomic steps through them.

#include "frame/osswin32/cosservicemgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CPersistenceTestEnvironment : public testing::Environment {
public:
    void SetUp() override { m_services = std::make_unique<OSSWin32::COSServiceMGR>(); }
    void TearDown() override { m_services.reset(); }

private:
    std::unique_ptr<OSSWin32::COSServiceMGR> m_services;
};

[[maybe_unused]] testing::Environment* const gEnvironment =
    testing::AddGlobalTestEnvironment(new CPersistenceTestEnvironment);

} // namespace
