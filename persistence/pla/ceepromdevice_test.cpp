/*
 * Runs CEepromDevice against an in-memory I2C device and checks both its answers and the bytes it
 * leaves in the image. The layout is checked on the first operation, so many tests begin with a
 * plain header read before they count transfers or inject failures. The memory device is told how
 * to fail (failNext, failWhen, eSilent), and the trace and the raised exceptions show how the
 * device reacted. Header word n lies at byte 8 + 4 * n, which links word numbers to addresses:
 * word 4 is byte 24, word 62 is byte 256.
 */
#include "persistence/pla/ceepromdevice.h"

#include "frame/bti/stringhelpers.h"
#include "persistence/testing/platestsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace PLA::test {
namespace {

    // All bits set is what formatting leaves in the words it does not fill. The same value in word
    // 62 marks parameter data whose write did not finish, and in word 0 an image that must be
    // initialised again.
    constexpr std::uint32_t kBlank = 0xFFFFFFFFu;
    const std::string kFormatWarning
        = "CEepromDevice::checkLayout: invalid EEPROM-Version - EEPROM will be formatted and initialized!";

    // The image as the device finds it at its first operation.
    struct CImageCase {
        const char* name;
        // Runs before the device is constructed, so it sets up the bytes that the first layout
        // check will see.
        std::function<void(CMemoryIicDevice&)> prepare;
        bool formatted;
        // Expected content of header word 15 after the first operation. It is kept when the magic
        // was intact, even if the layout version was wrong, and becomes 0 when the magic was not
        // recognised.
        std::uint32_t word15;
    };

    // GoogleTest finds this overload through the namespace of CImageCase and prints the case name
    // in failure messages; without it the parameter would appear as a dump of its bytes.
    void PrintTo(const CImageCase& image, std::ostream* out) { *out << image.name; }

    class EepromImageTest : public CEepromTest, public ::testing::WithParamInterface<CImageCase> {};

    // Copies exactly seven characters without the terminating zero, so byte 7, between the magic
    // and word 0, stays as it was.
    void putMagic(CMemoryIicDevice& iic, const char* magic) { std::memcpy(iic.image.data(), magic, 7); }

    // The trailer and the word every case gives a value of its own.
    void markKeptBytes(CMemoryIicDevice& iic)
    {
        // Bytes 4080 to 4095 receive 0xF0 to 0xFF, a pattern in which a shifted or overwritten
        // trailer shows up.
        for (std::size_t i = 4080; i < 4096; ++i)
            iic.image[i] = static_cast<std::uint8_t>(i);
        iic.setWord(15, 0x1234);
    }

    // The four cases separate the two conditions of a valid image, the magic and layout version 1.
    // Failing either one leads to formatting, but only a failed magic also resets word 15.
    const CImageCase kImages[] = {
        { "Blank",
            [](CMemoryIicDevice& iic) {
                markKeptBytes(iic);
                // Undoes the marker in word 15, because an erased image would hold 0xFFFFFFFF
                // there; formatting must turn it into 0.
                iic.setWord(15, kBlank);
            },
            true, 0 },
        { "LayoutTwo",
            [](CMemoryIicDevice& iic) {
                markKeptBytes(iic);
                // The magic is right and only the version differs, so the image is recognised as
                // the machine's own and word 15 survives the formatting with 0x1234.
                putMagic(iic, "VELMORA");
                iic.setWord(0, 2);
            },
            true, 0x1234 },
        { "ForeignMagic",
            [](CMemoryIicDevice& iic) {
                markKeptBytes(iic);
                // Differs from the valid magic in the last letter alone, so a comparison that
                // stopped short of seven characters would miss it. The version is 1, which leaves
                // the magic as the sole reason to format.
                putMagic(iic, "VELMORB");
                iic.setWord(0, 1);
            },
            true, 0 },
        { "Valid",
            [](CMemoryIicDevice& iic) {
                markKeptBytes(iic);
                putMagic(iic, "VELMORA");
                iic.setWord(0, 1);
                // 99 differs from the 35 that formatting writes into word 2, so the value read
                // back tells whether the image was left alone.
                iic.setWord(2, 99);
            },
            false, 0x1234 },
    };

    TEST_P(EepromImageTest, TheFirstOperationFormatsWhatIsNotAnImageOfLayoutOne)
    {
        const CImageCase& image = GetParam();
        image.prepare(iic);
        // Taken after the case has prepared the image and before the device touches it, as the
        // reference for the trailer.
        const std::string trailer = iic.bytes(4080, 16);
        CEepromDevice device;

        std::uint32_t word2 = 0;
        ASSERT_TRUE(device.readHeaderWord(2, word2));
        EXPECT_EQ(traced(kFormatWarning), image.formatted);
        EXPECT_EQ(iic.bytes(4080, 16), trailer) << "formatting never touches the trailer";
        EXPECT_EQ(iic.bytes(0, 7), "VELMORA");
        EXPECT_EQ(iic.word(15), image.word15);
        if (!image.formatted) {
            EXPECT_EQ(word2, 99u);
            return;
        }
        EXPECT_EQ(word2, 35u);
        EXPECT_EQ(iic.image[7], 0xFF);
        // Words 0 to 3 after formatting: word 0 is the layout version, the others are start
        // values. Later tests rely on the 35 in word 2 and the 85 in word 3.
        const std::uint32_t first[] = { 1, 0, 35, 85 };
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(iic.word(i), first[i]) << "word " << i;
        // Words 4 to 12 are the nine words of the counter record, bytes 24 to 59. Zeroed, they
        // read as valid counters that carry no CRC yet.
        for (int i = 4; i <= 12; ++i)
            EXPECT_EQ(iic.word(i), 0u) << "word " << i;
        EXPECT_EQ(iic.word(13), 1u);
        EXPECT_EQ(iic.word(14), kBlank);
        // The backup record spans words 20 to 28, but just its first seven words are cleared.
        // Words 27 and 28 stay blank, which makes the backup implausible until a record is written
        // with a backup.
        for (int i = 20; i <= 26; ++i)
            EXPECT_EQ(iic.word(i), 0u) << "word " << i;
        for (int i : { 16, 17, 18, 19 })
            EXPECT_EQ(iic.word(i), kBlank) << "word " << i;
        for (int i = 27; i <= 61; ++i)
            EXPECT_EQ(iic.word(i), kBlank) << "word " << i;
        // Length 0 means that there are no data, and is told apart from the blank value, which
        // means an unfinished write.
        EXPECT_EQ(iic.word(62), 0u) << "no parameter data";
        // Covers the parameter data from byte 260 and the service data up to the trailer. ASSERT
        // stops at the first wrong byte instead of reporting thousands of them.
        for (std::size_t i = 260; i < 4080; ++i)
            ASSERT_EQ(iic.image[i], 0xFF) << "byte " << i;

        // A formatted image holds no parameter data: it says so at once,
        // without the warning of a write that was cut short.
        trace.records.clear();
        std::string data = "old";
        // The counter runs on from the formatting, so the test compares differences. A single
        // transfer shows that an empty image is not retried, unlike a length word that is out of
        // range.
        const int reading = iic.transfers.load();
        EXPECT_FALSE(device.readParamData(data));
        EXPECT_EQ(iic.transfers.load() - reading, 1) << "the length word only, once";
        EXPECT_FALSE(traced("may be dirty"));

        // Checked once: the next operation transfers only its own bytes.
        const int before = iic.transfers.load();
        ASSERT_TRUE(device.readHeaderWord(3, word2));
        EXPECT_EQ(iic.transfers.load() - before, 1);
    }

    INSTANTIATE_TEST_SUITE_P(Images, EepromImageTest, ::testing::ValuesIn(kImages),
        [](const auto& info) { return std::string(info.param.name); });

    TEST_F(CEepromTest, WithoutTheIoPointEveryOperationAnswersFalseSilently)
    {
        // The point is removed before the device exists, so no operation can find it. A missing
        // point must stay a plain false answer: no trace, no transfer and no hardware error.
        points.unregisterIOPoint(CEepromDevice::kIoPointName);
        CEepromDevice device;
        std::uint32_t word = 0;
        std::string data;
        FSAI::CStitchCounterAndOperatingTime counters;
        std::uint8_t byte = 0;
        EXPECT_FALSE(device.readHeaderWord(2, word));
        EXPECT_FALSE(device.writeHeaderWord(2, 1));
        EXPECT_FALSE(device.readRaw(0, &byte, 1));
        EXPECT_FALSE(device.readParamData(data));
        EXPECT_FALSE(device.writeParamData("x"));
        EXPECT_FALSE(device.readSerialNumber(word));
        EXPECT_FALSE(device.readStitchCounterAndOperatingTime(counters));
        EXPECT_FALSE(device.readTrailer(data));
        EXPECT_EQ(device.getSize(), 4096);
        EXPECT_TRUE(trace.records.empty());
        EXPECT_EQ(iic.transfers.load(), 0);
        EXPECT_TRUE(exceptions.take().empty());
    }

    TEST_F(CEepromTest, TheFirstConnectionPreparesThePointOnce)
    {
        CEepromDevice device;
        std::uint32_t word = 0;
        ASSERT_TRUE(device.readHeaderWord(2, word));
        ASSERT_TRUE(device.readHeaderWord(3, word));
        // Both reads go through the same connection, so the second one must not start up or enable
        // the point again.
        EXPECT_EQ(iic.startups, 1);
        EXPECT_EQ(iic.enables, 1);
    }

    TEST_F(CEepromTest, HeaderWordsOfTheCounterRecordAreRefusedWithoutATransfer)
    {
        CEepromDevice device;
        std::uint32_t word = 0;
        ASSERT_TRUE(device.readHeaderWord(0, word));
        const int before = iic.transfers.load();
        // First, middle and last word of the counter record, which occupies words 4 to 12.
        // Single-word access is refused here because the record carries a CRC over all its words
        // and has its own read and write methods.
        for (std::int32_t index : { 4, 8, 12 }) {
            word = 7;
            EXPECT_FALSE(device.readHeaderWord(index, word)) << index;
            EXPECT_EQ(word, 7u);
        }
        EXPECT_EQ(iic.transfers.load(), before);

        ASSERT_TRUE(device.writeParamData("parameters"));
        // Word 62 holds the length of the deflated data, and a header read is allowed to see it.
        // The value must be neither 0 (no data) nor blank (unfinished write).
        ASSERT_TRUE(device.readHeaderWord(62, word));
        EXPECT_EQ(word, iic.word(62));
        EXPECT_GT(word, 0u);
        EXPECT_LT(word, kBlank);

        ASSERT_TRUE(device.writeHeaderWord(14, 5));
        EXPECT_EQ(iic.word(14), 5u);
    }

    TEST_F(CEepromTest, RawTransfersStayInsideTheImage)
    {
        CEepromDevice device;
        struct CCase {
            std::int32_t address;
            std::int32_t count;
            bool answer;
        };
        // The end of the range is exclusive: 4090 + 6 = 4096 fits, 4091 + 6 = 4097 does not. A
        // count of zero succeeds at any address, even outside the image, since nothing is moved.
        const CCase cases[] = { { 4090, 6, true }, { 4091, 6, false }, { 0, 4096, true }, { 0, 4097, false },
            { -1, 2, false }, { 9000, 0, true }, { -5, 0, true } };
        std::vector<std::uint8_t> buffer(4097);
        for (const CCase& c : cases) {
            trace.records.clear();
            EXPECT_EQ(device.readRaw(c.address, buffer.data(), c.count), c.answer) << c.address << "+" << c.count;
            EXPECT_EQ(traced("CEepromDevice::readRaw: trying to read behind EEPROM-Size!"), !c.answer)
                << c.address << "+" << c.count;
            // Writes back the bytes just read from the same address, so the accepted cases leave
            // the image, including its magic, unchanged for the next case.
            EXPECT_EQ(device.writeRaw(c.address, buffer.data(), c.count), c.answer) << c.address << "+" << c.count;
            EXPECT_EQ(traced("CEepromDevice::writeRaw: trying to write behind EEPROM-Size!"), !c.answer);
        }
        // A request outside the image is answered with false and a trace line; it must not be
        // reported as a hardware error.
        EXPECT_TRUE(exceptions.take().empty());
    }

    TEST_F(CEepromTest, ThreeFailedTransfersRaiseAHardwareError)
    {
        CEepromDevice device;
        std::uint32_t word = 0;
        ASSERT_TRUE(device.readHeaderWord(2, word));
        trace.records.clear();

        // Matches kRetries, so every attempt of one raw transfer fails and the next transfer works
        // again.
        iic.failNext = 3;
        std::uint8_t bytes[4] = { 1, 2, 3, 4 };
        EXPECT_FALSE(call([&] { return device.readRaw(100, bytes, 4); }));
        EXPECT_EQ(exceptions.take(), std::vector<std::string> { "2 Failed to read from EEProm" });
        EXPECT_EQ(tracedCount("CEepromDevice::readRaw failed in EEProm"), 4u) << "three errors and a fatal line";
        EXPECT_EQ(bytes[0], 1) << "a failed read leaves the buffer";

        iic.failNext = 3;
        EXPECT_FALSE(call([&] { return device.writeRaw(100, bytes, 4); }));
        EXPECT_EQ(exceptions.take(), std::vector<std::string> { "2 Failed to write to EEProm" });
        EXPECT_EQ(tracedCount("CEepromDevice::writeRaw failed in EEProm"), 3u);

        // Two failures and then an answer: no error.
        iic.failNext = 2;
        EXPECT_TRUE(call([&] { return device.writeRaw(100, bytes, 4); }));
        EXPECT_TRUE(exceptions.take().empty());
        // The third attempt carried the write through: the fourth byte, 4, lies at 100 + 3.
        EXPECT_EQ(iic.image[103], 4);
    }

    TEST_F(CEepromTest, ATransferThatNeverEndsCountsAsFailedAfterASecond)
    {
        CEepromDevice device;
        std::uint32_t word = 0;
        ASSERT_TRUE(device.readHeaderWord(2, word));

        // The memory device accepts transfers but does not complete them, so each attempt ends by
        // its timeout.
        iic.mode = CMemoryIicDevice::EMode::eSilent;
        std::uint8_t bytes[4] = { 9, 9, 9, 9 };
        const auto start = oxf::test::now();
        EXPECT_FALSE(call([&] { return device.readRaw(8, bytes, 4); }));
        // Three attempts wait kTransferTimeoutMs each, 3 * 1000 ms; the pauses between them come
        // on top, hence a lower bound.
        EXPECT_GE(oxf::test::now() - start, std::chrono::milliseconds(3000));
        EXPECT_EQ(exceptions.take(), std::vector<std::string> { "2 Failed to read from EEProm" });
        EXPECT_EQ(bytes[0], 9);

        // The late answers land in the device's own buffers, not in the
        // caller's, and do not complete the next transfer.
        iic.answerLate();
        EXPECT_EQ(bytes[0], 9);
        iic.mode = CMemoryIicDevice::EMode::eAnswer;
        ASSERT_TRUE(device.readHeaderWord(3, word));
        EXPECT_EQ(word, 85u);
    }

    TEST_F(CEepromTest, TheParameterAreaKeepsItsBoundsWhatEverTheData)
    {
        CEepromDevice device;
        const std::string service = "service data";
        ASSERT_TRUE(device.writeServiceData(0, service));

        // 2240 bytes is the largest accepted input, 2496 - 256, measured before deflating. Equal
        // characters shrink to a small stream, so only this raw limit matters here.
        const std::string compressible(2240, 'p');
        ASSERT_TRUE(device.writeParamData(compressible));
        std::string read;
        ASSERT_TRUE(device.readParamData(read));
        EXPECT_EQ(read, compressible);

        const std::string refused = "CEepromDevice::writeParamData: request to overwrite parts of Service-Data!";
        const std::string before = iic.bytes(0, 4096);
        // One byte over the raw limit is refused although its deflated form would easily fit.
        EXPECT_FALSE(device.writeParamData(std::string(2241, 'p')));
        EXPECT_TRUE(traced(refused));

        // Within the raw limit, but deflated longer than the area.
        trace.records.clear();
        // A fixed seed keeps the bytes the same on each run. Random bytes do not shrink, so the
        // stream exceeds the 2236 bytes between address 260 and the service data at 2496.
        std::mt19937 random(7);
        std::string noise(2240, '\0');
        for (char& c : noise)
            c = static_cast<char>(random());
        EXPECT_FALSE(device.writeParamData(noise));
        EXPECT_TRUE(traced(refused));
        // Neither refusal may change a byte, so both size checks have to come before the length
        // word is marked; the earlier parameters stay readable.
        EXPECT_EQ(iic.bytes(0, 4096), before);

        std::string kept;
        ASSERT_TRUE(device.readServiceData(0, kept, static_cast<std::int32_t>(service.size())));
        EXPECT_EQ(kept, service);
    }

    TEST_F(CEepromTest, ALengthWordOutsideTheAreaReadsAsDirtyOnEveryAttempt)
    {
        CEepromDevice device;
        ASSERT_TRUE(device.writeParamData("values"));
        struct CCase {
            std::uint32_t length;
            const char* shown;
        };
        // The data start at byte 260 and must end by 2496, so 2236 is the limit. 2237 is one too
        // many, 2240 would be accepted if the length word's own four bytes were counted in, and
        // the blank mark is traced as a signed -1.
        const CCase cases[] = { { 2240, "2240" }, { 2237, "2237" }, { kBlank, "-1" } };
        for (const CCase& c : cases) {
            trace.records.clear();
            iic.setWord(62, c.length);
            std::string data = "old";
            EXPECT_FALSE(call([&] { return device.readParamData(data); })) << c.shown;
            EXPECT_EQ(tracedCount(std::string("CEepromDevice::readParamData: invalid data-size: ") + c.shown
                          + " - may be dirty!"),
                3u)
                << c.shown;
        }

        // The largest length the area holds is taken: the stream in front is
        // read, the bytes behind it are not looked at.
        trace.records.clear();
        iic.setWord(62, 2236);
        std::string data;
        EXPECT_TRUE(device.readParamData(data));
        EXPECT_EQ(data, "values");
        EXPECT_FALSE(traced("may be dirty"));

        // Bytes that are no stream fail each attempt.
        iic.image[260] = 0;
        EXPECT_FALSE(call([&] { return device.readParamData(data); }));
        EXPECT_EQ(tracedCount("CEepromDevice::readParamData: failed to inflate data!"), 3u);
        EXPECT_EQ(tracedCount("CEepromDevice::inflateData failed!"), 3u);
        EXPECT_FALSE(traced("may be dirty"));
    }

    TEST_F(CEepromTest, AFailedDataWriteLeavesTheLengthWordMarked)
    {
        CEepromDevice device;
        ASSERT_TRUE(device.writeParamData("first"));
        // Each attempt: the mark is written, the data fail.
        int count = 0;
        // Lets reads and the write of the length word at 256 pass and fails just the writes that
        // start at 260, the parameter data.
        iic.failWhen = [&](bool read, std::uint32_t address) {
            if (read || address != 260)
                return false;
            ++count;
            return true;
        };
        EXPECT_FALSE(call([&] { return device.writeParamData("second"); }));
        iic.failWhen = nullptr;
        EXPECT_EQ(count, 9) << "three attempts of three transfers each";
        // The mark goes in before the data and the real length only after them. A write that
        // breaks off in between therefore cannot leave a valid length in front of half-written
        // data.
        EXPECT_EQ(iic.word(62), kBlank);
        std::string data;
        EXPECT_FALSE(call([&] { return device.readParamData(data); }));
        exceptions.take();
    }

    TEST_F(CEepromTest, AfterPowerDownOnlyRawTransfersAndTheCounterRecordWork)
    {
        CFakePowerDown powerDown;
        // The observer must be in place before the device is created and outlive it, because the
        // device signs off when it is destroyed. The inner block ends the device before
        // clearInstance.
        PDOI::IPowerDownObserverMGR::setInstance(&powerDown);
        {
            CEepromDevice device;
            std::uint32_t word = 0;
            ASSERT_TRUE(device.readHeaderWord(2, word));
            ASSERT_TRUE(device.writeParamData("before"));
            // The entry pairs the priority 6 with the missing thread that the callback reports.
            EXPECT_EQ(powerDown.powerDown(), std::vector<std::string> { "6 none" });

            const std::string before = iic.bytes(0, 4096);
            // Skipped parameter writes answer true, so a caller is not told of an error during
            // shutdown; the image comparison shows that nothing was stored. The other refused
            // operations below answer false.
            EXPECT_TRUE(device.writeParamData("after"));
            EXPECT_EQ(iic.bytes(0, 4096), before);
            std::string data;
            EXPECT_FALSE(device.readParamData(data));
            EXPECT_FALSE(device.readHeaderWord(2, word));
            EXPECT_FALSE(device.writeHeaderWord(2, 1));
            EXPECT_FALSE(device.format());
            EXPECT_FALSE(device.readServiceData(0, data, 1));
            EXPECT_FALSE(device.writeServiceData(0, "x"));
            EXPECT_EQ(iic.bytes(0, 4096), before);

            FSAI::CStitchCounterAndOperatingTime counters;
            counters.timeSewing = 42;
            EXPECT_TRUE(device.writeStitchCounterAndOperatingTime(counters, true));
            FSAI::CStitchCounterAndOperatingTime read;
            EXPECT_TRUE(device.readStitchCounterAndOperatingTime(read));
            EXPECT_EQ(read.timeSewing, 42u);
            std::uint8_t byte = 0;
            EXPECT_TRUE(device.readRaw(0, &byte, 1));
            // Byte 0 is the first letter of the magic, so the raw read really fetched the image.
            EXPECT_EQ(byte, 'V');
        }
        EXPECT_TRUE(powerDown.callbacks.empty()) << "the device leaves the observer with its end";
        PDOI::IPowerDownObserverMGR::clearInstance(&powerDown);
    }

    TEST_F(CEepromTest, TheSerialNumberLiesInTwoWordsAndIsReadTwice)
    {
        CEepromDevice device;
        std::uint32_t serial = 0;
        ASSERT_TRUE(device.readSerialNumber(serial));
        EXPECT_EQ(serial, kBlank) << "formatting does not write it";

        ASSERT_TRUE(device.writeSerialNumber(123456));
        // The two copies lie apart, word 16 at byte 72 and word 29 at byte 124, and a write fills
        // both.
        EXPECT_EQ(iic.word(16), 123456u);
        EXPECT_EQ(iic.word(29), 123456u);
        ASSERT_TRUE(device.readSerialNumber(serial));
        EXPECT_EQ(serial, 123456u);

        // A word that does not keep what was written fails the verification.
        iic.failWhen = [](bool read, std::uint32_t address) { return !read && address == 72; };
        EXPECT_FALSE(call([&] { return device.writeSerialNumber(99); }));
        iic.failWhen = nullptr;
        EXPECT_EQ(iic.word(29), 99u);
        exceptions.take();
    }

    TEST_F(CEepromTest, FormattingMakesTheNextOperationInitialiseTheImage)
    {
        CEepromDevice device;
        ASSERT_TRUE(device.writeHeaderWord(2, 50));
        ASSERT_TRUE(device.format());
        // format() itself stores no start values. It leaves the version blank, which makes the
        // next operation find a foreign layout and initialise the image.
        EXPECT_EQ(iic.word(0), kBlank);
        trace.records.clear();

        // The initialisation runs before the requested write: word 1 ends as 7 and not as the
        // start value 0, while word 2 falls back from 50 to 35.
        ASSERT_TRUE(device.writeHeaderWord(1, 7));
        EXPECT_TRUE(traced(kFormatWarning));
        EXPECT_EQ(iic.bytes(0, 7), "VELMORA");
        EXPECT_EQ(iic.word(0), 1u);
        EXPECT_EQ(iic.word(1), 7u);
        EXPECT_EQ(iic.word(2), 35u);
    }

    TEST_F(CEepromTest, ServiceDataEndBeforeTheTrailer)
    {
        CEepromDevice device;
        // 1584 bytes. Offsets count from 2496, so offset 1580 is byte 4076 and four bytes end at
        // 4079, just before the trailer.
        const std::int32_t area = 4080 - 2496;
        EXPECT_TRUE(device.writeServiceData(area - 4, "abcd"));
        EXPECT_EQ(iic.bytes(4076, 4), "abcd");
        std::string data;
        EXPECT_TRUE(device.readServiceData(area - 4, data, 4));
        EXPECT_EQ(data, "abcd");

        const std::string trailer = iic.bytes(4080, 16);
        // Offset 1581 plus four bytes would reach byte 4080, the first of the trailer.
        EXPECT_FALSE(device.writeServiceData(area - 3, "abcd"));
        EXPECT_TRUE(traced("CEepromDevice::writeServiceData: request to overwrite the Trailer!"));
        // A negative offset would address byte 2495, in the parameter area.
        EXPECT_FALSE(device.writeServiceData(-1, "a"));
        EXPECT_FALSE(device.readServiceData(area - 3, data, 4));
        EXPECT_TRUE(traced("CEepromDevice::readServiceData: request to read behind Service-Data!"));
        EXPECT_EQ(iic.bytes(4080, 16), trailer);

        ASSERT_TRUE(device.readTrailer(data));
        EXPECT_EQ(data, trailer);
    }

    // The record as the device keeps it at byte 24.
    TCounterRecord primaryRecord(const CMemoryIicDevice& iic)
    {
        TCounterRecord record {};
        // Takes the stored bits as they are, including the version and CRC in the top bits, which
        // a read through the device removes.
        std::memcpy(record.data(), iic.image.data() + 24, sizeof(record));
        return record;
    }

    TEST_F(CEepromTest, TheZeroedRecordReadsWithoutCrcAndTheBackupIsNotPlausible)
    {
        CEepromDevice device;
        FSAI::CStitchCounterAndOperatingTime counters;
        // Preset to a value other than 0, so the 0 expected below must come from the record.
        counters.timeSewing = 5;
        ASSERT_TRUE(device.readStitchCounterAndOperatingTime(counters));
        EXPECT_TRUE(traced("Stitch counter and operation time without CRC. Changes at next write cycle."));
        EXPECT_EQ(counters.timeSewing, 0u);

        // The primary copy broken: the backup, as formatting leaves it, fails.
        iic.image[24] = 0xFF;
        iic.image[27] = 0xFF;
        trace.records.clear();
        EXPECT_FALSE(device.readStitchCounterAndOperatingTime(counters));
        // The primary copy is tried three times before the backup is consulted. The backup fails
        // because its last two words are still blank and exceed 28 bits.
        EXPECT_EQ(tracedCount("Could not read stitch counter and operation time. Try read from backup"), 3u);
        EXPECT_TRUE(traced("Could not read stitch counter and operation time. Backup is also invalid"));
    }

    TEST_F(CEepromTest, AStampedRecordCarriesVersionAndCrcAndComesBack)
    {
        CEepromDevice device;
        // Field order against image words 6, 5, 8, 7, 4, 3, 2, 0, 1.
        FSAI::CStitchCounterAndOperatingTime counters;
        // Each counter is set to its record word number plus 5, so a stored value names its place:
        // stitchesVsr is 11 and must turn up in word 6. A swapped pair of fields would show at
        // once.
        counters.stitchesVsr = 11;
        counters.stitchesEmbroidery = 10;
        counters.lubricationMark = 13;
        counters.maintenanceMark = 12;
        counters.stitchesSewing = 9;
        counters.timeVsr = 8;
        counters.timeEmbroidery = 7;
        counters.timePowerOn = 5;
        counters.timeSewing = 6;
        ASSERT_TRUE(device.writeStitchCounterAndOperatingTime(counters, true));

        const TCounterRecord stored = primaryRecord(iic);
        // The version fills the top four bits of the first word and the CRC the top eight bits of
        // the second, so they store 0xF0000005 and 0xF8000006. Counters in these words must leave
        // those bits free.
        EXPECT_EQ(stored[0] >> 28, 15u);
        EXPECT_EQ(stored[0] & 0x0FFFFFFFu, 5u);
        EXPECT_EQ(stored[1] & 0x00FFFFFFu, 6u);
        for (int i = 2; i < 9; ++i)
            EXPECT_EQ(stored[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i + 5)) << "word " << i;
        // crc8(255) over the words 5 to 13, as a plain CRC in Python gives it.
        EXPECT_EQ(iic.image[31], 0xF8);
        // Pins the CRC function by itself, so a change there can be told from a change in how the
        // record is stamped.
        EXPECT_EQ(BTI::crc8(255, "abc", 3), 0x0D);
        // The backup is the same stamped record.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(iic.word(20 + i), iic.word(4 + i)) << "word " << i;

        FSAI::CStitchCounterAndOperatingTime read;
        trace.records.clear();
        ASSERT_TRUE(device.readStitchCounterAndOperatingTime(read));
        EXPECT_FALSE(traced("without CRC"));
        // One comparison covers all nine counters and shows that version and CRC no longer sit in
        // the values returned.
        EXPECT_EQ(std::memcmp(&read, &counters, sizeof(read)), 0);

        // A broken primary copy: the backup answers.
        iic.image[26] ^= 0x01;
        ASSERT_TRUE(device.readStitchCounterAndOperatingTime(read));
        EXPECT_TRUE(traced("Try read from backup"));
        EXPECT_EQ(std::memcmp(&read, &counters, sizeof(read)), 0);
    }

    TEST_F(CEepromTest, ARecordThatCouldNotVerifyIsNotWritten)
    {
        CEepromDevice device;
        FSAI::CStitchCounterAndOperatingTime counters;
        counters.timePowerOn = 1;
        // Makes the device format the image and store a valid record first, so the snapshot below
        // changes only if a refused record is written.
        ASSERT_TRUE(device.writeStitchCounterAndOperatingTime(counters, false));
        const std::string before = iic.bytes(0, 4096);

        FSAI::CStitchCounterAndOperatingTime sewing;
        // One more than 24 bits hold: the set bit would fall into the CRC byte of the second word.
        sewing.timeSewing = 1u << 24;
        FSAI::CStitchCounterAndOperatingTime large;
        // One more than the 28 bits allowed for this word.
        large.stitchesEmbroidery = 0x10000000u;
        // The refusal must not depend on whether a backup is wanted, and must come before either
        // copy is touched.
        for (bool backup : { false, true }) {
            EXPECT_FALSE(device.writeStitchCounterAndOperatingTime(sewing, backup));
            EXPECT_FALSE(device.writeStitchCounterAndOperatingTime(large, backup));
        }
        EXPECT_EQ(iic.bytes(0, 4096), before);
    }

    TEST(CounterRecordCheckTest, PlausibleValuesLeaveTheTopBitsFree)
    {
        struct CCase {
            std::size_t word;
            std::uint32_t value;
            bool plausible;
        };
        // Each pair holds the largest accepted value and the next one. Word 1 has 24 usable bits
        // because of the CRC; words 0 and 8 have 28, although only word 0 carries the version.
        const CCase cases[] = { { 0, 0x0FFFFFFFu, true }, { 0, 0x10000000u, false }, { 1, 0x00FFFFFFu, true },
            { 1, 0x01000000u, false }, { 8, 0x0FFFFFFFu, true }, { 8, 0x10000000u, false } };
        for (const CCase& c : cases) {
            // The other words stay zero, so the tested word alone decides the result.
            TCounterRecord record {};
            record[c.word] = c.value;
            EXPECT_EQ(CCounterRecordCheck::isPlausible(record), c.plausible) << c.word << " " << c.value;
        }
    }

} // namespace
} // namespace PLA::test
