#include "machine/dss/cdisplaysnapshot.h"

#include "io/iopi/igraphicscreen.h"
#include "io/testing/cworkerthreadtest.h"
#include "machine/dss/cdisplaysnapshotmgr.h"
#include "machine/dss/dsstrace.h"
#include "machine/pdci/iscreensource.h"
#include "messaging/testing/mgctestsupport.h"
#include "oxf/TestRunner.h"
#include "ui/uuii/iuuimgr.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace DSS {
namespace {

    using Bytes = std::vector<std::uint8_t>;
    using Texts = std::vector<std::string>;

    // A request of the PC: each field 32 bits little-endian.
    std::string request(std::initializer_list<std::int32_t> fields)
    {
        std::string bytes;
        for (std::int32_t field : fields)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(field) >> (8 * i)) & 0xFF));
        return bytes;
    }

    std::uint32_t littleEndian(const std::string& bytes, std::size_t at, std::size_t size)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
        return value;
    }

    // The datagrams as the int32 they hold, or "<n> bytes" for another size.
    Texts numbers(const std::vector<std::string>& datagrams)
    {
        Texts out;
        for (const std::string& d : datagrams)
            out.push_back(d.size() == 4 ? std::to_string(static_cast<std::int32_t>(littleEndian(d, 0, 4)))
                                        : std::to_string(d.size()) + " bytes");
        return out;
    }

    // The bitmap reply taken apart: its header and the inflated stream.
    struct CBitmapReply {
        std::uint8_t flags = 0;
        std::uint8_t bitsPerPixel = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        std::uint32_t transparentColour = 0;
        Bytes data;
    };

    CBitmapReply bitmapOf(const std::string& datagram, std::size_t expected)
    {
        CBitmapReply reply;
        EXPECT_GT(datagram.size(), 12U);
        if (datagram.size() <= 12)
            return reply;
        reply.flags = static_cast<std::uint8_t>(datagram[0]);
        reply.bitsPerPixel = static_cast<std::uint8_t>(datagram[1]);
        reply.width = static_cast<std::uint16_t>(littleEndian(datagram, 2, 2));
        reply.height = static_cast<std::uint16_t>(littleEndian(datagram, 4, 2));
        reply.transparentColour = littleEndian(datagram, 6, 4);
        reply.data.resize(expected + 16);
        uLongf size = static_cast<uLongf>(reply.data.size());
        const int status = uncompress(reply.data.data(), &size, reinterpret_cast<const Bytef*>(datagram.data() + 10),
            static_cast<uLong>(datagram.size() - 10));
        EXPECT_EQ(status, Z_OK) << "one complete zlib stream";
        reply.data.resize(size);
        return reply;
    }

    // On a working thread of its own: the test has no UI thread.
    class CFakeUIManager : public UUII::IUUIMGR {
    public:
        CFakeUIManager()
        {
            setInstance(this);
            THM::registerThreadOwner(this);
        }
        bool wantsWinThread() const override { return false; }
        UUII::CUUIWinThread* getWinThread() override { return nullptr; }
        int getDefaultPriority() const override { return 29; }
        void doCreateSubSystem() override {}
        void doInitialize(SYMI::CConfirmationTokenPtr) override {}
        bool doReadConfiguration() override { return true; }
        bool doResolveRelations() override { return true; }
        void doTerminate() override {}
    };

    // A screen object at a place, with a picture of known pixels.
    class CFakeScreenSource : public PDCI::IScreenSource {
    public:
        CFakeScreenSource() { setInstance(this); }
        ~CFakeScreenSource() override { clearInstance(this); }
        bool getScreenOrigin(std::int16_t& l, std::int16_t& t) override
        {
            l = left;
            t = top;
            return true;
        }
        bool capture(PDCI::CScreenCapture& c) override
        {
            c = picture;
            return true;
        }
        std::int16_t left = 0;
        std::int16_t top = 0;
        PDCI::CScreenCapture picture;
    };

    class CFakeGraphicScreen : public IOPI::IGraphicScreen {
    public:
        IOPI::IOffscreenScreen* createOffscreenScreen(const IOPI::SScreenRect&) override { return nullptr; }
        void invalidate(const IOPI::SScreenRect&) override {}
        bool disable() override { return true; }
        bool enable() override { return true; }
        bool startup() override { return true; }
        bool getFrameBuffer(const std::uint32_t*& data, std::uint32_t& w, std::uint32_t& h) override
        {
            data = frame.data();
            w = width;
            h = height;
            return true;
        }
        std::vector<std::uint32_t> frame;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };

    class CPointingLog : public PDCI::CMsgPDCPointingStateChanged::Receiver {
    public:
        void onMessage(const PDCI::CMsgPDCPointingStateChanged& m) override
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mSeen.push_back(std::to_string(m.mAction) + " b" + std::to_string(m.mButton) + " ("
                + std::to_string(m.mPositionX) + ", " + std::to_string(m.mPositionY) + ")");
        }
        Texts take()
        {
            std::lock_guard<std::mutex> lock(mMutex);
            return std::exchange(mSeen, {});
        }

    private:
        std::mutex mMutex;
        Texts mSeen;
    };

    class DisplaySnapShotTest : public IOPI::test::CWorkerThreadTest {
    protected:
        DisplaySnapShotTest()
            : CWorkerThreadTest("Worker", "DSS", getTraceArea())
        {
        }
        void SetUp() override
        {
            CWorkerThreadTest::SetUp();
            PDCI::CMsgPDCPointingStateChanged::resetLastState();
            onThread([this] { pointing = std::make_unique<CPointingLog>(); });
            ui = std::make_unique<CFakeUIManager>();
            booted = std::make_unique<MGCTest::CBootedManager<CDisplaySnapShotMGR>>();
            ASSERT_TRUE(booted->resolved);
            port = booted->protocol->port(CDisplaySnapShot::kPortId);
            ASSERT_NE(port, nullptr);
        }
        void TearDown() override
        {
            oxf::test::settle();
            if (booted) {
                booted->onManager([this] { booted->manager->doTerminate(); });
                EXPECT_EQ(booted->protocol->closed, (std::vector<std::uint8_t> { CDisplaySnapShot::kPortId }));
            }
            booted.reset();
            ui.reset();
            onThread([this] { pointing.reset(); });
            PDCI::CMsgPDCPointingStateChanged::resetLastState();
            CWorkerThreadTest::TearDown();
        }
        // The PC's datagrams, all queued before the snapshot looks; what
        // came back.
        std::vector<std::string> pc(const std::vector<std::string>& datagrams)
        {
            port->deliver(datagrams);
            oxf::test::settle();
            return port->takeSent();
        }

        std::unique_ptr<CPointingLog> pointing;
        std::unique_ptr<CFakeUIManager> ui;
        std::unique_ptr<MGCTest::CBootedManager<CDisplaySnapShotMGR>> booted;
        SPDI::test::CFakePort* port = nullptr;
    };

    TEST_F(DisplaySnapShotTest, RequestsQueuedTogetherAreAnsweredInOrderAndBadOnesDropped)
    {
        const std::vector<std::string> sent = pc({ request({ 2 }), request({ 7 }), request({ 1, 1, 100 }),
            std::string("\x01\x00", 2), request({ 1, 1, 100, 50 }), request({ 2, 99 }) });
        EXPECT_EQ(numbers(sent), (Texts { "256", "0", "256" })) << "trailing bytes are ignored";
        EXPECT_EQ(takeLines(),
            (Texts {
                "2 unknown command 7", "2 datagram too short for command 1", "2 datagram too short for a command" }));
        EXPECT_EQ(pointing->take(), (Texts { "1 b1 (100, 50)", "0 b1 (100, 50)" })) << "only the whole click";
        EXPECT_EQ(takeAssertions(), Texts {});
    }

    // A PC that asks on without waiting does not keep the thread from its
    // other events (the shutdown's steps among them).
    TEST_F(DisplaySnapShotTest, EachRequestTakesATurnOfItsOwn)
    {
        oxf::test::Runner probe(booted->manager->getThread());
        std::size_t waitingAtProbe = 0;
        booted->onManager([&] {
            port->deliver({ request({ 2 }), request({ 2 }), request({ 2 }) });
            probe.post([&] { waitingAtProbe = port->waiting(); });
        });
        EXPECT_EQ(waitingAtProbe, 2u);
        EXPECT_EQ(numbers(port->takeSent()), (Texts { "256", "256", "256" }));
    }

    TEST_F(DisplaySnapShotTest, AClickIsPressAndReleaseOnTheScreenObjectThenZero)
    {
        struct CCase {
            const char* name;
            bool source;
            std::int16_t left;
            std::int16_t top;
            std::vector<std::int32_t> click;
            Texts seen;
        };
        const CCase cases[] = {
            { "object at the corner", true, 0, 0, { 1, 100, 50 }, { "1 b1 (100, 50)", "0 b1 (100, 50)" } },
            { "object placed, any button", true, 10, -20, { 3, 5, 5 }, { "1 b3 (15, -15)", "0 b3 (15, -15)" } },
            { "no screen object", false, 10, 20, { 1, -4, 2147483647 },
                { "1 b1 (-4, 2147483647)", "0 b1 (-4, 2147483647)" } },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<CFakeScreenSource> source;
            if (c.source) {
                source = std::make_unique<CFakeScreenSource>();
                source->left = c.left;
                source->top = c.top;
            }
            EXPECT_EQ(numbers(pc({ request({ 1, c.click[0], c.click[1], c.click[2] }) })), (Texts { "0" }));
            EXPECT_EQ(pointing->take(), c.seen);
        }
    }

    TEST_F(DisplaySnapShotTest, TheSnapshotIsItsHeaderAndOneDeflatedStreamOfThePixels)
    {
        CFakeScreenSource source;
        struct CCase {
            const char* name;
            PDCI::CScreenCapture picture;
            Bytes expected;
        };
        // 7 x 3 at one bit: (21 + 7) / 8 = 3 bytes.
        PDCI::CScreenCapture oneBit;
        oneBit.bitsPerPixel = 1;
        oneBit.width = 7;
        oneBit.height = 3;
        oneBit.transparentColour = 0x11223344;
        oneBit.pixels = { 0xA5, 0x0F, 0x80 };
        PDCI::CScreenCapture withPalette = oneBit;
        withPalette.flags = PDCI::CScreenCapture::kFlagPalette | 0x01;
        withPalette.palette = { 0x00FFFFFF, 0xFF000080 };
        // Too much for one output buffer even once deflated.
        PDCI::CScreenCapture trueColour;
        trueColour.bitsPerPixel = 32;
        trueColour.width = 40;
        trueColour.height = 30;
        std::uint32_t seed = 12345;
        for (int i = 0; i < 40 * 30 * 4; ++i) {
            seed = seed * 1103515245U + 12345U;
            trueColour.pixels.push_back(static_cast<std::uint8_t>(seed >> 16));
        }
        const CCase cases[] = {
            { "one bit", oneBit, oneBit.pixels },
            { "with its palette", withPalette, { 0xA5, 0x0F, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00, 0xFF } },
            { "true colour", trueColour, trueColour.pixels },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.name);
            source.picture = c.picture;
            const std::vector<std::string> sent = pc({ request({ 0 }) });
            ASSERT_EQ(sent.size(), 1U) << "one datagram";
            const CBitmapReply reply = bitmapOf(sent[0], c.expected.size());
            EXPECT_EQ(reply.flags, c.picture.flags);
            EXPECT_EQ(reply.bitsPerPixel, c.picture.bitsPerPixel);
            EXPECT_EQ(reply.width, c.picture.width);
            EXPECT_EQ(reply.height, c.picture.height);
            EXPECT_EQ(reply.transparentColour, c.picture.transparentColour);
            EXPECT_EQ(reply.data, c.expected);
        }
        EXPECT_EQ(takeAssertions(), Texts {});
    }

    TEST_F(DisplaySnapShotTest, WithoutAScreenObjectTheGraphicScreensFrameGoesRawOrNothing)
    {
        EXPECT_EQ(pc({ request({ 0 }) }), (std::vector<std::string> { request({ 0, 0, 1 }) })) << "no such point";

        CFakeGraphicScreen screen;
        mPoints->registerIOPoint("ioGraphicScreen", &screen);
        // Sizes 1000 and 3: 3000 bytes, in datagrams of 1024.
        screen.width = 1000;
        screen.height = 3;
        screen.frame.resize(750);
        for (std::size_t i = 0; i < screen.frame.size(); ++i)
            screen.frame[i] = static_cast<std::uint32_t>(i * 0x01010101U);
        const std::vector<std::string> sent = pc({ request({ 0 }) });
        ASSERT_EQ(sent.size(), 4U);
        EXPECT_EQ(sent[0], request({ 1000, 3, 1 }));
        EXPECT_EQ(numbers({ sent[1], sent[2], sent[3] }), (Texts { "1024 bytes", "1024 bytes", "952 bytes" }));
        std::string frame(3000, '\0');
        std::memcpy(frame.data(), screen.frame.data(), frame.size());
        EXPECT_EQ(sent[1] + sent[2] + sent[3], frame);
        mPoints->unregisterIOPoint("ioGraphicScreen");
    }

    TEST_F(DisplaySnapShotTest, ResolvingNeedsTheUIManager)
    {
        booted->onManager([this] { booted->manager->doTerminate(); });
        booted.reset();
        ui.reset();
        auto alone = std::make_unique<MGCTest::CBootedManager<CDisplaySnapShotMGR>>();
        EXPECT_FALSE(alone->resolved) << "the port opens, the step says no";
        alone->onManager([&] { alone->manager->doTerminate(); });
        alone.reset();
        EXPECT_EQ(takeAssertions(), Texts {});
    }

} // namespace
} // namespace DSS
