#include "io/pfe/csimiicdevice.h"

#include "io/testing/pfetestsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace PFE::test {
namespace {

    using Bytes = std::vector<std::uint8_t>;

    class CCompletion : public IOPI::IStreamerClientCB {
    public:
        void onStreamError(std::int32_t) override { log.push_back("error"); }
        void onReadDone() override { log.push_back("read"); }
        void onWriteDone() override { log.push_back("write"); }
        std::vector<std::string> log;
    };

    class SimIicDeviceTest : public PfeTest {
    protected:
        Bytes file() const
        {
            std::ifstream in(mData / "EEPROM", std::ios::binary);
            return Bytes(std::istreambuf_iterator<char>(in), {});
        }
        void writeFile(const Bytes& bytes) const
        {
            std::ofstream out(mData / "EEPROM", std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        Bytes stored(std::uint32_t address, std::int32_t length, bool* found = nullptr)
        {
            Bytes bytes(static_cast<std::size_t>(length), 0xAA);
            const bool ok = mStore->readEeprom(address, bytes.data(), length);
            if (found != nullptr)
                *found = ok;
            return bytes;
        }
        Bytes read(CSimIIcDevice& device, std::uint32_t address, Bytes buffer)
        {
            device.read(address, buffer.data(), static_cast<std::int32_t>(buffer.size()), &mDone);
            return buffer;
        }
        void write(CSimIIcDevice& device, std::uint32_t address, const Bytes& data)
        {
            device.write(address, data.data(), static_cast<std::int32_t>(data.size()), &mDone);
        }

        CCompletion mDone;
    };

    TEST_F(SimIicDeviceTest, FirstRunKeepsTheBufferAndSeedsTheFile)
    {
        CSimIIcDevice device;
        EXPECT_EQ(device.getSize(), 4096);
        EXPECT_EQ(read(device, 16, Bytes { 1, 2, 3 }), (Bytes { 1, 2, 3 }));
        EXPECT_EQ(mDone.log, (std::vector<std::string> { "read" })) << "told before the call returned";
        const Bytes bytes = file();
        ASSERT_EQ(bytes.size(), 19u);
        EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.end()), (Bytes { 1, 2, 3 }));
    }

    TEST_F(SimIicDeviceTest, TheFileIsTheMasterAndAStoreThatDiffersIsRewritten)
    {
        Bytes image(300, 0x11);
        image[10] = 0x22;
        writeFile(image);
        mStore->writeEeprom(0, Bytes(256, 0x11).data(), 256);
        CSimIIcDevice device;
        EXPECT_EQ(read(device, 8, Bytes(4, 0)), (Bytes { 0x11, 0x11, 0x22, 0x11 }));
        EXPECT_EQ(stored(0, 256)[10], 0x22);
    }

    TEST_F(SimIicDeviceTest, AWriteTheFileDoesNotTakeFailsAndChangesNothing)
    {
        const Bytes image(300, 0x11);
        writeFile(image);
        mStore->writeEeprom(0, Bytes(256, 0x11).data(), 256);
        CSimIIcDevice device;
        write(device, 8, Bytes { 1, 2 });
        EXPECT_EQ(mDone.log, (std::vector<std::string> { "write" }));
        EXPECT_EQ(file()[8], 1);
        EXPECT_FALSE(std::filesystem::exists(mData / "EEPROM.tmp"));

        // Where the image would be written beside the file, nothing can be
        // (as on a full disk).
        std::filesystem::create_directory(mData / "EEPROM.tmp");
        const Bytes before = file();
        mDone.log.clear();
        write(device, 8, Bytes { 7, 7 });
        EXPECT_EQ(mDone.log, (std::vector<std::string> { "error" }));
        EXPECT_EQ(file(), before);
        EXPECT_EQ(stored(0, 256)[8], 1) << "the mirror keeps what the file holds";
    }

    TEST_F(SimIicDeviceTest, TheStoreKeepsBlockAndRequestsAsTheirRulesSay)
    {
        struct CCase {
            const char* what;
            std::uint32_t address;
            Bytes data;
            bool blockStored;
        };
        const CCase cases[] = {
            { "ending at 256", 250, Bytes(6, 0x5A), true },
            { "running past 256", 251, Bytes(6, 0x5A), false },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.what);
            std::filesystem::remove(mData / "EEPROM");
            mStore->writeEeprom(0, Bytes(256, 0x00).data(), 256);
            CSimIIcDevice device;
            write(device, c.address, c.data);
            EXPECT_EQ(stored(0, 256)[255], c.blockStored ? 0x5A : 0x00);
            EXPECT_EQ(file().size(), c.address + c.data.size()) << "the file is written all the same";
        }

        // A write before any block read stores the cache: erased bytes elsewhere.
        std::filesystem::remove(mData / "EEPROM");
        {
            CSimIIcDevice fresh;
            write(fresh, 4, Bytes { 7 });
        }
        const Bytes block = stored(0, 256);
        EXPECT_EQ(block[4], 7);
        EXPECT_EQ(block[0], 0xFF);
        EXPECT_EQ(block[255], 0xFF);

        // Above 255 a request is found only by its start and with room for it.
        CSimIIcDevice device;
        write(device, 1000, Bytes { 1, 2, 3, 4 });
        bool found = false;
        EXPECT_EQ(stored(1000, 4, &found), (Bytes { 1, 2, 3, 4 }));
        EXPECT_TRUE(found);
        stored(1001, 3, &found);
        EXPECT_FALSE(found);
        stored(1000, 2, &found);
        EXPECT_FALSE(found);
        Bytes roomy = stored(1000, 6, &found);
        EXPECT_TRUE(found);
        EXPECT_EQ(roomy, (Bytes { 1, 2, 3, 4, 0xAA, 0xAA }));
    }

    TEST_F(SimIicDeviceTest, AStoreReadPastTheBlockIsClampedAndFilledErased)
    {
        mStore->writeEeprom(0, Bytes(256, 0x33).data(), 256);
        CSimIIcDevice device;
        Bytes buffer(8, 0);
        ASSERT_TRUE(device.readStore(252, buffer.data(), 8));
        EXPECT_EQ(buffer, (Bytes { 0x33, 0x33, 0x33, 0x33, 0xFF, 0xFF, 0xFF, 0xFF }));
    }

} // namespace
} // namespace PFE::test
