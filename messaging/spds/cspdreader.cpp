/*
 * Gathers the frames of one datagram in a byte vector and decodes typed values from it through a
 * binary buffer reader that works on that vector's memory. Data enters through append, which hands
 * the decoder the whole payload again after each frame; the read methods then pass straight
 * through to the decoder. The vectors come from a process-wide store of spare buffers when a
 * reader is made and go back to it when the reader ends. The store has its own mutex, so readers
 * may come and go on different threads.
 */
#include "messaging/spds/cspdreader.h"

#include <mutex>
#include <utility>

namespace SPDS {

namespace {

    // Payload buffers of readers that are gone. A few are kept, none larger
    // than a datagram of a few frames: a rare large datagram gives its room
    // back to the heap.
    class CSpareBuffers {
    public:
        static constexpr std::size_t kKept = 16;
        static constexpr std::size_t kLargestKept = 64 * 1024;

        // With the room reserved here, push_back in give never has to allocate. That matters
        // because give runs inside a reader's destructor, where an escaping exception would end
        // the program.
        CSpareBuffers() { mBuffers.reserve(kKept); }

        std::vector<std::uint8_t> take()
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mBuffers.empty())
                return {};
            std::vector<std::uint8_t> buffer = std::move(mBuffers.back());
            mBuffers.pop_back();
            return buffer;
        }

        void give(std::vector<std::uint8_t>&& buffer)
        {
            // Capacity counts here, not size. A refused buffer is not moved from, so its memory is
            // freed with the member of the reader that is ending.
            if (buffer.capacity() == 0 || buffer.capacity() > kLargestKept)
                return;
            // clear keeps the capacity but sets the size to 0; otherwise the next reader would
            // append behind the old datagram's bytes.
            buffer.clear();
            std::lock_guard<std::mutex> lock(mMutex);
            if (mBuffers.size() < kKept)
                mBuffers.push_back(std::move(buffer));
        }

    private:
        std::mutex mMutex;
        std::vector<std::vector<std::uint8_t>> mBuffers;
    };

    // Made on first use and never destroyed: a user may drop its last reader
    // during the exit.
    CSpareBuffers& spareBuffers()
    {
        static CSpareBuffers* spares = new CSpareBuffers();
        return *spares;
    }

} // namespace

CSpdReader::CSpdReader()
    : mPayload(spareBuffers().take())
{
}

CSpdReader::~CSpdReader() { spareBuffers().give(std::move(mPayload)); }

void CSpdReader::append(const std::uint8_t* data, std::uint32_t count)
{
    // insert may move the bytes to a new block, which leaves the decoder's pointer stale until
    // setBuffer renews it. No read may come between the two.
    mPayload.insert(mPayload.end(), data, data + count);
    if (!mPayload.empty())
        mReader.setBuffer(mPayload.data(), static_cast<std::int32_t>(mPayload.size()));
}

std::uint32_t CSpdReader::getPosition() { return mReader.getPosition(); }

bool CSpdReader::isAtEnd() { return mReader.isAtEnd(); }

// A reader that was given no bytes is not good, whatever the decoder says, because setBuffer was
// never called for it.
bool CSpdReader::isGood() { return !mPayload.empty() && mReader.isGood(); }

// Returning *this instead of the decoder's own result keeps chained reads on this object; the
// other typed reads do the same.
BTI::ITypedReader& CSpdReader::readUChar(std::uint8_t& value)
{
    mReader.readUChar(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readByteArray(BTI::CByteArray& value)
{
    mReader.readByteArray(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readUShort(std::uint16_t& value)
{
    mReader.readUShort(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readULong(std::uint32_t& value)
{
    mReader.readULong(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readString(std::string& value)
{
    mReader.readString(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readShort(std::int16_t& value)
{
    mReader.readShort(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readLong(std::int32_t& value)
{
    mReader.readLong(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readFloat(float& value)
{
    mReader.readFloat(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readDouble(double& value)
{
    mReader.readDouble(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readChar(char& value)
{
    mReader.readChar(value);
    return *this;
}

BTI::ITypedReader& CSpdReader::readBool(bool& value)
{
    mReader.readBool(value);
    return *this;
}

std::uint32_t CSpdReader::readBlock(void* buffer, std::uint32_t count) { return mReader.readBlock(buffer, count); }

std::uint32_t CSpdReader::readBytes(void* buffer, std::uint32_t count) { return mReader.readBytes(buffer, count); }

void CSpdReader::setPosition(std::uint32_t position) { mReader.setPosition(position); }

} // namespace SPDS
