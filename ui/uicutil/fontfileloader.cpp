#include "ui/uicutil/fontfileloader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "peg/PegFont.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/uicutiltrace.h"

namespace UICUtil {

namespace {

    constexpr std::uint8_t kMagic0 = 0x34;
    constexpr std::uint8_t kMagic1 = 0x12;
    constexpr std::int32_t kHeaderBytes = 144;
    constexpr std::int32_t kRecordHead = 26;

    void traceError(const std::string& text)
    {
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(TCSI::eTraceError))
            area.traceText(TCSI::eTraceError, text);
    }

    std::uint32_t le(const std::uint8_t* p, int bytes)
    {
        std::uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    }

    // The reader with the count of bytes not yet read.
    class CSource {
    public:
        CSource(FSAI::IReader& reader, std::int32_t size)
            : mReader(reader)
            , mLeft(size)
        {
        }
        std::int32_t read(void* buffer, std::int32_t count)
        {
            if (count > mLeft)
                count = mLeft;
            if (count <= 0)
                return 0;
            const std::int32_t n = mReader.read(buffer, count);
            if (n > 0)
                mLeft -= n;
            return n > 0 ? n : 0;
        }
        std::int32_t left() const { return mLeft; }
        bool good() const { return mReader.isGood(); }

    private:
        FSAI::IReader& mReader;
        std::int32_t mLeft;
    };

    PegFont* readRecord(CSource& source, bool& end)
    {
        std::uint8_t head[kRecordHead];
        if (source.read(head, kRecordHead) < kRecordHead) {
            end = true;
            return nullptr;
        }
        auto font = std::make_unique<PegFont>();
        font->type = head[0];
        font->ascent = head[1];
        font->descent = head[2];
        font->height = head[3];
        font->bytesPerLine = static_cast<std::uint16_t>(le(head + 4, 2));
        font->first = static_cast<std::uint16_t>(le(head + 6, 2));
        font->last = static_cast<std::uint16_t>(le(head + 8, 2));
        const std::int32_t n = static_cast<std::int32_t>(le(head + 24, 2));
        // At most what the file still holds.
        const std::int32_t offsetsWanted = std::min<std::int32_t>(n, source.left() / 2);
        if (offsetsWanted > 0) {
            auto bytes = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(offsetsWanted) * 2);
            const std::int32_t got = source.read(bytes.get(), offsetsWanted * 2) / 2;
            auto* offsets = new std::uint16_t[static_cast<std::size_t>(std::max(got, 1))];
            for (std::int32_t i = 0; i < got; ++i)
                offsets[i] = static_cast<std::uint16_t>(le(bytes.get() + 2 * i, 2));
            font->offsets = offsets;
            font->offsetCount = static_cast<std::uint16_t>(got);
        }
        if (offsetsWanted < n) {
            end = true; // cut short: kept with what could be read
            return font.release();
        }
        std::uint8_t lengthBytes[4];
        if (source.read(lengthBytes, 4) < 4) {
            end = true;
            return font.release();
        }
        const std::uint32_t length = le(lengthBytes, 4);
        if (length == 0) {
            end = true;
            freeFontFile(font.release());
            return nullptr;
        }
        const std::uint32_t wanted = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(source.left()));
        if (wanted > 0) {
            auto* data = new std::uint8_t[wanted];
            const std::int32_t got = source.read(data, static_cast<std::int32_t>(wanted));
            font->data = data;
            font->dataLength = static_cast<std::uint32_t>(got);
        }
        if (wanted < length)
            end = true;
        return font.release();
    }

} // namespace

void freeFontFile(PegFont* chain)
{
    while (chain != nullptr) {
        PegFont* next = const_cast<PegFont*>(chain->next);
        delete[] chain->offsets;
        delete[] chain->data;
        delete chain;
        chain = next;
    }
}

PegFont* loadFontFile(const std::string& path)
{
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    if (factory == nullptr)
        return nullptr;
    PegFont* first = nullptr;
    PegFont* last = nullptr;
    std::unique_ptr<FSAI::IReader> reader = factory->createReader(nullptr, path);
    if (reader && reader->isGood()) {
        reader->seek(0, SEEK_END);
        const std::int32_t size = std::max<std::int32_t>(reader->tell(), 0);
        reader->seek(0, SEEK_SET);
        CSource source(*reader, size);
        std::uint8_t magic[2] = { 0, 0 };
        source.read(magic, 2);
        if (magic[0] != kMagic0 || magic[1] != kMagic1) {
            traceError("Fontfile does not contain valid magic number");
        } else {
            std::uint8_t skipped = 0;
            for (std::int32_t i = 0; i < kHeaderBytes && source.left() > 0; ++i)
                source.read(&skipped, 1);
            bool end = false;
            while (!end && source.left() > 0 && source.good()) {
                PegFont* page = readRecord(source, end);
                if (page == nullptr)
                    break;
                if (last != nullptr)
                    last->next = page;
                else
                    first = page;
                last = page;
            }
        }
    }
    reader.reset();
    if (first != nullptr)
        return first;
    traceError("Failed to load fontfile: " + path);
    return nullptr;
}

} // namespace UICUtil
