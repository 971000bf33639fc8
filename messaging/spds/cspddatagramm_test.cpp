#include "messaging/spds/cspddatagramm.h"

#include "frame/testing/cringstepprobe.h"
#include "messaging/testing/spdstestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace SPDS::test;
using SPDS::CSpdDatagramm;

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The link's thread gives a record back while a writer takes one: the
// writer finds no block (the one coming back is not on the ring yet) and its
// datagram is dropped with an Error line, never served from the heap with
// the pool's empty alarm.
TEST(SpdDatagramm, ADatagramThatFindsNoRecordIsDroppedWithAnErrorLine)
{
    COsServices services;
    TCSI::CTestTraceController traces;
    std::vector<CSpdDatagramm*> held;
    const std::uint32_t spare = CSpdDatagramm::getFreeCount();
    for (std::uint32_t i = 0; i < spare; ++i)
        held.push_back(CSpdDatagramm::create(22, std::string("v"), nullptr));
    ASSERT_EQ(CSpdDatagramm::getFreeCount(), 0u);

    testing::internal::CaptureStdout();
    CSpdDatagramm* emptyPool = CSpdDatagramm::create(22, std::string("none"), nullptr);
    CSpdDatagramm* whileReturning = nullptr;
    bool armed = true;
    {
        MMU::test::CRingStepProbe steps([&](MMU::test::CRingStepProbe::EStep step, std::int32_t) {
            if (!armed || step != MMU::test::CRingStepProbe::EStep::ePush)
                return;
            armed = false;
            whileReturning = CSpdDatagramm::create(22, std::string("late"), nullptr);
        });
        delete held.back();
        held.pop_back();
    }
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(emptyPool, nullptr);
    EXPECT_EQ(whileReturning, nullptr);
    EXPECT_EQ(countOf(out, "SPDS/Error/Default> No datagram record free, datagram for port 22 dropped"), 2u) << out;
    EXPECT_TRUE(traces.takeAssertions().empty());
    EXPECT_EQ(CSpdDatagramm::getFreeCount(), 1u);

    delete whileReturning;
    delete emptyPool;
    for (CSpdDatagramm* d : held)
        delete d;
    EXPECT_EQ(CSpdDatagramm::getFreeCount(), spare);
}

} // namespace

namespace {

TEST(DatagramLimit, AGrowingDatagramIsBoundedByTheHeapBudget)
{
    // Sizes in units of the datagram always taken. A heap of 1000 keeps 100
    // in reserve: 400 spare with 500 used.
    constexpr std::size_t k = SPDS::kDatagramSizeAlwaysTaken;
    const struct {
        const char* what;
        std::size_t size;
        std::size_t capacity;
        std::uint32_t heapSize;
        std::uint32_t used;
        bool fits;
    } cases[] = {
        { "within its room, whatever the heap", 150 * k, 200 * k, 1000 * k, 1000 * k, true },
        { "room doubled and one copy within the spare", 150 * k, 100 * k, 1000 * k, 500 * k, true },
        { "room doubled and one copy past the spare", 160 * k, 150 * k, 1000 * k, 500 * k, false },
        { "a size beyond twice its room", 210 * k, 100 * k, 1000 * k, 500 * k, false },
        { "a heap used into its reserve", 2 * k, 0, 1000 * k, 950 * k, false },
        { "a few frames, whatever the heap", k, 0, 1000 * k, 1000 * k, true },
        { "no budget known", 1u << 20, 0, 0, 0, true },
        { "beyond the largest datagram", SPDS::kMaxDatagramSize + 1, SPDS::kMaxDatagramSize + 1, 0, 0, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SPDS::datagramFits(c.size, c.capacity, c.heapSize, c.used), c.fits) << c.what;
}

} // namespace
