#include "links/vcpi/cmsgvcpappconnected.h"
#include "links/vcpi/cmsgvcppackage.h"
#include "links/vcpi/cvcppackage.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace VCPI {
namespace {

    std::string bytes(std::initializer_list<int> values)
    {
        std::string out;
        for (int v : values)
            out.push_back(static_cast<char>(v));
        return out;
    }

    TEST(VCPPackageTest, ReadsItsFieldsOrAnswersMinusOne)
    {
        struct Case {
            std::string bytes;
            bool valid;
            bool small;
            int protocol, length, source, destination, byte0;
        };
        const Case cases[] = {
            { bytes({ 0xAA, 0x00, 0x00, 0x01, 0x00 }), true, true, 0, 1, -1, -1, 0x00 },
            { bytes({ 0xAA, 0x40, 0x00, 0x00 }), false, false, -1, -1, -1, -1, 0 },
            { bytes({ 0xAA, 0x21, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x07 }), true, false, 1, 1, 1, 0, 0x07 },
            { bytes({ 0xAA, 0x21, 0x01, 0x02, 0x01, 0x05, 0x02, 0x7F, 0x33 }), true, false, 1, 130, 133, 383, 0x33 },
            { bytes({ 0xAA, 0x20, 0x00 }), false, false, -1, -1, -1, -1, 0 },
            { bytes({ 0x55, 0x20, 0x00, 0x01, 0x00 }), false, false, -1, -1, -1, -1, 0 },
            // A valid package shorter than its addresses.
            { bytes({ 0xAA, 0x25, 0x00, 0x09 }), true, false, 5, 9, -1, -1, 0 },
        };
        for (const Case& c : cases) {
            const CVCPPackagePtr p = makePackage(c.bytes);
            SCOPED_TRACE(describePackage(p.get()));
            EXPECT_EQ(p->isValid(), c.valid);
            EXPECT_EQ(p->isSmallHeader(), c.small);
            EXPECT_EQ(std::make_tuple(p->getProtocolId(), p->getPayloadLength(), p->getSource(), p->getDestination()),
                std::make_tuple(c.protocol, c.length, c.source, c.destination));
            EXPECT_EQ(p->getPayloadByte(0), c.byte0);
        }
    }

    TEST(VCPPackageTest, NeverReadsPastItsBytes)
    {
        // The header announces 130 bytes; two are there.
        const CVCPPackagePtr p = makePackage(bytes({ 0xAA, 0x21, 0x01, 0x02, 0, 1, 0, 0, 0x11, 0x22 }));
        EXPECT_EQ(p->getPayloadByte(1), 0x22);
        EXPECT_EQ(p->getPayloadByte(2), 0);
        EXPECT_EQ(p->getPayloadByte(129), 0);
        EXPECT_EQ(p->getPayloadByte(-1), 0);
    }

    TEST(VCPPackageTest, IsSharedByCounting)
    {
        CVCPPackagePtr first = makePackage(bytes({ 0xAA, 0x00, 0x00, 0x01, 0x00 }));
        CVCPPackagePtr second = first;
        EXPECT_EQ(first->getRefCount(), 2);
        {
            CMsgVCPPackage message(first);
            EXPECT_EQ(message.getPackage().get(), first.get());
            EXPECT_EQ(first->getRefCount(), 3);
        }
        second.reset();
        EXPECT_EQ(first->getRefCount(), 1);
    }

    TEST(VCPPackageTest, SendTraceShowsEveryByteWithABlankAfterIt)
    {
        const CVCPPackagePtr valid = makePackage(bytes({ 0xAA, 0x20, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00 }));
        EXPECT_EQ(describePackage(valid.get()), "AA 20 00 01 00 01 00 00 00 ");
        const CVCPPackagePtr invalid = makePackage(bytes({ 0xAA, 0x40, 0x00, 0x00 }));
        EXPECT_EQ(describePackage(invalid.get()), "AA 40 00 00 invalid package");
    }

    TEST(VCPPackageTest, MessagesComeFromPoolsOfSixteen)
    {
        EXPECT_EQ(CMsgVCPPackage::getPool()->getFreeCount(), 16);
        EXPECT_EQ(CMsgVCPAppConnected::getPool()->getFreeCount(), 16);
        EXPECT_STREQ(CMsgVCPPackage::channel().getName(), "CMsgVCPPackage");
        const auto attributes = CMsgVCPAppConnected::attributes();
        EXPECT_STREQ(std::get<0>(attributes).name, "App");
        EXPECT_STREQ(std::get<1>(attributes).name, "Connected");
    }

} // namespace
} // namespace VCPI
