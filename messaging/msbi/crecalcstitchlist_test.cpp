/*
 * Checks that bus messages and their sender share a stitch list by counted references, and that
 * starting a bus client without a thread raises one assertion.
 */
#include "messaging/msbi/crecalcstitchlist.h"

#include "messaging/msbi/cmsgbusclient.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdata.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataresult.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

namespace {

class RecalcMessagesTest : public MSBITest::WorkerFixture {};

// The request and the result share one stitch list; each holds one
// reference, and the list goes with the last of them.
TEST_F(RecalcMessagesTest, MessagesHoldOneReferenceOfTheirStitchList)
{
    auto* stitches = new MSBI::CRecalcStitchList(3);
    EXPECT_EQ(stitches->getStitches().size(), 3u);
    EXPECT_EQ(stitches->getStitches()[2].kind, 0);
    // The test's own reference keeps the list readable after both messages are gone; without it,
    // the result's release would free the list before the last count is read.
    stitches->addRef();

    auto* request = new MSBI::CMsgEbyRecalculateStitchData();
    request->addRequest(std::make_unique<MSBI::CMsgEbyRecalculateStitchData::CRequest>(7, stitches));
    auto* result = new MSBI::CMsgEbyRecalculateStitchDataResult(0x1234, stitches);
    // One reference each for the test, the request's entry and the result.
    EXPECT_EQ(stitches->getRefCount(), 3);
    const auto& entry = *request->getRequests().front();
    EXPECT_EQ(entry.getNumber(), 7);
    EXPECT_FLOAT_EQ(entry.getFirst0(), 0.0F);
    EXPECT_FLOAT_EQ(entry.getFirst1(), 1.0F);
    EXPECT_FLOAT_EQ(entry.getSecond0(), 1.0F);
    EXPECT_FLOAT_EQ(entry.getSecond1(), 1.0F);

    // A message starts with a count of 0, so this pair takes it to 1 and back to 0, which destroys
    // it. Its entry then drops the list's count from 3 to 2.
    request->addRef();
    request->release();
    EXPECT_EQ(stitches->getRefCount(), 2);
    result->addRef();
    result->release();
    EXPECT_EQ(stitches->getRefCount(), 1);
    // Gives up the last reference, so the list must not be touched after this.
    stitches->release();

    auto* empty = new MSBI::CRecalcStitchList();
    EXPECT_TRUE(empty->getStitches().empty());
    // reserve promises at least the requested room, so an exact comparison could fail.
    EXPECT_GE(empty->getStitches().capacity(), MSBI::CRecalcStitchList::kDefaultCapacity);
    // The list's destructor is private, so a list nobody else holds is freed by this pair as well.
    empty->addRef();
    empty->release();
}

TEST_F(RecalcMessagesTest, ClientOnTheMainThreadIsAProgramFault)
{
    class CClient : public MSBI::CMsgBusClient {
    public:
        using CMsgBusClient::CMsgBusClient;
        std::string getName() const override { return "CClient"; }
    } client(nullptr);
    // The null thread given above counts as the main thread, which the chart refuses when it
    // starts.
    client.startBehavior();
    oxf::test::settle();
    EXPECT_EQ(takeAssertions().size(), 1u);
}

} // namespace
