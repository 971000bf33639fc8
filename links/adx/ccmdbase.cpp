#include "links/adx/ccmdbase.h"

#include "links/adx/adxrecord.h"

#include <algorithm>

namespace ADX {

CCmdBase::~CCmdBase() = default;

std::string CCmdBase::getReplyHeader()
{
    static const std::string kError = "error";
    return kError;
}

void CCmdBase::writeReplyData(const SPDI::CTypedWriterPtr&) {}

void CCmdBase::notifyDone(std::uint32_t code)
{
    if (mDone)
        return;
    mDone = true;
    if (code != 0)
        mMessageCode = code;
    if (mDoneCallback != nullptr)
        mDoneCallback->onCommandDone(code == 0, mGeneration);
}

void CCmdBase::onStorageResult(std::int32_t result)
{
    // A second answer changes nothing of the reported result.
    if (mDone)
        return;
    if (result == 1) {
        buildStatus(true);
        notifyDone(mMessageCode);
        return;
    }
    switch (result) {
    case 0:
        mMessageCode = 3;
        break;
    case 2:
        mMessageCode = 7;
        break;
    case 3:
        mMessageCode = 9;
        break;
    default:
        mMessageCode = 4;
        break;
    }
    buildStatus(false);
    notifyDone(mMessageCode);
}

void CCmdBase::abandon()
{
    if (mInputStream.isEmpty())
        return;
    mInputStream->seek(mFrameLength);
    mInputStream = CADXInputStreamPtr();
}

std::string CCmdBase::makeStatus(bool result, std::uint32_t code)
{
    std::string out;
    const std::size_t record = openRecord(out, "Status");
    appendElement(out, "Result", result ? "true" : "false");
    appendElementU32(out, "Message", code);
    closeRecord(out, record);
    return out;
}

void CCmdBase::readValue(CADXInputStream& stream, std::uint32_t length, std::string& out)
{
    out.clear();
    char piece[256];
    while (length > 0) {
        const std::uint32_t wanted = std::min<std::uint32_t>(length, sizeof(piece));
        const std::uint32_t got = stream.readBlock(piece, wanted);
        out.append(piece, got);
        length -= got;
        if (got < wanted)
            break;
    }
}

void CCmdBase::skip(CADXInputStream& stream, std::uint32_t length)
{
    const std::uint64_t target
        = std::min<std::uint64_t>(std::uint64_t { stream.getPosition() } + length, stream.getFrameLength());
    stream.seek(static_cast<std::uint32_t>(target));
}

bool CCmdBase::readParameter(CADXInputStream&, const std::string&, std::uint32_t) { return false; }

void CCmdBase::readParameters(CADXInputStream& stream, std::uint32_t blockLength)
{
    // Signed and wide: an element longer than what is left ends the block.
    std::int64_t left = blockLength;
    std::string key;
    while (left > 0 && stream.hasMore() && !mStopReading) {
        std::uint32_t keyLength = 0;
        if (!stream.readRawU32(keyLength))
            break;
        readValue(stream, keyLength, key);
        std::uint32_t valueLength = 0;
        if (key.size() != keyLength || !stream.readRawU32(valueLength))
            break;
        left -= std::int64_t { keyLength } + valueLength + 8;
        if (!readParameter(stream, key, valueLength))
            skip(stream, valueLength);
    }
}

CCmdHostAcknowledge::CCmdHostAcknowledge(const CADXInputStreamPtr& stream, std::uint32_t blockLength)
{
    readParameters(*stream, blockLength);
}

bool CCmdHostAcknowledge::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key != "Result")
        return false;
    std::string value;
    readValue(stream, valueLength, value);
    if (value == "true")
        mResult = true;
    else if (value == "false")
        mResult = false;
    return true;
}

} // namespace ADX
