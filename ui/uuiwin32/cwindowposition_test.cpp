/*
 * Checks the window position against a temporary registry: the centred default, the round trip
 * through the store file, the clamp and a value of the wrong type. After each test the number of
 * traced assertions has to equal the number the test declared in reported, which is 0 unless it is
 * set.
 */
#include "ui/uuiwin32/cwindowposition.h"

#include "platform/os/Registry.h"
#include "platform/testing/Isolation.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace reg = platform::os::reg;
using UUIWin32::CWindowPosition;

class UuiWin32PositionTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(traces.assertions.size(), reported); }
    platform::testing::TempRegistry registry;
    TCSI::CTestTraceController traces;
    std::size_t reported = 0;
    const PegRect desktop { 0, 0, 1919, 1079 };
};

TEST_F(UuiWin32PositionTest, CentredFirstThenWhereItWasMoved)
{
    PegPoint first = CWindowPosition::initial(desktop, 800, 480);
    // The rectangle's edges are inclusive, so (1920 - 800) / 2 = 560 and (1080 - 480) / 2 = 300.
    EXPECT_EQ(first.x, 560);
    EXPECT_EQ(first.y, 300);
    CWindowPosition::store(100, 50);
    reg::setStoreFile(registry.file()); // the next start reads the file
    PegPoint next = CWindowPosition::initial(desktop, 800, 480);
    EXPECT_EQ(next.x, 100);
    EXPECT_EQ(next.y, 50);

    CWindowPosition::store(-30, 40);
    EXPECT_EQ(CWindowPosition::initial(desktop, 800, 480).x, 0) << "negative coordinates become 0";
    // The stored x is still -30, which would give 0; 20 shows that the registry is not consulted
    // without a desktop.
    EXPECT_EQ(CWindowPosition::initial(PegRect(), 800, 480).x, 20) << "no desktop";
}

TEST_F(UuiWin32PositionTest, AValueOfAnotherTypeKeepsTheCentredCoordinate)
{
    auto key = reg::Key::createOrOpen(CWindowPosition::kKeyPath);
    ASSERT_TRUE(key.has_value());
    const char text[] = "12";
    key->set("xTopLeft", reg::Type::Sz, text, sizeof text);
    const std::uint32_t top = 7;
    key->set("yTopLeft", reg::Type::Dword, &top, sizeof top);
    PegPoint position = CWindowPosition::initial(desktop, 800, 480);
    EXPECT_EQ(position.x, 560);
    EXPECT_EQ(position.y, 7);
    EXPECT_EQ(traces.assertions.size(), 1U);
    // Declares the one assertion expected for the text value, or TearDown would fail the test.
    reported = 1;
}

} // namespace
