/*
 * Keeps the binary trace log on disk: records gather in mPending, go to the log file in batches,
 * and the file becomes the single backup once it grows too large. Writers hand records over
 * through postRecord, which turns them into events for a small state chart whose actions append
 * them and add a tick on timeout. File work follows one order: writeOut, then checkRotation, which
 * measures, closes and reopens the file. Snapshots and dumps close it while they read backup and
 * log. The decoding half mirrors the layout that buildRecord writes.
 */
#include "trace/tcs/clogcontroller.h"

#include "frame/bti/itypedwriter.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OMChart.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/tcs/tcsevents.h"
#include "trace/tcs/tcstrace.h"
#include "trace/tcsi/ctracewriter.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace TCS {

using Log = CLogController;

namespace {
    constexpr const char* kSource = "clogcontroller";

    // The controller records may be posted to: writers of other threads can
    // outlive it at shutdown.
    std::mutex gLiveMutex;
    // Guarded by gLiveMutex. Holds the controller constructed last, until that one is destroyed.
    CLogController* gLive = nullptr;
} // namespace

// ROOT { Working { Idle (initial), Logging (5 min: tick record) } }
struct CLogController::Chart : OMChart<CLogController, Chart> {
    using OMChart::OMChart;

    class CLogController_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CLogController_Working : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override
        {
            o().openFile();
            // Needs the file opened just before, because the size is taken from its write
            // position. A log left too large by the previous run is moved away here.
            o().checkRotation();
            // Every start of the program begins with a sync record, so that a record
            // cut off by the end of the previous run can be closed when decoding.
            o().mPending += o().buildRecord(
                TCSI::eTraceInfo, TCSI::eKindProcessing, OSSI::getCurrentThreadId(), Log::kSyncMarker);
        }
    };

    class CLogController_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evTCSLogData::kId)
                return OMTakeResult::NotConsumed;
            auto& data = static_cast<evTCSLogData&>(ev);
            // The first record leaves Idle, and with it the tick timeout of Logging comes into
            // play. The action captures the event by reference, so it must run before handleEvent
            // returns.
            return go(chart().logging, [this, &data] {
                if (!data.buffer.isEmpty())
                    o().append(*data.buffer);
            });
        }
    };

    class CLogController_Logging : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return Log::kTickMs; }
        OMTakeResult onTimeout() override
        {
            // A transition to the same state, with the tick as its action.
            return go(*this, [this] { o().appendTick(); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evTCSLogData::kId)
                return OMTakeResult::NotConsumed;
            auto& data = static_cast<evTCSLogData&>(ev);
            if (!data.buffer.isEmpty())
                o().append(*data.buffer);
            // Taken without a transition, so records do not leave the state.
            return OMTakeResult::Consumed;
        }
    };

    // Members are constructed in declaration order, and each state is given its parent, so parents
    // have to stand before their children.
    CLogController_ROOT root { *this };
    CLogController_Working working { *this, root, OMInitial };
    CLogController_Idle idle { *this, working, OMInitial };
    CLogController_Logging logging { *this, working };
};

CLogController::CLogController(OMThread* thread, TCSI::ITraceController* owner)
    : OMReactive(thread)
    , mFactory(FSAI::IAbstractFactory::getInstance())
    , mOwner(owner)
{
    ZEL_ASSERT_AT(kSource, 69, thread != nullptr);
    ZEL_ASSERT_AT(kSource, 70, owner != nullptr);
    ZEL_ASSERT_AT(kSource, 75, mFactory != nullptr);
    // The chart is made before gLive is set, so no record can be posted to a controller that has
    // no chart yet.
    mChart.make(*this);
    std::lock_guard<std::mutex> lock(gLiveMutex);
    gLive = this;
}

CLogController::~CLogController()
{
    {
        // Taken back before anything else is torn down: from here on postRecord turns callers
        // away. The lock ends with this block and is not held during the file work.
        std::lock_guard<std::mutex> lock(gLiveMutex);
        if (gLive == this)
            gLive = nullptr;
    }
    // Saves what is still below the batch size; the file must still be open for it.
    writeOut();
    closeFile();
}

void CLogController::postRecord(CLogController* controller, const MMU::CGenericRCPtr<std::string>& buffer)
{
    std::lock_guard<std::mutex> lock(gLiveMutex);
    // The pointer may belong to a controller already destroyed, so it is only compared and not
    // dereferenced until it matches. Holding the lock across gen keeps the destructor from getting
    // past its first block meanwhile.
    if (controller == nullptr || controller != gLive)
        return;
    // A refused event is disposed of by the framework, with its reference.
    controller->gen(new evTCSLogData(buffer));
}

std::string CLogController::buildRecord(std::int32_t type, std::int32_t kind, std::uint32_t threadId,
    const std::string& text, const char* file, std::int32_t line)
{
    std::string bytes;
    {
        // The inner scope ends the writer before the string it fills is returned.
        SERI::CBinaryBufferWriter w(bytes);
        // The order and widths here are what decode expects: a header of 4 + 1 + 1 + 4 = 10 bytes,
        // then tagged items up to the end tag. Change both together.
        w.writeULong(getTraceArea().getHash());
        w.writeUChar(static_cast<std::uint8_t>(type));
        w.writeUChar(static_cast<std::uint8_t>(kind));
        w.writeULong(threadId);
        std::int32_t seconds = 0;
        std::int32_t milliseconds = 0;
        // Without an owner the stamp stays at "0.000 ".
        if (mOwner != nullptr)
            mOwner->getTime(seconds, milliseconds);
        char stamp[32];
        // Milliseconds are padded to three digits: 12 seconds and 5 milliseconds give "12.005 ".
        std::snprintf(stamp, sizeof stamp, "%d.%03d ", static_cast<int>(seconds), static_cast<int>(milliseconds));
        w.writeChar(TCSI::CTraceWriter::eTagString);
        w.writeText(stamp);
        w.writeChar(TCSI::CTraceWriter::eTagString);
        w.writeString(text);
        if (file != nullptr) {
            w.writeChar(TCSI::CTraceWriter::eTagString);
            w.writeText(file);
            w.writeChar(TCSI::CTraceWriter::eTagString);
            w.writeText(":");
            w.writeChar(TCSI::CTraceWriter::eTagLong);
            w.writeLong(line);
            w.writeChar(TCSI::CTraceWriter::eTagString);
            w.writeText(")");
        }
        w.writeChar(TCSI::CTraceWriter::eTagEnd);
    }
    return bytes;
}

void CLogController::append(const std::string& record)
{
    mPending += record;
    // Size is checked only after a batch is written, so the log can pass kMaxLogSize by about one
    // batch before it is rotated.
    if (mPending.size() >= kWriteOutSize) {
        writeOut();
        checkRotation();
    }
}

void CLogController::appendTick()
{
    // Built when it is written, so that each tick carries its own time.
    append(buildRecord(TCSI::eTraceInfo, TCSI::eKindProcessing, OSSI::getCurrentThreadId(), kTickText));
}

void CLogController::writeOut()
{
    if (mPending.empty())
        return;
    if (mFile && mFile->isGood())
        mFile->write(mPending.data(), static_cast<std::int32_t>(mPending.size()));
    // Without a usable file the records are lost rather than piling up.
    mPending.clear();
}

void CLogController::openFile()
{
    // Releases the old writer before a new one is created for the same file.
    mFile.reset();
    if (mFactory == nullptr)
        return;
    // The last argument is false to keep the existing content; rotate passes true to begin anew.
    mFile = mFactory->createWriter(nullptr, kLogFileName, false);
    const bool opened = mFile != nullptr;
    const bool good = opened && mFile->isGood();
    if (!good) {
        // Reported once: the report itself ends in this controller, which
        // would open the file again.
        if (!mOpenFailureReported) {
            // Must be set before the asserts, since they can lead through recordAssertion and
            // checkRotation straight back into this method.
            mOpenFailureReported = true;
            // With no writer at all both asserts fail; with a writer in a bad state only the
            // second does.
            ZEL_ASSERT_AT(kSource, 249, opened);
            ZEL_ASSERT_AT(kSource, 250, good);
        }
        mFile.reset();
        return;
    }
    // A success arms the report again, so a later failure is reported once more.
    mOpenFailureReported = false;
    // New records go behind the old ones, and tell() then gives checkRotation the size of the
    // whole log.
    mFile->seek(0, SEEK_END);
}

void CLogController::closeFile() { mFile.reset(); }

void CLogController::checkRotation()
{
    // Stays -1 without a usable file, which keeps an unknown size from causing a rotation. Bytes
    // still in mPending are not counted, so callers write out first.
    std::int32_t size = -1;
    if (mFile && mFile->isGood())
        size = mFile->tell();
    closeFile();
    // A log of exactly kMaxLogSize stays; one byte more moves it. The file is already closed, as
    // rotate needs.
    if (size > kMaxLogSize)
        rotate();
    // Runs whether or not the log was rotated, so a file that could not be opened earlier gets
    // another try at each check.
    openFile();
}

void CLogController::rotate()
{
    if (mFactory == nullptr)
        return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Clears the name for the move. The result is ignored, because a missing backup is the
        // normal case on the first rotation.
        mFactory->deleteFile(kBackupFileName);
        if (mFactory->moveFile(kLogFileName, kBackupFileName))
            return;
    }
    // The old generation could not be moved away: start the log anew rather
    // than let it grow without bound.
    mFactory->createWriter(nullptr, kLogFileName, true).reset();
    traceText(TCSI::eTraceError, "logData.log could not be renamed to logData.bak; started anew");
}

void CLogController::recordAssertion(std::uint32_t threadId, const char* file, std::int32_t line)
{
    mPending += buildRecord(
        TCSI::eTraceFatalError, TCSI::eKindDefault, threadId, "Assertion failed! (", file != nullptr ? file : "", line);
    // Written at once instead of waiting for kWriteOutSize, so the assertion is on disk even if
    // the program ends right after.
    writeOut();
    checkRotation();
}

void CLogController::drainLog()
{
    writeOut();
    checkRotation();
}

std::string CLogController::readFile(const char* name)
{
    // Stays empty when the factory or the file is missing; decode then adds no entries.
    std::string bytes;
    if (mFactory == nullptr)
        return bytes;
    std::unique_ptr<FSAI::IReader> reader = mFactory->createReader(nullptr, name);
    if (!reader || !reader->isGood())
        return bytes;
    char block[4096];
    for (;;) {
        const std::int32_t n = reader->read(block, static_cast<std::int32_t>(sizeof block));
        if (n > 0)
            bytes.append(block, static_cast<std::size_t>(n));
        // A short block marks the end: a file of 5000 bytes gives 4096, then 904. One of exactly
        // 4096 needs a second read that returns 0.
        if (n < static_cast<std::int32_t>(sizeof block) || !reader->isGood())
            break;
    }
    return bytes;
}

void CLogController::snapshot(TCSI::TLogSnapshot& entries)
{
    writeOut();
    checkRotation();
    // The writer is closed while the files are read and opened again at the end, so nothing may be
    // written in between.
    closeFile();
    // The backup holds the older records, so decoding it first keeps the entries in time order.
    // They are appended to whatever the caller's list already holds.
    decode(readFile(kBackupFileName), entries);
    decode(readFile(kLogFileName), entries);
    openFile();
}

void CLogController::dumpLog(BTI::ITypedWriter& writer)
{
    writeOut();
    checkRotation();
    closeFile();
    for (const char* name : { kBackupFileName, kLogFileName }) {
        if (mFactory == nullptr)
            break;
        std::unique_ptr<FSAI::IReader> reader = mFactory->createReader(nullptr, name);
        // A missing backup must not stop the dump, as the current log still follows.
        if (!reader || !reader->isGood())
            continue;
        char block[kDumpBlockSize];
        for (;;) {
            const std::int32_t n = reader->read(block, static_cast<std::int32_t>(sizeof block));
            if (n > 0)
                writer.writeBlock(block, static_cast<std::uint32_t>(n));
            if (n < static_cast<std::int32_t>(sizeof block) || !reader->isGood())
                break;
        }
    }
    openFile();
}

namespace {

    // Reads little-endian values from the bytes of a log file; every read is
    // checked against what is left.
    class CRecordCursor {
    public:
        explicit CRecordCursor(const std::string& bytes)
            : mBytes(bytes)
        {
        }

        // Compares by subtraction, since mPos + count could wrap for a huge length from a damaged
        // file. The first test keeps the subtraction from wrapping when moveTo has gone past the
        // end.
        bool has(std::size_t count) const { return mPos <= mBytes.size() && mBytes.size() - mPos >= count; }
        std::size_t position() const { return mPos; }
        void moveTo(std::size_t position) { mPos = position; }
        bool atEnd() const { return mPos >= mBytes.size(); }

        template <class T> bool read(T& value)
        {
            if (!has(sizeof(T)))
                return false;
            // Copied bytewise because values lie at arbitrary, possibly unaligned positions. A
            // failed read leaves the position unchanged.
            std::memcpy(&value, mBytes.data() + mPos, sizeof(T));
            mPos += sizeof(T);
            return true;
        }

        bool skip(std::size_t count)
        {
            if (!has(count))
                return false;
            mPos += count;
            return true;
        }

        const char* data() const { return mBytes.data() + mPos; }

    private:
        // Not a copy: the string must outlive the cursor.
        const std::string& mBytes;
        std::size_t mPos = 0;
    };

    std::string format(const char* pattern, double value)
    {
        // Enough for "%.3f" up to FLT_MAX: sign, 39 digits, point and three decimals make 44
        // characters.
        char text[64];
        std::snprintf(text, sizeof text, pattern, value);
        return text;
    }

    std::string formatInt(std::int32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
        return text;
    }

    std::string threadNameOf(std::uint32_t threadId)
    {
        if (!THM::CThreadMGR::hasInstance())
            return "???";
        return THM::CThreadMGR::getInstance()->getThreadName(threadId);
    }

    // Reads one item after its tag; false when it cannot be read completely.
    // ended: the record is over (end tag, or realigned at a sync marker).
    bool decodeItem(CRecordCursor& cursor, std::uint8_t tag, std::string& text, bool& ended)
    {
        switch (tag) {
        case TCSI::CTraceWriter::eTagBool: {
            // A bool takes two bytes in the log.
            std::int16_t v = 0;
            if (!cursor.read(v))
                return false;
            text += v != 0 ? "true" : "false";
            return true;
        }
        case TCSI::CTraceWriter::eTagBytes: {
            // A byte array (0xFFFF, 0xAAAA, length, bytes), or a raw block
            // (length, bytes).
            std::uint16_t first = 0;
            std::uint16_t second = 0;
            const std::size_t start = cursor.position();
            // The two forms cannot be confused: the marker bytes read as a 32-bit length are
            // 0xAAAAFFFF, which is negative, and a raw block with a negative length is refused.
            if (cursor.read(first) && cursor.read(second) && first == 0xFFFF && second == 0xAAAA) {
                std::uint32_t length = 0;
                if (!cursor.read(length) || !cursor.skip(length))
                    return false;
            } else {
                // The probe has already consumed up to four bytes that belong to the raw length,
                // so it starts over.
                cursor.moveTo(start);
                std::int32_t length = 0;
                if (!cursor.read(length) || length < 0 || !cursor.skip(static_cast<std::size_t>(length)))
                    return false;
            }
            text += "[Smoked CByteArray...]";
            return true;
        }
        case TCSI::CTraceWriter::eTagChar:
        case TCSI::CTraceWriter::eTagUChar: {
            char c = 0;
            if (!cursor.read(c))
                return false;
            text += c;
            return true;
        }
        case TCSI::CTraceWriter::eTagString: {
            std::uint16_t length = 0;
            if (!cursor.read(length) || !cursor.has(length))
                return false;
            const std::size_t start = cursor.position();
            const std::string value(cursor.data(), length);
            // Strictly longer, so that a sync record's own text, which is just the marker, passes
            // as an ordinary string.
            const std::size_t marker
                = value.size() > Log::kSyncMarkerLength ? value.find(Log::kSyncMarker) : std::string::npos;
            if (marker != std::string::npos) {
                // A record cut off by the end of a run swallowed the next run's
                // sync record: close it there and go on behind that record's end.
                text += value.substr(0, marker + Log::kSyncMarkerLength);
                // The extra 1 steps over the sync record's end tag, which directly follows its
                // text as that record has no location. If the file stops right at the marker, this
                // lands one past the end, which has() and atEnd() allow for.
                cursor.moveTo(start + marker + Log::kSyncMarkerLength + 1);
                ended = true;
                return true;
            }
            text += value;
            cursor.skip(length);
            return true;
        }
        case TCSI::CTraceWriter::eTagDouble: {
            double v = 0;
            if (!cursor.read(v))
                return false;
            // Beyond the float range "%.3f" would need hundreds of characters.
            text += std::fabs(v) <= static_cast<double>(FLT_MAX) ? format("%.3f", v) : format("%.3e", v);
            return true;
        }
        case TCSI::CTraceWriter::eTagFloat: {
            float v = 0;
            if (!cursor.read(v))
                return false;
            // A NaN fails every comparison, so it takes the replacement text, as does an infinity;
            // 1.5 gives "1.500".
            text += std::fabs(v) <= 3.4028235e38f ? format("%.3f", static_cast<double>(v)) : " --NAN-- ";
            return true;
        }
        case TCSI::CTraceWriter::eTagLong:
        case TCSI::CTraceWriter::eTagULong: {
            std::int32_t v = 0;
            if (!cursor.read(v))
                return false;
            text += formatInt(v);
            return true;
        }
        case TCSI::CTraceWriter::eTagShort: {
            std::int16_t v = 0;
            if (!cursor.read(v))
                return false;
            text += formatInt(v);
            return true;
        }
        // Read unsigned, so 0xFFFF gives 65535 where the short case gives -1.
        case TCSI::CTraceWriter::eTagUShort: {
            std::uint16_t v = 0;
            if (!cursor.read(v))
                return false;
            text += formatInt(v);
            return true;
        }
        case TCSI::CTraceWriter::eTagEnd:
            ended = true;
            return true;
        default:
            // Unknown tags carry nothing; the next byte is a tag again.
            return true;
        }
    }

} // namespace

void CLogController::decode(const std::string& bytes, TCSI::TLogSnapshot& entries)
{
    CRecordCursor cursor(bytes);
    bool good = true;
    while (good && !cursor.atEnd()) {
        std::uint32_t hash = 0;
        std::uint8_t type = 0;
        std::uint8_t kind = 0;
        std::uint32_t threadId = 0;
        // An incomplete header ends decoding without adding an entry.
        if (!cursor.read(hash) || !cursor.read(type) || !cursor.read(kind) || !cursor.read(threadId))
            break;
        TCSI::CLogSnapshotEntry entry;
        bool ended = false;
        while (!ended) {
            std::uint8_t tag = 0;
            if (!cursor.read(tag) || !decodeItem(cursor, tag, entry.text, ended)) {
                // A cut item leaves no known start for a next record, so decoding stops, but the
                // entry is still added below with the text read so far.
                good = false;
                break;
            }
        }
        entry.areaName = TCSI::getTraceAreaName(hash);
        entry.type = type;
        entry.kind = kind;
        entry.threadName = threadNameOf(threadId);
        entries.push_back(std::move(entry));
    }
}

std::string CLogController::displayForm(const TCSI::CLogSnapshotEntry& entry)
{
    // Gives, for example, "TCS/Main>12.005 started"; the time is already part of the text.
    return entry.areaName + "/" + entry.threadName + ">" + entry.text;
}

} // namespace TCS
