#include "persistence/pla/czipfilereader.h"

#include "frame/ossi/ossiassert.h"
#include "persistence/pla/platrace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace PLA {

CZIPFileReader::CZIPFileReader(std::unique_ptr<FSAI::IReader> archive, const CMember& member)
    : m_member(member), m_archive(std::move(archive))
{
    restart();
}

CZIPFileReader::~CZIPFileReader()
{
    if (m_streamOpen)
        inflateEnd(&m_stream);
}

void CZIPFileReader::fail()
{
    if (m_state != eFailed)
        traceText(TCSI::eTraceError, "CZIPFileReader: member data are damaged");
    m_state = eFailed;
    if (m_lastResult == Z_OK || m_lastResult == Z_STREAM_END)
        m_lastResult = Z_DATA_ERROR;
}

void CZIPFileReader::restart()
{
    if (m_streamOpen)
        inflateEnd(&m_stream);
    m_stream = z_stream{};
    m_streamOpen = inflateInit2(&m_stream, -15) == Z_OK;
    ZEL_ASSERT(m_streamOpen);
    m_produced = 0;
    m_taken = 0;
    m_crc = crc32(0L, Z_NULL, 0);
    m_lastResult = m_streamOpen ? Z_OK : Z_MEM_ERROR;
    m_state = m_streamOpen && m_archive != nullptr ? eRunning : eFailed;
}

bool CZIPFileReader::isGood() const
{
    if (m_lastResult != Z_OK && m_lastResult != Z_STREAM_END)
        return false;
    return m_state != eFailed && m_position < m_member.size;
}

bool CZIPFileReader::fillInput()
{
    const std::uint32_t wanted = std::min(kInputSize, m_member.compressedSize - m_taken);
    if (wanted == 0 || m_archive == nullptr)
        return false;
    m_archive->seek(static_cast<std::int32_t>(m_member.dataOffset + m_taken), SEEK_SET);
    const std::int32_t got = m_archive->read(m_input, static_cast<std::int32_t>(wanted));
    if (got <= 0)
        return false;
    m_taken += static_cast<std::uint32_t>(got);
    m_stream.next_in = m_input;
    m_stream.avail_in = static_cast<uInt>(got);
    return true;
}

std::uint32_t CZIPFileReader::produce(unsigned char* out, std::uint32_t count)
{
    std::uint32_t done = 0;
    if (m_member.method == 0) {
        // Stored: copied straight from the archive.
        while (done < count) {
            if (m_stream.avail_in == 0 && !fillInput())
                break;
            const std::uint32_t n = std::min(count - done, static_cast<std::uint32_t>(m_stream.avail_in));
            std::memcpy(out + done, m_stream.next_in, n);
            m_stream.next_in += n;
            m_stream.avail_in -= n;
            done += n;
        }
        return done;
    }
    while (done < count && m_state == eRunning) {
        if (m_stream.avail_in == 0 && !fillInput()) {
            // The data ran out before the member did.
            fail();
            break;
        }
        m_stream.next_out = out + done;
        m_stream.avail_out = count - done;
        m_lastResult = inflate(&m_stream, Z_SYNC_FLUSH);
        done = count - m_stream.avail_out;
        if (m_lastResult == Z_STREAM_END) {
            m_state = eEnded;
        } else if (m_lastResult != Z_OK && !(m_lastResult == Z_BUF_ERROR && m_stream.avail_in == 0)) {
            fail();
        }
    }
    return done;
}

bool CZIPFileReader::unpackAll()
{
    m_cached = true;
    restart();
    if (m_state == eFailed)
        return false;
    m_cache.resize(m_member.size);
    const std::uint32_t got = produce(m_cache.data(), m_member.size);
    if (got != m_member.size || crc32(0L, m_cache.data(), static_cast<uInt>(got)) != m_member.crc) {
        m_cache.clear();
        fail();
        return false;
    }
    return true;
}

std::int32_t CZIPFileReader::read(void* buffer, std::int32_t count)
{
    ZEL_ASSERT(buffer != nullptr);
    if (buffer == nullptr || count <= 0 || !isGood())
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    const std::uint32_t wanted = std::min(static_cast<std::uint32_t>(count), m_member.size - m_position);
    if (!m_randomAccess && m_position != m_produced)
        m_randomAccess = true;
    if (m_randomAccess) {
        if (!m_cached && !unpackAll())
            return 0;
        std::memcpy(out, m_cache.data() + m_position, wanted);
        m_position += wanted;
        return static_cast<std::int32_t>(wanted);
    }
    const std::uint32_t got = produce(out, wanted);
    const uLong crc = crc32(m_crc, out, static_cast<uInt>(got));
    if (m_produced + got == m_member.size && crc != m_member.crc) {
        // The member is not what its directory says: nothing of it counts.
        fail();
        return 0;
    }
    m_crc = crc;
    m_produced += got;
    m_position = m_produced;
    return static_cast<std::int32_t>(got);
}

bool CZIPFileReader::seek(std::int32_t offset, int origin)
{
    std::int64_t target = 0;
    if (origin == SEEK_SET)
        target = offset;
    else if (origin == SEEK_CUR)
        target = static_cast<std::int64_t>(m_position) + offset;
    else if (origin == SEEK_END)
        target = m_member.size;
    else
        return false;
    if (target < 0 || target > static_cast<std::int64_t>(m_member.size))
        return false;
    m_position = static_cast<std::uint32_t>(target);
    return true;
}

} // namespace PLA
