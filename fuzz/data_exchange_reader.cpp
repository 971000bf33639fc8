// A PC frame on port 4, as the data exchange reads it: the frame header
// found in the message, the command made by name from the table, each
// command of the table built over the frame, then the typed reads of the
// input stream in the order the frame's own bytes ask for.

#include "frame/bti/cbytearray.h"
#include "fuzz/cfuzzenvironment.h"
#include "links/adx/cadxinputstream.h"
#include "links/adx/cadxparamhandler.h"
#include "links/adx/ccmdchangeparameter.h"
#include "links/adx/ccmdgetmachinemode.h"
#include "links/adx/ccommandfactory.h"
#include "links/adx/objectcommands.h"
#include "links/adx/storagequerycommands.h"
#include "links/adx/storecommands.h"
#include "parameters/pari/creadparamset.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cxml2objstreamer.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

namespace {

// Reports a broken rule of the stream and aborts, so that the fuzzer keeps the input as a crash.
// Position is where the stream stood, size the length of the whole message.
[[noreturn]] void broken(const char* what, std::uint32_t position, std::size_t size)
{
    std::fprintf(stderr, "fuzz: data exchange %s (position %u of %zu)\n", what, position, size);
    std::abort();
}

// A reader that owns the bytes it reads, so a message can outlive the queue it came from.
class CMessageReader : public SERI::CBinaryBufferReader {
public:
    explicit CMessageReader(std::string bytes)
        : mBytes(std::move(bytes))
    {
        // The base class is constructed before mBytes, so the buffer can be set only here, when
        // the string has its final place.
        setBuffer(mBytes.data(), static_cast<std::int32_t>(mBytes.size()));
    }

private:
    // The base class reads straight from this storage; changing the string would leave it with a
    // stale pointer.
    std::string mBytes;
};

// Port 4 with the messages the input queues; nothing it sends goes anywhere.
class CPort : public SPDI::IProtokollPort {
public:
    SPDI::CTypedReaderPtr getNextReceived() override
    {
        // An empty pointer tells the stream that nothing has arrived.
        if (messages.empty())
            return SPDI::CTypedReaderPtr();
        // The text is moved out before its queue entry is dropped; the returned pointer then owns
        // the reader.
        auto* reader = new CMessageReader(std::move(messages.front()));
        messages.pop_front();
        return SPDI::CTypedReaderPtr(reader);
    }
    SPDI::CTypedWriterPtr createWriter() override { return SPDI::CTypedWriterPtr(); }
    std::uint8_t getPortId() const override { return 4; }
    SPDI::IProtokollCB* getCallback() const override { return nullptr; }
    std::deque<std::string> messages;
};

// Stands in for the serial protocol and hands out a CPort, whose queue the target fills directly.
class CProtocol : public SPDI::ISerialProtokollMGR {
public:
    std::string getName() const override { return "SPD"; }
    int getDefaultPriority() const override { return 12; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    void closePort(SPDI::IProtokollPort&) override {}
    std::unique_ptr<SPDI::IProtokollPort> openPort(std::uint8_t, SPDI::IProtokollCB*) override
    {
        auto made = std::make_unique<CPort>();
        // The caller owns the port; this plain pointer only gives begin() access to the queue.
        // Opening another port would replace it.
        port = made.get();
        return made;
    }
    // Null until openPort() has run, which must happen before begin() is called.
    CPort* port = nullptr;
};

struct CSetup {
    CProtocol* protocol = nullptr;
    ADX::CADXParamHandler* handler = nullptr;
    ADX::CADXInputStreamPtr stream;
};

// Made once and kept for the process: the protocol must outlive the port.
CSetup& setup()
{
    static CSetup* made = [] {
        // First of all, because it starts the framework and the messaging that the objects below
        // need.
        OMThread& thread = FUZZ::useScriptThread();
        auto* s = new CSetup();
        s->protocol = new CProtocol();
        // Set before the handler and the stream are made, so that they find this protocol and not
        // a real one.
        SPDI::ISerialProtokollMGR::setInstance(s->protocol);
        // A message receiver is made on a thread of the framework.
        FUZZ::runOn(thread, [s] { s->handler = new ADX::CADXParamHandler(); });
        s->stream = ADX::CADXInputStreamPtr(new ADX::CADXInputStream(nullptr));
        return s;
    }();
    return *made;
}

// The message as the current frame; false when it holds none.
bool begin(CSetup& s, const std::string& message)
{
    // Taking a frame uses up the queued message, so every pass over the same input queues a fresh
    // copy.
    s.protocol->port->messages.push_back(message);
    return s.stream->beginFrame();
}

void checkInside(ADX::CADXInputStream& stream, std::size_t size)
{
    // Equal is allowed: in a frame of 20 bytes, position 20 means all is read and 21 is an error.
    if (stream.getPosition() > stream.getFrameLength())
        broken("went past the frame", stream.getPosition(), size);
}

} // namespace

// Passes the same message through four stages: the factory, the property text of a stored object,
// each command class, and typed reads. The second works on the raw message and so runs even when
// no frame is found; the others each need a new begin().
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CSetup& s = setup();
    ADX::CADXInputStream& stream = *s.stream;
    const std::string message = FUZZ::text(data, size);

    if (begin(s, message)) {
        ADX::CCommandFactory factory(s.handler);
        // Only built, not executed; parsing happens in construction, and that is what is tested
        // here.
        ADX::CCmdBasePtr command = factory.createCommand(s.stream, stream.getFrameLength());
        checkInside(stream, size);
    }

    // A stored object's text: the data item of an entry "one" taken apart and
    // its property text read as the entries' properties are.
    {
        std::string properties;
        if (ADX::CCmdStoreObject::findPropertyText(message, "one", properties)) {
            // The properties are a part of the message, so they can never be longer than it.
            if (properties.size() > message.size())
                broken("took more property text than the message holds", 0, size);
            PARI::CReadParamSet read;
            SERI::CStringBufferReader reader(properties.data(), static_cast<std::int32_t>(properties.size()));
            SERI::CXML2ObjStreamer streamer(&reader);
            // The result is thrown away; the reading itself must get through any text without an
            // assertion.
            streamer.readInPlace(read);
        }
    }

    // Every command of the table over the frame's first block length.
    for (int kind = 0; kind < 16; ++kind) {
        // Each constructor moves the stream on, so every kind gets its own frame. If the message
        // holds none, the other kinds would fail alike.
        if (!begin(s, message))
            break;
        std::uint32_t blockLength = 0;
        // The length comes unchecked from the input and may be far greater than the frame; each
        // constructor has to cope with that.
        stream.readRawU32(blockLength);
        ADX::CCmdBasePtr command;
        if (kind == 0) {
            auto change = std::make_shared<ADX::CCmdChangeParameter>(s.stream, blockLength, s.handler);
            // Catches a value that was sized by the claimed block length and not by the bytes
            // really there.
            if (change->getValue().size() > size)
                broken("kept more than the message holds", stream.getPosition(), size);
            command = change;
        } else if (kind == 1) {
            command = std::make_shared<ADX::CCmdHostAcknowledge>(s.stream, blockLength);
        } else if (kind == 2) {
            command = std::make_shared<ADX::CCmdGetMachineMode>(s.stream, blockLength);
        } else if (kind == 3) {
            command = std::make_shared<ADX::CCmdStoreObject>(s.stream, blockLength, nullptr);
        } else if (kind == 4) {
            command = std::make_shared<ADX::CCmdStoreFile>(s.stream, blockLength, nullptr);
        } else if (kind == 5) {
            command = std::make_shared<ADX::CCmdStoreFolder>(s.stream, blockLength, nullptr);
        } else if (kind == 6) {
            command = std::make_shared<ADX::CCmdDeleteFile>(s.stream, blockLength, nullptr);
        } else if (kind == 7) {
            command = std::make_shared<ADX::CCmdDeleteFolder>(s.stream, blockLength, nullptr);
        } else if (kind == 8) {
            command = std::make_shared<ADX::CCmdParameterRequest>(s.stream, blockLength, s.handler);
        } else if (kind == 9) {
            command = std::make_shared<ADX::CCmdGetDeviceList>(s.stream, blockLength);
        } else if (kind == 10) {
            command = std::make_shared<ADX::CCmdGetDirectory>(s.stream, blockLength);
        } else if (kind == 11) {
            command = std::make_shared<ADX::CCmdLoadObject>(s.stream, blockLength, nullptr);
        } else if (kind == 12) {
            command = std::make_shared<ADX::CCmdLoadFile>(s.stream, blockLength, nullptr);
        } else if (kind == 13) {
            command = std::make_shared<ADX::CCmdRenameFile>(s.stream, blockLength, nullptr);
        } else if (kind == 14) {
            command = std::make_shared<ADX::CCmdLoadIcon>(s.stream, blockLength, nullptr);
        } else {
            // Takes kind 15, the last one. A further command needs its own branch as well as a
            // higher loop bound, or it would end up here.
            command = std::make_shared<ADX::CCmdFileExist>(s.stream, blockLength, nullptr);
        }
        checkInside(stream, size);
    }

    // The typed reads start again at the head of a fresh frame.
    if (!begin(s, message))
        return 0;
    // Text and bytes live across the steps, so the size check at the end of each step covers the
    // latest string and array read.
    std::string text;
    BTI::CByteArray bytes;
    // Must hold more than 255 bytes, the greatest length that a one-byte code can ask for in
    // readBlock.
    char block[300];
    // The step limit is needed because a seek can go backwards; an input could otherwise circle
    // through the same bytes for ever.
    for (int step = 0; step < 256 && stream.hasMore(); ++step) {
        std::uint8_t code = 0;
        stream.readUChar(code);
        std::int32_t l = 0;
        std::uint32_t ul = 0;
        std::int16_t sh = 0;
        std::uint16_t us = 0;
        std::int8_t small = 0;
        float f = 0;
        double d = 0;
        // The byte picks the operation and also serves as its argument: 21 % 12 = 9 reads a block
        // of 21 bytes, and 23 % 12 = 11 falls to the default and skips 23.
        switch (code % 12) {
        case 0:
            stream.readLong(l);
            break;
        case 1:
            stream.readULong(ul);
            break;
        case 2:
            stream.readShort(sh);
            break;
        case 3:
            stream.readUShort(us);
            break;
        case 4:
            stream.readSmall(small);
            break;
        case 5:
            stream.readFloat(f);
            break;
        case 6:
            stream.readDouble(d);
            break;
        case 7:
            stream.readString(text);
            break;
        case 8:
            stream.readByteArray(bytes);
            break;
        case 9:
            stream.readBlock(block, code);
            break;
        case 10:
            // Goes back by at most 63. Code 94 gives 94 % 12 = 10 and 94 % 64 = 30. At position 5,
            // code 10 aims before the start, and the check after the switch shows whether the
            // stream stayed inside.
            stream.seek(stream.getPosition() - code % 64);
            break;
        default:
            // Can aim up to 255 bytes ahead and so beyond the end of the frame, the opposite edge
            // to the case above.
            stream.seek(stream.getPosition() + code);
        }
        checkInside(stream, size);
        // Strings and arrays carry their own lengths in the frame; a result larger than the whole
        // message would mean that such a length was believed.
        if (text.size() > size || bytes.getLength() > size)
            broken("answered more bytes than the message holds", stream.getPosition(), size);
    }
    return 0;
}
