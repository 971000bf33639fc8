#pragma once

#include "trace/seri/cscontext.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace BTI {
class ITypedReader;
class ITypedWriter;
} // namespace BTI

namespace SERI {

// What every streamer over a typed reader or writer shares, whatever form
// it reads or writes: the device, the deferred list, the sink, the position,
// the state and the seek. A missing device reads as position 0 and not good.
template <class TSide, class TDevice> class CStreamerBase : public TSide {
public:
    void endAttributes() override {}
    ISerContext& beginAttributes() override { return mSink; }
    std::int32_t getPosition() override;
    // State 1 and the device good.
    bool isGood() override;
    void seek(std::int32_t position) override;
    TDeferredList* getDeferredList() override { return mDeferred; }

protected:
    // The sink forwards to sinkStreamer, a wrapper that stays in the path of
    // every attribute; to this streamer when there is none.
    CStreamerBase(TDevice* device, TDeferredList* deferred, IStreamer* sinkStreamer = nullptr);

    bool deviceGood() const;

    TDevice* const mDevice;

private:
    TDeferredList* const mDeferred;
    CSContext mSink;
};

extern template class CStreamerBase<IInputStreamer, BTI::ITypedReader>;
extern template class CStreamerBase<IOutputStreamer, BTI::ITypedWriter>;

// The reading side over a typed reader.
class CInputStreamerBase : public CStreamerBase<IInputStreamer, BTI::ITypedReader> {
public:
    // A missing reader is at its end.
    bool isAtEnd() override;
    std::int32_t readRaw(char* buffer, std::int32_t length) override;

protected:
    CInputStreamerBase(BTI::ITypedReader* reader, TDeferredList* deferred);

    // State 3 with the warning that names the position.
    void formatError();
};

// The writing side over a typed writer. A typed value goes to the writer
// as the writer formats it, while the writer is good; a form overrides the
// values it writes in its own way.
class COutputStreamerBase : public CStreamerBase<IOutputStreamer, BTI::ITypedWriter> {
public:
    void flush() override;

    void writeChar(char value) override;
    void writeByteArray(const BTI::CByteArray& value) override;
    void writeBool(bool value) override;
    void writeUChar(unsigned char value) override;
    void writeString(const std::string& value) override;
    void writeDouble(double value) override;
    void writeFloat(float value) override;
    void writeLong(std::int32_t value) override;
    void writeULong(std::uint32_t value) override;
    void writeShort(std::int16_t value) override;
    void writeUShort(std::uint16_t value) override;
    void writeRawText(const char* text, std::int32_t length) override;

protected:
    // source: the name a missing writer is reported under, the form's own.
    COutputStreamerBase(
        const char* source, BTI::ITypedWriter* writer, TDeferredList* deferred, IStreamer* sinkStreamer = nullptr);

    // Asserts that a writer is set; false when there is none or it failed.
    bool writerReady();
    // State 2 when there is no writer or it failed.
    void checkWriter();
    // Text as it stands, while the writer is ready.
    void raw(std::string_view text);
    // Two blanks per level.
    void indent(std::int32_t depth);

private:
    const char* mSource;
};

} // namespace SERI
