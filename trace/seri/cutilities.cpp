/*
 * Converts Base64 and quoted strings, copies files, and reads and writes small pieces of XML over
 * typed readers and writers. Nothing is remembered between calls: the reader's position is the
 * only parsing state, so the order of calls decides what is read. The token readers take one
 * character at a time and put back the one that ended a token, so that the next call starts with
 * it. readOpenTag() joins them, going through comments, the tag name and then the attributes.
 * After a failure the reader mostly stays where parsing stopped.
 */
#include "trace/seri/cutilities.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/replacefile.h"
#include "trace/seri/seritrace.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace SERI {

namespace {

    // The position of a character is its six-bit value; decodeBase64Char() spells out the same
    // order and must change with it.
    constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr std::uint32_t LINE_LENGTH = 76;
    constexpr std::int32_t COPY_BLOCK = 4096;

    // strchr() also finds the terminating NUL, so '\0' has to be excluded by hand.
    bool isDelimiter(char c) { return std::strchr("<-/=>!?\"", c) != nullptr && c != '\0'; }

    // Reads one character and notes where it stood, so that it can be put back.
    bool nextChar(BTI::ITypedReader& reader, char& c, std::uint32_t& at)
    {
        if (!reader.isGood())
            return false;
        // Taken before the read, so setPosition(at) makes the same character come again. The
        // reader is tested only before reading: an end reached by this read shows at the next
        // call.
        at = reader.getPosition();
        reader.readChar(c);
        return true;
    }

} // namespace

bool CUtilities::isBlank(char c)
{
    // isspace() is undefined for negative values, hence the cast. The 0x80 limit keeps a locale
    // from declaring high bytes blank.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && std::isspace(u) != 0;
}

void CUtilities::encodeBase64(const std::uint8_t* bytes, std::uint32_t count, std::string& text)
{
    ZEL_ASSERT(bytes != nullptr || count == 0);
    if (bytes == nullptr)
        return;
    std::uint32_t line = 0;
    auto put = [&](char c) {
        // The break goes in front of the 77th character, not behind the 76th, so the text never
        // ends in a line break. The count starts at 0 on each call, whatever text already holds.
        if (line == LINE_LENGTH) {
            text += "\r\n";
            line = 0;
        }
        text += c;
        ++line;
    };
    std::uint32_t i = 0;
    // Three bytes give four characters: 0x4D 0x61 0x6E form 0x4D616E, which splits into 19, 22, 5,
    // 46, or "TWFu".
    for (; i + 3 <= count; i += 3) {
        const std::uint32_t v
            = (std::uint32_t { bytes[i] } << 16) | (std::uint32_t { bytes[i + 1] } << 8) | bytes[i + 2];
        put(ALPHABET[(v >> 18) & 63]);
        put(ALPHABET[(v >> 12) & 63]);
        put(ALPHABET[(v >> 6) & 63]);
        put(ALPHABET[v & 63]);
    }
    const std::uint32_t rest = count - i;
    // One byte fills two characters, the missing bits being zero: 0x4D gives 19 and 16, so "TQ==".
    // The padding can bypass put(), since 76 is a multiple of four and a group never crosses a
    // line.
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t { bytes[i] } << 16;
        put(ALPHABET[(v >> 18) & 63]);
        put(ALPHABET[(v >> 12) & 63]);
        text += "==";
    } else if (rest == 2) {
        // Two bytes fill three characters: 0x4D 0x61 gives 19, 22, 4, so "TWE=".
        const std::uint32_t v = (std::uint32_t { bytes[i] } << 16) | (std::uint32_t { bytes[i + 1] } << 8);
        put(ALPHABET[(v >> 18) & 63]);
        put(ALPHABET[(v >> 12) & 63]);
        put(ALPHABET[(v >> 6) & 63]);
        text += '=';
    }
}

int CUtilities::decodeBase64Char(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::int32_t CUtilities::decodeBase64(const std::string& text, BTI::CByteArray& out)
{
    // Decoded into a local string first, so that out stays untouched on every failure.
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t group = 0;
    int filled = 0;
    std::int32_t padding = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0x80) != 0) {
            traceText(TCSI::eTraceError, "CUtilities::decodeBase64: character outside the alphabet");
            return -1;
        }
        int value = 0;
        // Padding enters the group as zero bits to complete it, and is counted so that the surplus
        // bytes can be cut off afterwards.
        if (c == '=') {
            ++padding;
        } else {
            value = decodeBase64Char(c);
            // This is what lets the CR LF between lines pass.
            if (value < 0)
                continue;
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++filled == 4) {
            bytes += static_cast<char>((group >> 16) & 0xFF);
            bytes += static_cast<char>((group >> 8) & 0xFF);
            bytes += static_cast<char>(group & 0xFF);
            group = 0;
            filled = 0;
        }
    }
    if (filled != 0) {
        traceText(TCSI::eTraceError, "CUtilities::decodeBase64: incomplete last group");
        return -1;
    }
    // "TQ==" decodes to three bytes less two of padding, leaving one. "====" gives 3 - 4 = -1 and
    // is refused below.
    const auto length = static_cast<std::int32_t>(bytes.size()) - padding;
    if (length < 0)
        return -1;
    BTI::CByteArray decoded(static_cast<std::uint32_t>(length));
    if (length > 0)
        std::memcpy(decoded.getData(), bytes.data(), static_cast<std::size_t>(length));
    out = decoded;
    return length;
}

void CUtilities::writeQuotedString(const std::string& text, BTI::ITypedWriter& writer)
{
    writer.writeChar('"');
    for (const char c : text) {
        // When the writer turns bad the string is left without its closing quote.
        if (!writer.isGood())
            return;
        if (c == '"' || c == '\\')
            writer.writeChar('\\');
        writer.writeChar(c);
    }
    if (writer.isGood())
        writer.writeChar('"');
}

bool CUtilities::readQuotedString(std::string& text, BTI::ITypedReader& reader)
{
    text.clear();
    char c = 0;
    while (reader.isGood()) {
        reader.readChar(c);
        if (c == '"')
            break;
    }
    // Without an opening quote the answer is true with an empty text, just as for a quoted empty
    // string.
    if (c != '"')
        return true;
    while (reader.isGood()) {
        reader.readChar(c);
        if (c == '\\') {
            if (!reader.isGood())
                return false;
            reader.readChar(c);
            // The escaped character is added unexamined, so an escaped quote does not end the
            // string.
            text += c;
        } else if (c == '"') {
            break;
        } else {
            text += c;
        }
    }
    return true;
}

bool CUtilities::copyFile(const std::string& source, const std::string& target)
{
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    if (factory == nullptr)
        return false;
    std::unique_ptr<FSAI::IReader> reader = factory->createReader(nullptr, source);
    if (!reader || !reader->isGood())
        return false;
    reader->seek(0, SEEK_END);
    // The size is fixed once, before copying, and the loop below expects exactly that many bytes.
    const std::int32_t size = reader->tell();
    reader->seek(0, SEEK_SET);
    if (size < 0)
        return false;
    // Written beside the target and put in its place only when whole: a copy
    // that fails leaves the target as it was, or absent.
    const FSAI::EReplaced replaced = FSAI::replaceFile(*factory, target, [&](FSAI::IWriter& writer) {
        char block[COPY_BLOCK];
        std::int32_t left = size;
        while (left > 0) {
            // A file of 10000 bytes goes in blocks of 4096, 4096 and 1808.
            const std::int32_t wanted = left < COPY_BLOCK ? left : COPY_BLOCK;
            // A short block means the file changed under the copy.
            if (reader->read(block, wanted) != wanted) {
                traceText(TCSI::eTraceError, "CUtilities::copyFile: could not read " + source);
                return false;
            }
            if (writer.write(block, wanted) != wanted || !writer.isGood())
                return false;
            left -= wanted;
        }
        return true;
    });
    return replaced == FSAI::EReplaced::eWritten;
}

bool CUtilities::split(const std::string& text, const std::string& delimiter, std::vector<std::string>& list)
{
    ZEL_ASSERT(!delimiter.empty());
    // An empty delimiter would be found at every position without moving "from" on, and the loop
    // would never end.
    if (delimiter.empty() || text.find(delimiter) == std::string::npos)
        return false;
    std::size_t from = 0;
    // "a,,b," split at "," gives "a", "" and "b"; the empty rest after the last comma is dropped
    // below.
    for (std::size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, from)) {
        list.push_back(text.substr(from, at - from));
        from = at + delimiter.size();
    }
    if (from < text.size())
        list.push_back(text.substr(from));
    // Counts what the list held before the call as well. "a," split into an empty list adds one
    // entry and answers false.
    return list.size() > 1;
}

bool CUtilities::endsWithIgnoreCase(const std::string& text, const std::string& ending)
{
    // Keeps the subtraction below from wrapping around.
    if (ending.size() > text.size())
        return false;
    return equalsIgnoreCase(text.substr(text.size() - ending.size()), ending);
}

bool CUtilities::equalsIgnoreCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower() is undefined for a negative char.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void CUtilities::toLower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CUtilities::toUpper(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CUtilities::writeRaw(const std::string& text, BTI::ITypedWriter& writer)
{
    writer.writeBlock(text.data(), static_cast<std::uint32_t>(text.size()));
}

void CUtilities::writeXmlAttribute(const std::string& name, const std::string& value, BTI::ITypedWriter& writer)
{
    writeRaw(" " + name + "=", writer);
    writeQuotedString(value, writer);
}

void CUtilities::writeXmlNumberAttribute(const std::string& name, std::int32_t number, BTI::ITypedWriter& writer)
{
    writeRaw(" " + name + "=\"", writer);
    writer.writeLong(number);
    writeRaw("\"", writer);
}

void CUtilities::writeXmlEndTag(const std::string& name, BTI::ITypedWriter& writer)
{
    writeRaw("</" + name + ">\r\n", writer);
}

// The character found is already consumed: it is handed over in c and the reader stands behind it.
bool CUtilities::skipBlanks(BTI::ITypedReader& reader, char& c)
{
    std::uint32_t at = 0;
    while (nextChar(reader, c, at)) {
        if (!isBlank(c))
            return true;
    }
    return false;
}

bool CUtilities::readToken(BTI::ITypedReader& reader, std::string& token)
{
    token.clear();
    char c = 0;
    if (!skipBlanks(reader, c))
        return false;
    token += c;
    // A delimiter is a token of its own, so id="7" starts with the tokens id, = and the quote.
    if (!isDelimiter(c)) {
        std::uint32_t at = 0;
        while (nextChar(reader, c, at)) {
            if (isBlank(c) || isDelimiter(c)) {
                // The character that ended the token may be a delimiter and so the next token; it
                // must not be lost.
                reader.setPosition(at);
                break;
            }
            token += c;
        }
    }
    // False if the reader is no longer good after the token, although token is filled by then.
    return reader.isGood();
}

bool CUtilities::readComment(BTI::ITypedReader& reader)
{
    char c = 0;
    if (!skipBlanks(reader, c))
        return false;
    // skipBlanks() has consumed c, so its own position is one back. Going back to start does not
    // restore the blanks before it.
    const std::uint32_t start = reader.getPosition() - 1;
    if (c != '<') {
        reader.setPosition(start);
        return false;
    }
    std::uint32_t at = 0;
    if (!nextChar(reader, c, at))
        return false;
    if (c != '!') {
        // Puts the "<" back so that readOpenTag() can take it as the start of a tag. Once "<!" has
        // been read, nothing is put back any more.
        reader.setPosition(start);
        return false;
    }
    char d1 = 0;
    char d2 = 0;
    if (!nextChar(reader, d1, at) || !nextChar(reader, d2, at) || d1 != '-' || d2 != '-')
        return false;
    while (nextChar(reader, c, at)) {
        if (c != '-')
            continue;
        if (!nextChar(reader, c, at))
            return false;
        // A single hyphen is ordinary comment text. Two in a row must be followed by ">", so a
        // comment ending in "--->" is refused.
        if (c != '-')
            continue;
        if (!nextChar(reader, c, at))
            return false;
        if (c == '>')
            return true;
        traceText(TCSI::eTraceWarning, "-- not followed by >");
        traceText(TCSI::eTraceWarning, "not a valid xml comment!!");
        return false;
    }
    return false;
}

bool CUtilities::readTagName(BTI::ITypedReader& reader, std::string& name)
{
    name.clear();
    char c = 0;
    if (!skipBlanks(reader, c))
        return false;
    // Taken whatever it is, so the name of an end tag comes out with its leading "/" and does not
    // match the plain name.
    name += c;
    std::uint32_t at = 0;
    while (nextChar(reader, c, at)) {
        if (isBlank(c) || c == '>' || c == '/') {
            // Leaves ">" or "/" for readXmlAttributes(), which needs them to see the end of the
            // tag.
            reader.setPosition(at);
            return true;
        }
        name += c;
    }
    return false;
}

bool CUtilities::readAttributeValue(BTI::ITypedReader& reader, std::string& value)
{
    value.clear();
    char c = 0;
    std::uint32_t at = 0;
    char quote = 0;
    // Whatever stands before the first quote is passed over. Either kind of quote may open the
    // value, and the other kind is then plain text inside it.
    while (nextChar(reader, c, at)) {
        if (c == '"' || c == '\'') {
            quote = c;
            break;
        }
    }
    if (quote == 0)
        return false;
    while (nextChar(reader, c, at)) {
        if (c == quote)
            return reader.isGood();
        value += c;
    }
    return false;
}

bool CUtilities::readXmlAttributes(BTI::ITypedReader& reader, TXmlAttributes& attributes, bool& selfClosing)
{
    selfClosing = false;
    std::string token;
    for (;;) {
        // The text ended inside the tag.
        if (!reader.isGood())
            return false;
        if (!readToken(reader, token))
            return false;
        if (token == "/") {
            if (!readToken(reader, token))
                return false;
            if (token == ">") {
                selfClosing = true;
                return true;
            }
            continue;
        }
        if (token == ">")
            return true;
        std::string name = token;
        // Upper-casing comes before the duplicate check, so id and ID in one tag count as the same
        // name. findXmlAttribute() compares exactly and relies on it too.
        toUpper(name);
        std::string equals;
        if (!readToken(reader, equals) || equals != "=") {
            traceText(TCSI::eTraceError, "XML attribute without '=': " + name);
            return false;
        }
        std::string value;
        if (!readAttributeValue(reader, value))
            return false;
        for (const auto& attribute : attributes) {
            if (attribute.name == name) {
                traceText(TCSI::eTraceError, "XML attribute given twice: " + name);
                return false;
            }
        }
        attributes.push_back({ std::move(name), std::move(value) });
    }
}

// The pointer leads into the caller's vector and is valid only until that vector is changed or
// destroyed.
const CUtilities::CXmlAttribute* CUtilities::findXmlAttribute(const TXmlAttributes& attributes, const std::string& name)
{
    for (const auto& attribute : attributes) {
        if (attribute.name == name)
            return &attribute;
    }
    return nullptr;
}

bool CUtilities::tagNameMatches(const std::string& found, const std::string& expected)
{
    return found == expected || equalsIgnoreCase(found, expected);
}

bool CUtilities::readOpenTag(
    BTI::ITypedReader& reader, const std::string& name, bool& found, TXmlAttributes& attributes, bool& selfClosing)
{
    found = false;
    selfClosing = false;
    attributes.clear();
    // Ends at the first thing that is not a comment. For an ordinary tag readComment() has put the
    // reader back on its "<", which is read next.
    while (readComment(reader)) {}
    char c = 0;
    if (!skipBlanks(reader, c) || c != '<')
        return false;
    std::string tag;
    if (!readTagName(reader, tag) || !tagNameMatches(tag, name))
        return false;
    if (!readXmlAttributes(reader, attributes, selfClosing))
        return false;
    // Set only after the attributes were read whole. On an earlier return attributes may already
    // hold some entries, and the reader is not moved back.
    found = true;
    return true;
}

bool CUtilities::readEndTag(BTI::ITypedReader& reader, const std::string& name)
{
    std::string token;
    auto badFormat = [&reader] {
        traceText(TCSI::eTraceWarning,
            "BadFormat Error during streaming at position " + std::to_string(reader.getPosition()));
        return false;
    };
    if (!readToken(reader, token))
        return false;
    if (token != "<")
        return badFormat();
    if (!reader.isGood())
        return false;
    char c = 0;
    // Read directly, not as a token, so no blank may stand between "<" and "/". Blanks around the
    // name are accepted, because readToken() skips them.
    reader.readChar(c);
    if (c != '/')
        return badFormat();
    if (!readToken(reader, token))
        return false;
    if (!tagNameMatches(token, name))
        return badFormat();
    if (!readToken(reader, token))
        return false;
    return token == ">";
}

} // namespace SERI
