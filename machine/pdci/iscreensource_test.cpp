/*
 * Checks the life of a registration with a fake source: calls fail before it, reach the source
 * during it, and a refused or foreign source does not disturb it.
 */
#include "machine/pdci/iscreensource.h"

#include "frame/testing/cthmtestenvironment.h"

#include <gtest/gtest.h>

namespace {

// Answers with fixed values that differ from the caller's zeros, so a passing check proves that
// the call arrived; the negative left also shows that the sign is kept.
class CFakeSource : public PDCI::IScreenSource {
public:
    bool getScreenOrigin(std::int16_t& left, std::int16_t& top) override
    {
        left = -3;
        top = 7;
        return true;
    }
    bool capture(PDCI::CScreenCapture& capture) override
    {
        capture.width = 2;
        capture.height = 1;
        capture.bitsPerPixel = 8;
        capture.pixels = { 1, 2 };
        return true;
    }
};

class PdciScreenSourceTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        // An instance left from earlier goes first, so that the base's SetUp starts without one.
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
    }
};

TEST_F(PdciScreenSourceTest, CallsReachTheRegisteredSourceOnly)
{
    PDCI::CScreenCapture capture;
    std::int16_t left = 0;
    std::int16_t top = 0;
    EXPECT_FALSE(PDCI::IScreenSource::captureRegistered(capture)) << "none registered";
    EXPECT_FALSE(PDCI::IScreenSource::getRegisteredScreenOrigin(left, top));

    CFakeSource source;
    CFakeSource other;
    PDCI::IScreenSource::setInstance(&source);
    EXPECT_EQ(assertionCount(), 0U);
    // Both calls are refused with one assertion each, the first because a source is registered,
    // the second because it passes none; the registered source stays.
    PDCI::IScreenSource::setInstance(&other);
    PDCI::IScreenSource::setInstance(nullptr);
    EXPECT_EQ(assertionCount(), 2U) << "a second source and none are refused";
    PDCI::IScreenSource::clearInstance(&other);
    ASSERT_TRUE(PDCI::IScreenSource::hasInstance()) << "only the registered one clears it";

    ASSERT_TRUE(PDCI::IScreenSource::captureRegistered(capture));
    EXPECT_EQ(capture.pixels, (std::vector<std::uint8_t> { 1, 2 }));
    ASSERT_TRUE(PDCI::IScreenSource::getRegisteredScreenOrigin(left, top));
    EXPECT_EQ(left, -3);
    EXPECT_EQ(top, 7);
    PDCI::IScreenSource::clearInstance(&source);
    EXPECT_FALSE(PDCI::IScreenSource::hasInstance());
}

} // namespace
