/*
 * Runs first-generation items through the real factory and kernel, with neither a design nor a
 * loaded ramp table set up by the tests. Each test gets its own factory, and so its own kernel
 * state. What an item did is judged by its getters and by the trace records the fixture collects,
 * which is why tests that look for info texts raise the trace level first.
 */
#include "embroidery/emmcmdtansel/cdrivespeeditemtansel.h"

#include "embroidery/emmcmd/cdrivespeeditem.h"
#include "embroidery/emmcmdtansel/cdrivespeeditemfactorytansel.h"
#include "embroidery/emmcmdtansel/emmcmdtanseltrace.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using EMMCmdTansel::CDriveSpeedItemTansel;

class DriveSpeedItemTanselTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        mFactory = std::make_unique<EMMCmdTansel::CDriveSpeedItemFactoryTansel>();
        // The flag is off in a new factory, which would then make common items.
        mFactory->setFirstGeneration(true);
    }
    void TearDown() override
    {
        // Items made in a test body are gone by now, so the kernel state they point to outlives
        // them. The trace levels go back so that one test's setting does not reach the next.
        mFactory.reset();
        EMMCmdTansel::getTraceArea().resetLevel();
        EMMCmdTansel::getTestTraceArea().resetLevel();
        WorkerFixture::TearDown();
    }
    std::unique_ptr<CDriveSpeedItemTansel> make()
    {
        // The static_cast holds only while the first-generation flag is on; the copy test
        // therefore calls createItem itself once it has switched the flag off.
        return std::unique_ptr<CDriveSpeedItemTansel>(static_cast<CDriveSpeedItemTansel*>(mFactory->createItem()));
    }
    // Counts the records that contain the text; a record with the text twice counts once.
    std::size_t tracedCount(const std::string& text) const
    {
        return static_cast<std::size_t>(std::count_if(traces->records.begin(), traces->records.end(),
            [&](const std::string& record) { return record.find(text) != std::string::npos; }));
    }

    std::unique_ptr<EMMCmdTansel::CDriveSpeedItemFactoryTansel> mFactory;
};

TEST_F(DriveSpeedItemTanselTest, DirectionAndLengthComeFromTheDelta)
{
    const auto item = make();
    // The odd cases show the rounding: 2, 1 has 26.57 degrees and length 2.24, giving 27 and 2,
    // while -1, -1 has length 1.41, giving 1.
    struct {
        std::int32_t dx, dy, direction, length;
    } const cases[] = { { 10, 0, 0, 10 }, { 0, 10, 90, 10 }, { -10, 0, 180, 10 }, { 0, -10, -90, 10 }, { 3, 4, 53, 5 },
        { -1, -1, -135, 1 }, { 2, 1, 27, 2 }, { 0, 0, 0, 0 } };
    for (const auto& c : cases) {
        item->setDeltaX(c.dx);
        item->setDeltaY(c.dy);
        EXPECT_EQ(item->getDirection(), c.direction) << c.dx << "," << c.dy;
        EXPECT_EQ(item->getLength(), c.length) << c.dx << "," << c.dy;
        EXPECT_EQ(item->computeLength(), c.length);
    }
    EXPECT_TRUE(item->isExtendedMove());
    EXPECT_EQ(item->getRampSetId(), item->getItemId()) << "the ramp set is the id";
    EXPECT_EQ(item->getStitchType(), "GS");
    EXPECT_EQ(item->getStopReason(), EBYI::IDriveSpeedItem::eStitch);
    EXPECT_EQ(item->getDriveSpeed(), 100);
    EXPECT_DOUBLE_EQ(item->getReleaseFactor(), 0.275);
}

TEST_F(DriveSpeedItemTanselTest, OnlyGeometryChangesAskForANewCalculation)
{
    // The setters' texts are traced only with info on.
    EMMCmdTansel::getTraceArea().setLevel(TCSI::eTraceInfo);
    const auto item = make();
    item->setPositionX(100);
    item->setDeltaX(30);
    EXPECT_TRUE(item->needsCalculation());
    item->CalculateBuffer();
    EXPECT_FALSE(item->needsCalculation());
    EXPECT_TRUE(SERI::test::traced(*traces, "No CEbyDesignTansl instance")) << "no design: angles 0";
    EXPECT_EQ(item->getDesignDriveSpeed(), 100) << "no window: the floor";
    // Both values equal the stored ones, so the setters return before they mark the item.
    item->setDeltaX(30);
    item->setPositionX(100);
    item->setReleaseConf(120.4);
    item->setThreadUsage(2.0);
    EXPECT_FALSE(item->needsCalculation()) << "same geometry, thread values only";
    EXPECT_EQ(item->getKernelInputs().releaseConf, 120);
    EXPECT_TRUE(
        SERI::test::traced(*traces, "Set EfRelease Id: " + std::to_string(item->getItemId()) + " Release: 120"));
    // The target Y was 0, so even a step of 1 counts as a change.
    item->setPositionY(1);
    EXPECT_TRUE(item->needsCalculation());
    EXPECT_TRUE(SERI::test::traced(*traces, "setPositionY() Id: " + std::to_string(item->getItemId()) + " Pos: 1"));

    // The calculation asked for above is still pending; setting the limit changes the present
    // output and leaves that request alone.
    item->setDesignDriveSpeed(50);
    EXPECT_EQ(item->getDesignDriveSpeed(), 50) << "the limit lowers the design speed";
    item->setDesignDriveSpeed(500);
    EXPECT_EQ(item->getDesignDriveSpeed(), 50) << "and never raises it";

    // The new Y has not been calculated yet, so generateCmd traces the warning and calculates by
    // itself before it builds the frame.
    item->generateCmd(400);
    EXPECT_TRUE(SERI::test::traced(*traces, "Needs Buffer Calculation at generateCmd"));
    const std::string frame = item->getFrame();
    ASSERT_EQ(frame.size(), 48u);
    EXPECT_EQ(frame[0], 'A');
    EXPECT_GE(item->getReleaseConf(), 60.0) << "the release getters answer newRelease";
    EXPECT_EQ(item->getReleaseConf(), item->getEfRelease());
    EXPECT_EQ(item->getEfStop(), 350.0) << "the stop getter answers preReleaseTimeUs";
    EXPECT_EQ(make()->getFrame(), "") << "no frame before one was built";
}

TEST_F(DriveSpeedItemTanselTest, ACopyTakesTheStitchButStartsItsOwnCalculation)
{
    // The item gets values that differ from the defaults, so that a field the copy does not take
    // over shows up below.
    const auto item = make();
    item->setPositionX(10);
    item->setPositionY(20);
    item->setDeltaX(3);
    item->setDeltaY(4);
    item->setStitchIndex(7);
    item->setStopReason(EBYI::IDriveSpeedItem::eJump);
    item->setStitchType("ZZ");
    item->setSpeed(640);
    item->setThreadUsage(1.5);
    item->CalculateBuffer();
    std::unique_ptr<EBYI::IDriveSpeedItem> copy(mFactory->cloneItem(item.get()));
    // cloneItem returns the interface type; the dynamic_cast also proves the class of the copy.
    auto* same = dynamic_cast<CDriveSpeedItemTansel*>(copy.get());
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same->getItemId(), item->getItemId());
    EXPECT_EQ(same->getTargetX(), 10);
    EXPECT_EQ(same->getTargetY(), 20);
    EXPECT_EQ(same->getDeltaX(), 3);
    EXPECT_EQ(same->getStitchIndex(), 7);
    EXPECT_EQ(same->getStopReason(), EBYI::IDriveSpeedItem::eJump);
    EXPECT_EQ(same->getDriveSpeed(), 640);
    EXPECT_EQ(same->getThreadUsage(), 1.5);
    // The stitch type was set to ZZ on the original; the copy has the default GS.
    EXPECT_EQ(same->getStitchType(), "GS");
    EXPECT_TRUE(same->needsCalculation());
    // The original was calculated, but its outputs stay behind: the copy answers 0 until it runs
    // the kernel itself.
    EXPECT_EQ(same->getDesignDriveSpeed(), 0);
    EXPECT_EQ(same->getKernel(), item->getKernel());

    EMMCmd::CDriveSpeedItem common;
    // With the flag on the factory copies only its own item class, and with it off only the common
    // one, so each kind is refused once and the same common item is copied after the switch.
    EXPECT_EQ(mFactory->cloneItem(&common), nullptr) << "not of this generation";
    mFactory->setFirstGeneration(false);
    EXPECT_EQ(mFactory->cloneItem(item.get()), nullptr);
    std::unique_ptr<EBYI::IDriveSpeedItem> plain(mFactory->cloneItem(&common));
    EXPECT_NE(dynamic_cast<EMMCmd::CDriveSpeedItem*>(plain.get()), nullptr);
    std::unique_ptr<EBYI::IDriveSpeedItem> made(mFactory->createItem());
    EXPECT_NE(dynamic_cast<EMMCmd::CDriveSpeedItem*>(made.get()), nullptr);
}

TEST_F(DriveSpeedItemTanselTest, TheCsvHeaderPrecedesTheFirstLineAndComesAgainAfterAPause)
{
    const auto item = make();
    item->setStitchIndex(4);
    // The caller owns the flag; it starts true so that the first line brings the header.
    bool header = true;
    TCSI::CTraceArea& area = EMMCmdTansel::getTestTraceArea();
    area.setLevel(TCSI::eTraceInfo);
    item->writeCsvLine(area, header);
    item->writeCsvLine(area, header);
    EXPECT_FALSE(header);
    EXPECT_EQ(tracedCount("StitchIndex,HoopId,startX,startY,moduleStartX"), 1u);
    // Both lines begin with stitch 4 followed by nine zeros, for hoop, positions and deltas, as
    // nothing was set or calculated. The header is found once, so the second call wrote a line
    // only.
    EXPECT_EQ(tracedCount("4,0,0,0,0,0,0,0,0,0,GS,"), 2u);
    // Warning level switches info off: this call writes nothing and only sets the flag again.
    area.setLevel(TCSI::eTraceWarning);
    item->writeCsvLine(area, header);
    EXPECT_TRUE(header) << "with info off the header comes again";
}

} // namespace
