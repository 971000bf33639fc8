/*
 * Maps each C++ value type to the matching streamer call by overload resolution, so that generic
 * code can write readTyped or writeTyped without naming the type. The two sets cover the same
 * types and must stay in step, or a value could be written but not read back.
 */
#pragma once

// The typed read and write of each basic value type on a streamer.

#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"

#include "frame/bti/cbytearray.h"

#include <cstdint>
#include <string>

namespace SERI {

// Pointers to different arithmetic types do not convert into each other, so a member of an
// unlisted type fails to compile instead of being read with the wrong width.
inline void readTyped(IInputStreamer& s, bool* v) { s.readBool(v); }
inline void readTyped(IInputStreamer& s, char* v) { s.readChar(v); }
inline void readTyped(IInputStreamer& s, unsigned char* v) { s.readUChar(v); }
inline void readTyped(IInputStreamer& s, std::int16_t* v) { s.readShort(v); }
inline void readTyped(IInputStreamer& s, std::uint16_t* v) { s.readUShort(v); }
inline void readTyped(IInputStreamer& s, std::int32_t* v) { s.readLong(v); }
inline void readTyped(IInputStreamer& s, std::uint32_t* v) { s.readULong(v); }
inline void readTyped(IInputStreamer& s, float* v) { s.readFloat(v); }
inline void readTyped(IInputStreamer& s, double* v) { s.readDouble(v); }
inline void readTyped(IInputStreamer& s, std::string* v) { s.readString(v); }
inline void readTyped(IInputStreamer& s, BTI::CByteArray* v) { s.readByteArray(v); }

// Values do convert, so the argument's static type decides the call: a string literal would pick
// this bool overload, not std::string.
inline void writeTyped(IOutputStreamer& s, bool v) { s.writeBool(v); }
inline void writeTyped(IOutputStreamer& s, char v) { s.writeChar(v); }
inline void writeTyped(IOutputStreamer& s, unsigned char v) { s.writeUChar(v); }
inline void writeTyped(IOutputStreamer& s, std::int16_t v) { s.writeShort(v); }
inline void writeTyped(IOutputStreamer& s, std::uint16_t v) { s.writeUShort(v); }
inline void writeTyped(IOutputStreamer& s, std::int32_t v) { s.writeLong(v); }
inline void writeTyped(IOutputStreamer& s, std::uint32_t v) { s.writeULong(v); }
inline void writeTyped(IOutputStreamer& s, float v) { s.writeFloat(v); }
inline void writeTyped(IOutputStreamer& s, double v) { s.writeDouble(v); }
inline void writeTyped(IOutputStreamer& s, const std::string& v) { s.writeString(v); }
inline void writeTyped(IOutputStreamer& s, const BTI::CByteArray& v) { s.writeByteArray(v); }

} // namespace SERI
