/*
 * Runs the foot commands against a simulated foot that is told which answer to give to which
 * request. One table pins down the request bytes, answer length, time-out and reset of the
 * commands; the other tests let commands run and compare what the client was told, what was stored
 * in the versions object, what was traced and how many requests the foot saw. The request count is
 * what shows whether a command was retried.
 */
#include "asl/asl/ccommand.h"
#include "asl/asl/cgetchassisnumber.h"
#include "asl/asl/cgetled.h"
#include "asl/asl/cgetmode.h"
#include "asl/asl/cgetpagesize.h"
#include "asl/asl/cgetproductiondate.h"
#include "asl/asl/cgetresolution.h"
#include "asl/asl/cgetserialnumber.h"
#include "asl/asl/cgetsurfacequality.h"
#include "asl/asl/cgetversion.h"
#include "asl/asl/cgetxydata.h"
#include "asl/asl/cpagewrite.h"
#include "asl/asl/creadprogrammmemory.h"
#include "asl/asl/csetaddress.h"
#include "asl/asl/csetled.h"
#include "asl/asl/cstartapplication.h"
#include "asl/asl/cstartbootloadermode.h"
#include "asl/asl/cstartmeasurement.h"
#include "asl/asl/cstopmeasurement.h"
#include "asl/testing/cfoottest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ASL::CVsrSingleCommand;

class FootCommands : public ASL::test::CFootTest {
protected:
    // The commands hold plain pointers to the reader and the writer, so they have to go before
    // those do.
    void destroyParts() override
    {
        mStop.reset();
        mCommands.clear();
    }
    // The fixture owns the command and the test gets a reference. It stays valid when the vector
    // grows, because only the owning pointers move, not the commands.
    template <class C, class... A> C& make(A... args)
    {
        auto command = std::make_unique<C>(mReader.get(), mWriter.get(), args...);
        C& out = *command;
        mCommands.push_back(std::move(command));
        return out;
    }
    static std::string line(std::int32_t level, const std::string& text) { return std::to_string(level) + " " + text; }

    std::vector<std::unique_ptr<CVsrSingleCommand>> mCommands;
    // Kept apart from the list since it also needs the thread, and is created on it.
    std::unique_ptr<ASL::CStopMeasurement> mStop;
};

// The expected values of one command; a row belongs to the command at the same position in the
// other list.
struct SRow {
    const char* name;
    std::string request;
    std::int32_t answerLength;
    std::int32_t timeoutMs;
    bool reset;
};

TEST_F(FootCommands, EveryCommandSendsItsRequestAndReadsItsAnswerLength)
{
    // These values are set through the classes and not through an object, and they end up in the
    // request bytes: the address 0x1234 is expected as 0x12 0x34 after the leading 0x40, high byte
    // first.
    ASL::CCommand::setCommandByte(0x77);
    ASL::CGetVersion::setVersionType('H');
    ASL::CSetAddress::setAddress(0x1234);
    ASL::CSetLed::setLedOn(1);
    onThread([&] { mStop = std::make_unique<ASL::CStopMeasurement>(thread(), mReader.get(), mWriter.get()); });
    const std::vector<CVsrSingleCommand*> commands = { &make<ASL::CCommand>(),
        &make<ASL::CGetChassisNumber>(&mVersions), &make<ASL::CGetLed>(), &make<ASL::CGetMode>(),
        &make<ASL::CGetPageSize>(), &make<ASL::CGetProductionDate>(&mVersions), &make<ASL::CGetResolutionX>(&mVersions),
        &make<ASL::CGetResolutionY>(&mVersions), &make<ASL::CGetSerialNumber>(&mVersions),
        &make<ASL::CGetSurfaceQuality>(), &make<ASL::CGetVersion>(&mVersions), &make<ASL::CGetXYData>(),
        &make<ASL::CPageWrite>(), &make<ASL::CReadProgrammMemory>(), &make<ASL::CSetAddress>(), &make<ASL::CSetLed>(),
        &make<ASL::CStartApplication>(), &make<ASL::CStartBootloaderMode>(), &make<ASL::CStartMeasurement>(),
        mStop.get() };
    const std::vector<SRow> rows = {
        { "CCommand", "\x77", 1, 500, false },
        { "CGetChassisNumber", "C", 9, 100, false },
        { "CGetLed", "L", 2, 100, false },
        { "CGetMode", "J", 1, 100, true },
        { "CGetPageSize", "S", 2, 100, false },
        { "CGetProductionDate", "D", 9, 100, false },
        { "CGetResolutionX", "K", 5, 5000, false },
        { "CGetResolutionY", "Y", 5, 5000, false },
        { "CGetSerialNumber", "N", 11, 2000, false },
        { "CGetSurfaceQuality", "Q", 2, 100, false },
        { "CGetVersion", "H", 5, 100, false },
        { "CGetXYData", "Z", 5, 100, false },
        { "CPageWrite", "m", 1, 600, false },
        { "CReadProgrammMemory", "R", 2, 100, false },
        { "CSetAddress", std::string("\x40\x12\x34", 3), 1, 100, true },
        { "CSetLed", std::string("l\x01", 2), 1, 100, false },
        { "CStartApplication", "Z", 1, 500, false },
        { "CStartBootloaderMode", "P", 1, 100, false },
        { "CStartMeasurement", "1", 3, 400, false },
        { "CStopMeasurement", "J", 1, 100, true },
    };
    // Must stop the test on a difference, because the loop counts over the rows and uses the same
    // index for the commands.
    ASSERT_EQ(commands.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(commands[i]->getName(), rows[i].name);
        EXPECT_EQ(commands[i]->getRequest(), rows[i].request);
        EXPECT_EQ(commands[i]->getAnswerLength(), rows[i].answerLength);
        EXPECT_EQ(commands[i]->getTimeoutMs(), rows[i].timeoutMs);
        EXPECT_EQ(commands[i]->resetsFirst(), rows[i].reset);
    }
    // The reset goes before the request.
    const int resets = mFoot.resets.load();
    mFoot.answerAlways("J", "a");
    run(make<ASL::CGetMode>());
    // A successful read causes no reset, so the one counted here comes from the command itself.
    EXPECT_EQ(mFoot.resets.load(), resets + 1);
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "mode a" }));
    EXPECT_EQ(takeLines(), (std::vector<std::string> { line(TCSI::eTraceInfo, "CR:Mode*a****************") }));
}

TEST_F(FootCommands, TheVersionGoesWhereTheAnswersLetterSays)
{
    ASL::CGetVersion::setVersionType('E');
    // The request is E but the answer starts with B, and the four characters behind it must land
    // in the bootloader version, leaving the application version empty.
    mFoot.answerAlways("E", "B1234");
    run(make<ASL::CGetVersion>(&mVersions));
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "done" }));
    EXPECT_EQ(mVersions.getBootloaderVersion(), "1234");
    EXPECT_EQ(mVersions.getApplicationVersion(), "");
}

TEST_F(FootCommands, ATextWithACharacterOtherThanDigitOrLetterIsInvalid)
{
    // One hyphen spoils the whole number, not just its own place. The command still counts as
    // done, so the foot is not asked again.
    mFoot.answerAlways("C", "C12-45678");
    run(make<ASL::CGetChassisNumber>(&mVersions));
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "done" }));
    EXPECT_EQ(mVersions.getChassisNumber(), "Invalid");
    // Eleven bytes: the letter and ten characters, the longest answer the buffer of a command can
    // hold.
    mFoot.answerAlways("N", "N0716000042");
    run(make<ASL::CGetSerialNumber>(&mVersions));
    EXPECT_EQ(mVersions.getSerialNumber(), "0716000042");
}

TEST_F(FootCommands, AResolutionIsTakenAfterNPlusOneEqualReadings)
{
    auto& resolution = make<ASL::CGetResolutionX>(&mVersions);
    // Three repeats after the first reading make four equal readings, hence the four requests
    // expected below.
    resolution.setRetryMax(3);
    const std::string a("\x3f\x66\x66\x66", 4); // 0.9
    mFoot.answerAlways("K", "K" + a);
    onThread([&] { resolution.resetReadings(); });
    run(resolution);
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "resolution 0.9" }));
    EXPECT_EQ(mFoot.takeRequests().size(), 4U);
    EXPECT_FLOAT_EQ(mVersions.getResolutionX(), 0.9F);
}

TEST_F(FootCommands, AlternatingResolutionReadingsFailAfterThreeWholeQueries)
{
    auto& resolution = make<ASL::CGetResolutionX>(&mVersions);
    resolution.setRetryMax(3);
    // Six rounds of two answers give the twelve that are needed: four readings per query, and one
    // query plus two retries. No two neighbours are equal, as 0.9 alternates with 2.0.
    for (int i = 0; i < 6; ++i) {
        mFoot.answerOnce("K", std::string("K\x3f\x66\x66\x66", 5));
        // The explicit length is needed because the number contains zero bytes, at which a plain
        // literal would end.
        mFoot.answerOnce("K", std::string("K\x40\x00\x00\x00", 5));
    }
    onThread([&] { resolution.resetReadings(); });
    run(resolution);
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "failed" }));
    EXPECT_EQ(mFoot.takeRequests().size(), 12U) << "four readings, three times";
}

TEST_F(FootCommands, AWrongResolutionLetterPublishesZeroFirst)
{
    // A value other than zero is stored first, so that the 0.0 at the end proves it was
    // overwritten.
    mVersions.setResolutionX(5.0F);
    auto& resolution = make<ASL::CGetResolutionX>(&mVersions);
    resolution.setRetryMax(3);
    mFoot.answerOnce("K", "X0000");
    onThread([&] { resolution.resetReadings(); });
    run(resolution);
    EXPECT_FLOAT_EQ(mVersions.getResolutionX(), 0.0F);
}

TEST_F(FootCommands, MovementIsZeroOnTheFirstAnswerThenSigned)
{
    auto& xy = make<ASL::CGetXYData>();
    // 0xFF38 read as a signed 16-bit number is 65336 - 65536 = -200, and 0x0064 is 100. Both runs
    // get this same answer, so the zeros of the first run come from the command and not from the
    // foot.
    mFoot.answerAlways("Z", std::string("Z\xFF\x38\x00\x64", 5));
    onThread([&] { xy.resetReadings(); });
    run(xy);
    run(xy);
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "xy 0 0", "xy -200 100" }));
}

TEST_F(FootCommands, StoppingTheMeasurementTakesAResetFootAsDone)
{
    onThread([&] { mStop = std::make_unique<ASL::CStopMeasurement>(thread(), mReader.get(), mWriter.get()); });
    onThread([&] { mStop->startBehavior(); });
    // The answer p ends the command as done, though with an error line in the trace.
    mFoot.answerOnce("J", "p");
    run(*mStop);
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "done" }));
    EXPECT_EQ(takeLines(), (std::vector<std::string> { line(TCSI::eTraceError, "VSR-FOOT reset.") }));
    // Answered every time, so that the retries fail as well and the client is told once at the
    // end.
    mFoot.answerAlways("J", "x");
    run(*mStop);
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "failed" }));
    const auto lines = takeLines();
    ASSERT_FALSE(lines.empty());
    // Just the first line is compared, since further lines follow from the retries and the final
    // failure; x is 0x78.
    EXPECT_EQ(lines.front(), line(TCSI::eTraceError, "CStopMeasurement failed. Received Data: 0x78"));
}

TEST_F(FootCommands, AnswersOutsideTheirFormFail)
{
    struct SCase {
        // A function and not a command, so that each command is created in the loop, after its
        // answer has been set.
        std::function<CVsrSingleCommand&()> command;
        std::string request;
        std::string answer;
        std::string result;
    };
    const std::vector<SCase> cases = {
        { [&]() -> CVsrSingleCommand& { return make<ASL::CGetLed>(); }, "L", std::string("L\x02", 2), "failed" },
        { [&]() -> CVsrSingleCommand& { return make<ASL::CGetLed>(); }, "L", std::string("L\x01", 2), "led 1" },
        { [&]() -> CVsrSingleCommand& { return make<ASL::CGetPageSize>(); }, "S", "S ", "page 32" },
        { [&]() -> CVsrSingleCommand& { return make<ASL::CStartApplication>(); }, "Z", "\x15", "failed" },
        { [&]() -> CVsrSingleCommand& { return make<ASL::CStartMeasurement>(); }, "1", "s\x01\x02", "done" },
        { [&]() -> CVsrSingleCommand& { return make<ASL::CGetMode>(); }, "J", "x", "failed" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The answer has to hold for repeated requests, because a rejected one is asked for again
        // before the client hears "failed".
        mFoot.answerAlways(c.request, c.answer);
        run(c.command());
        EXPECT_EQ(mLog.take(), (std::vector<std::string> { c.result }));
    }
}

// The foot sends each word high byte first; the page holds it low first.
class CPage : public ASL::IVsrPageBytes {
public:
    std::uint8_t getByte(std::size_t index) const override { return index == 4 ? 0x11 : 0x22; }
};

TEST_F(FootCommands, AMemoryMismatchFailsWithoutRetry)
{
    CPage page;
    auto& read = make<ASL::CReadProgrammMemory>();
    read.setPage(&page);
    read.setIndex(4);
    // Index 4 holds 0x11 and index 5 holds 0x22, so the word arrives as 0x22 0x11 and matches. The
    // next answer has the bytes swapped and must fail.
    mFoot.answerOnce("R", "\x22\x11");
    mFoot.answerOnce("R", "\x11\x22");
    run(read);
    run(read);
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "done", "failed" }));
    // One request per run: a retry after the mismatch would have made it more than two.
    EXPECT_EQ(mFoot.takeRequests().size(), 2U);
}

} // namespace
