#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BTI {

// True when both are null or both hold the same text but for letter case.
bool equalsIgnoreCase(const char* a, const char* b);

// Appends the pieces of text between occurrences of delimiter (empty pieces
// between two delimiters and before a leading one count, an empty rest does
// not). Without an occurrence (or with an empty delimiter) the whole text is
// appended and the answer is false; otherwise the answer is whether the list
// now holds more than one piece.
bool splitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& pieces);

// Removes leading and trailing blanks (character 32 only).
void trimSpaces(std::string& text);

std::string padLeft(const std::string& text, char fill, std::size_t width);
std::string padRight(const std::string& text, char fill, std::size_t width);

// One code per character, a decimal reference "&#NNN;" counting as one.
void decodeCharacterReferences(const std::string& text, std::vector<std::int32_t>& codes);
// The code at the cursor: the number of a decimal reference starting there
// (the cursor is left on its ';'), else the character as a signed byte (the
// cursor stays).
std::int32_t decodeCharacterReference(const char*& cursor);

// 8-bit CRC, polynomial 0x4D processed least significant bit first; the start
// value comes back for no data.
std::uint8_t crc8(std::uint8_t start, const void* data, std::size_t length);

} // namespace BTI
