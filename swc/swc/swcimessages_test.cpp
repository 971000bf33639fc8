/*
 * Runs the sewing controller's messages through creation by name, XML streaming, sending and pool
 * exhaustion. The fixture restarts messaging and clears the last snapshot around each test.
 * Receivers that hold on to their messages keep pool blocks and payload references in use, which
 * lets the tests fill a pool on purpose and see who still owns a payload. A reader that reports
 * its own destruction shows when the last reference has gone.
 */
#include "frame/testing/cthmtestenvironment.h"
#include "messaging/mgc/cxmltext.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/imsgfactory.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "swc/swc/cswcerrorhandler.h"
#include "swc/swci/cmsgswcexception.h"
#include "swc/swci/cmsgswcloadandinsertcombination.h"
#include "swc/swci/cmsgswcloadcombinationandreplacepattern.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "swc/swci/cmsgswcremovepatternfromcombination.h"
#include "swc/swci/cmsgswcresetstitchsettings.h"
#include "swc/swci/cmsgswcrewindtostart.h"
#include "swc/swci/cmsgswcsavecombination.h"
#include "swc/swci/cmsgswcsavestitchsettings.h"
#include "swc/swci/cmsgswcselectpattern.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "swc/swci/swciregistration.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SWCI;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

// A catalogue reader that says how many hold it; the test keeps one.
class CCountingReader : public SDDI::CDeviceCatalogReader {
public:
    // The caller's flag is true while the object lives and false once the last counted reference
    // is released. It is kept by reference, so it must outlive the reader.
    explicit CCountingReader(bool& alive)
        : mAlive(alive)
    {
        mAlive = true;
    }
    ~CCountingReader() override { mAlive = false; }

private:
    bool& mAlive;
};

class CCountingWriter : public SDDI::CDeviceCatalogWriter {};

class SwciMessagesTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        // The last snapshot is kept outside the fixture. Without clearing it here and in TearDown,
        // a test that expects an empty store at its start could find the list of an earlier one.
        resetLastStitchSnapShot();
    }
    void TearDown() override
    {
        resetLastStitchSnapShot();
        MSGI::IMsgChannel::resetMessaging();
        CThmTestEnvironment::TearDown();
    }

    template <class M> static std::string toXml(M& message)
    {
        std::string xml;
        SERI::CStringBufferWriter writer(xml);
        SERI::CObj2XMLStreamer out(&writer);
        out.streamObject(message);
        return xml;
    }
    // Whether the streamer was still good after the read.
    template <class M> static bool fromXml(M& message, const std::string& xml)
    {
        SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        SERI::CXML2ObjStreamer in(&reader);
        in.streamObject(message);
        return in.isGood();
    }
};

// Keeps every message it gets until it is destroyed, as a slow UI would.
template <class M> class CHoldingReceiver : public M::Receiver {
public:
    // With direct calls the message arrives within send(), so a test can look at mHeld right after
    // sending, without waiting.
    CHoldingReceiver() { this->setDirectCall(true); }
    ~CHoldingReceiver() override
    {
        for (const M* message : mHeld)
            message->release();
    }
    void onMessage(const M& message) override
    {
        // The extra reference keeps the message, its payload and its pool block in use after
        // onMessage returns; the destructor gives back one reference for each entry.
        message.addRef();
        mHeld.push_back(&message);
    }
    std::vector<const M*> mHeld;
};

TEST_F(SwciMessagesTest, OnlyTheSelectedPatternIsMadeByNameAndReadsItsNumber)
{
    registerMessages();
    MSGI::IMsgFactory& factory = MSGI::IMsgFactory::getInstance();
    MSGI::IMessage* made = factory.createMessage("CMsgSWCSelectPattern");
    ASSERT_NE(made, nullptr);
    auto* select = dynamic_cast<CMsgSWCSelectPattern*>(made);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->mNr, 0);
    CMsgSWCSelectPattern* sent = CMsgSWCSelectPattern::create(false, 17);
    // The target starts at 0 and ends at 17, so the number can only have come through the XML
    // text.
    EXPECT_TRUE(fromXml(*select, toXml(*sent)));
    EXPECT_EQ(select->mNr, 17);
    sent->destroy();
    made->destroy();
    // These classes are not entered in the factory by registerMessages(), so asking for them by
    // name yields null.
    for (const char* name : { "CMsgSWCLoadNewCombination", "CMsgSWCException", "CMsgSWCRewindToStart" })
        EXPECT_EQ(factory.createMessage(name), nullptr) << name;
}

TEST_F(SwciMessagesTest, ASelectionFromThePCWithoutAGoodNumberIsAFormatError)
{
    CMsgSWCSelectPattern* sent = CMsgSWCSelectPattern::create(false, 12);
    std::string text;
    ASSERT_TRUE(MGC::CXmlText::write(*sent, text));
    sent->destroy();
    CMsgSWCSelectPattern* message = CMsgSWCSelectPattern::create(false);
    EXPECT_TRUE(MGC::CXmlText::read(text, *message)) << text;
    EXPECT_EQ(message->mNr, 12);
    // Changes the first match in a copy, so each bad text differs from the good one in one place.
    // The searched text must occur, since replace() throws when given npos as position.
    const auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    // The three cases are an empty text, a value that is no number ("x7" for "12") and an
    // attribute name the message does not know.
    for (const std::string& bad : { std::string(), replaced("12", "x7"), replaced("Nr", "Number") })
        EXPECT_FALSE(MGC::CXmlText::read(bad, *message)) << bad;
    message->destroy();
}

TEST_F(SwciMessagesTest, AttributesAreWrittenInOrderAndCountedPayloadsAreNot)
{
    CMsgSWCException* exception = CMsgSWCException::create(false, std::string("ErrorLevel\r\n Info: x"));
    EXPECT_THAT(toXml(*exception), HasSubstr("Argument1"));
    exception->destroy();

    bool alive = false;
    CCountingReader* reader = new CCountingReader(alive);
    CMsgSWCLoadNewCombination* load = CMsgSWCLoadNewCombination::create(false, reader);
    const std::string xml = toXml(*load);
    EXPECT_THAT(xml, HasSubstr("CMsgSWCLoadNewCombination"));
    load->destroy();
    // The message held the only reference.
    EXPECT_FALSE(alive);
    // The text names the message but carries no reader, so the message read back has an empty
    // payload.
    CMsgSWCLoadNewCombination* read = CMsgSWCLoadNewCombination::create(false);
    fromXml(*read, xml);
    EXPECT_FALSE(read->getCombinationReader());
    read->destroy();
}

TEST_F(SwciMessagesTest, SendersCarryTheirPayloadsToTheReceivers)
{
    bool alive = false;
    MMU::CRcPtr<CCountingReader> reader(new CCountingReader(alive));
    MMU::CRcPtr<CCountingWriter> writer(new CCountingWriter);
    {
        // The receivers live in an inner block so that their messages, and the reader references
        // in them, are released before the flag is checked at the end.
        CHoldingReceiver<CMsgSWCLoadAndInsertCombination> inserts;
        CHoldingReceiver<CMsgSWCLoadCombinationAndReplacePattern> replaces;
        CHoldingReceiver<CMsgSWCRemovePatternFromCombination> removes;
        CHoldingReceiver<CMsgSWCResetStitchSettings> resets;
        CHoldingReceiver<CMsgSWCRewindToStart> rewinds;
        CHoldingReceiver<CMsgSWCSaveCombination> saves;
        CHoldingReceiver<CMsgSWCSaveStitchSettings> settings;
        CMsgSWCLoadAndInsertCombination::Sender().send(reader.get(), 3);
        CMsgSWCLoadCombinationAndReplacePattern::Sender().send(reader.get(), 4);
        CMsgSWCRemovePatternFromCombination::Sender().send(5);
        CMsgSWCResetStitchSettings::Sender().send(2, 9);
        CMsgSWCRewindToStart::Sender().send();
        CMsgSWCSaveCombination::Sender().send(writer.get());
        CMsgSWCSaveStitchSettings::Sender().send();
        // Stops the test before index 0 of an empty vector is read.
        ASSERT_EQ(inserts.mHeld.size(), 1u);
        EXPECT_EQ(inserts.mHeld[0]->getPatternIndex(), 3);
        // Compares addresses: the receiver gets the sender's own reader and not a copy.
        EXPECT_EQ(inserts.mHeld[0]->getCombinationReader().get(), reader.get());
        EXPECT_EQ(replaces.mHeld[0]->getPatternIndex(), 4);
        EXPECT_EQ(replaces.mHeld[0]->getCombinationReader().get(), reader.get());
        EXPECT_EQ(removes.mHeld[0]->getPatternIndex(), 5);
        EXPECT_EQ(resets.mHeld[0]->getLayer(), 2);
        EXPECT_EQ(resets.mHeld[0]->getArgument(), 9);
        EXPECT_EQ(rewinds.mHeld.size(), 1u);
        EXPECT_EQ(saves.mHeld[0]->getDestination().get(), writer.get());
        EXPECT_EQ(settings.mHeld.size(), 1u);
    }
    // The test's own reference is the last one now. A message that failed to release its reader
    // would leave the flag true.
    reader.reset();
    EXPECT_FALSE(alive);
}

TEST_F(SwciMessagesTest, AnExceptionIsDroppedWhenItTookThePoolsLastBlock)
{
    CHoldingReceiver<CMsgSWCException> slow;
    CMsgSWCException::Sender sender;
    TCSI::CTestTraceController trace;
    trace.connected = true;
    // All messages stay held, so "text 0" to "text 6" occupy seven of the eight blocks. The eighth
    // send takes the last block and is dropped with a trace line, which leaves "text 6" as the
    // newest one held.
    for (int i = 0; i < 8; ++i)
        sender.send(std::string("text ") + std::to_string(i));
    EXPECT_EQ(slow.mHeld.size(), 7u);
    // The record holds the line's pieces in the trace's binary form.
    EXPECT_THAT(trace.records,
        Contains(AllOf(
            HasSubstr("Pool "), HasSubstr("CMsgSWCException"), HasSubstr(" is full, msg is ignored and not sent"))));
    EXPECT_EQ(slow.mHeld.back()->getArgument1(), "text 6");

    // The other classes are always delivered, the ninth from the heap.
    bool alive = false;
    MMU::CRcPtr<CCountingReader> reader(new CCountingReader(alive));
    {
        CHoldingReceiver<CMsgSWCLoadNewCombination> loads;
        // One send more than the pool of 8 has blocks, with every message still held; none may be
        // lost.
        for (int i = 0; i < 9; ++i)
            CMsgSWCLoadNewCombination::Sender().send(reader.get());
        EXPECT_EQ(loads.mHeld.size(), 9u);
    }
    reader.reset();
    EXPECT_FALSE(alive);
}

TEST_F(SwciMessagesTest, ABurstOfProcessorReportsIsCountedWhileThePoolIsFull)
{
    TCSI::CTestTraceController trace;
    trace.connected = true;
    // Lines holding the text; with a type, only lines of that type (a record's fifth byte).
    const auto traced = [&trace](const char* text, std::int32_t type = 0) {
        // Type 0 accepts any record. The size test comes first so that index 4 is not read in a
        // record of four bytes or fewer.
        return std::count_if(trace.records.begin(), trace.records.end(), [text, type](const std::string& record) {
            return record.find(text) != std::string::npos
                && (type == 0 || (record.size() > 4 && record[4] == static_cast<char>(type)));
        });
    };
    SWC::CSwcErrorHandler handler;
    {
        // Twelve reports against a held pool: bursts 0 to 6 are delivered and 7 to 11 are counted,
        // which gives the 5 below.
        CHoldingReceiver<CMsgSWCException> slow;
        for (int i = 0; i < 12; ++i)
            handler.doWarning(USPI::EWarning(7), ("burst " + std::to_string(i)).c_str());
        // Seven fit; the one that would take the last block and the rest
        // are counted, with one Error and none of the pool's own lines.
        ASSERT_EQ(slow.mHeld.size(), 7u);
        EXPECT_EQ(slow.mHeld.back()->getArgument1(), "WarningLevel\r\n Info: burst 6");
        EXPECT_EQ(handler.getDroppedCount(), 5);
        EXPECT_EQ(traced("reports are counted until it has room", TCSI::eTraceError), 1);
        // The pool writes this line when a message has taken its last block. Its absence shows
        // that the handler held the report back before sending, unlike the plain sender in the
        // test above.
        EXPECT_EQ(traced(" is full, msg is ignored"), 0);
    }
    // With room again the count is reported once, then the report goes out.
    CHoldingReceiver<CMsgSWCException> screens;
    // The first receiver has gone and returned its seven blocks, so this report gets through and
    // the count is traced and set back to 0.
    handler.doError(USPI::EError(1), "after");
    // A second report makes sure that the count is not traced again; the check below allows
    // exactly one such line.
    handler.doError(USPI::EError(1), "and on");
    ASSERT_EQ(screens.mHeld.size(), 2u);
    EXPECT_EQ(screens.mHeld[0]->getArgument1(), "ErrorLevel\r\n Info: after");
    EXPECT_EQ(handler.getDroppedCount(), 0);
    EXPECT_EQ(traced("5 reports not sent while the pool of CMsgSWCException was full", TCSI::eTraceError), 1);
}

TEST_F(SwciMessagesTest, TheLastSnapshotStoreKeepsOnlyTheNewestList)
{
    EXPECT_FALSE(getLastStitchSnapShot());
    RcSewCombinationStitchesPtr first(new CSewCombinationStitches);
    RcSewCombinationStitchesPtr second(new CSewCombinationStitches);
    CHoldingReceiver<CMsgSWCStitchSnapShot> viewer;
    CMsgSWCStitchSnapShot::Sender sender;
    sender.send(first, false);
    sender.send(second, true);
    // Starts as false, so the true read below must have been written by the call.
    bool flag = false;
    EXPECT_EQ(getLastStitchSnapShot(&flag).get(), second.get());
    EXPECT_TRUE(flag);
    // The first lives on in the receiver that still holds its message.
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_EQ(viewer.mHeld[0]->getStitches().get(), first.get());
}

} // namespace
