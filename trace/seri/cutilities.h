#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace BTI {
class CByteArray;
class ITypedReader;
class ITypedWriter;
} // namespace BTI

namespace SERI {

// Text helpers of the serialisation forms.
class CUtilities {
public:
    // One XML attribute of an open tag: the name upper-cased and its value.
    struct CXmlAttribute {
        std::string name;
        std::string value;
    };
    using TXmlAttributes = std::vector<CXmlAttribute>;
    // The attribute of that (upper-case) name, or null.
    static const CXmlAttribute* findXmlAttribute(const TXmlAttributes& attributes, const std::string& name);

    // Base64 (standard alphabet, "=" padding) in lines of 76 characters
    // separated by CR LF. Appends to text.
    static void encodeBase64(const std::uint8_t* bytes, std::uint32_t count, std::string& text);
    // Decodes groups of four alphabet characters; "=" counts as 0 and every
    // other character is skipped. Answers the byte count, or -1 for text
    // that is not Base64 (a character with the top bit set, or an
    // incomplete last group); out is left unchanged then.
    static std::int32_t decodeBase64(const std::string& text, BTI::CByteArray& out);
    // 0 to 63, or -1 for a character outside the alphabet.
    static int decodeBase64Char(char c);

    // A quoted string: '"', the text with a backslash before every '"' and
    // '\', '"'. Stops when the writer turns bad.
    static void writeQuotedString(const std::string& text, BTI::ITypedWriter& writer);
    // Skips to the opening quote and reads up to the closing one, taking
    // the character after a backslash literally. False when the text ends
    // right after a backslash.
    static bool readQuotedString(std::string& text, BTI::ITypedReader& reader);

    // Copies in blocks of 4096 bytes through the file-access factory.
    static bool copyFile(const std::string& source, const std::string& target);

    // Appends the pieces of text around each delimiter (empty ones too; an
    // empty rest is left out). False, and the list unchanged, when the
    // delimiter does not occur; otherwise whether the list holds more than
    // one entry.
    static bool split(const std::string& text, const std::string& delimiter, std::vector<std::string>& list);
    static bool endsWithIgnoreCase(const std::string& text, const std::string& ending);
    static bool equalsIgnoreCase(const std::string& a, const std::string& b);
    static void toLower(std::string& text);
    static void toUpper(std::string& text);

    // XML pieces written through a text writer.
    // ' name="value"' with the value as a quoted string.
    static void writeXmlAttribute(const std::string& name, const std::string& value, BTI::ITypedWriter& writer);
    // ' name="<number> "'.
    static void writeXmlNumberAttribute(const std::string& name, std::int32_t number, BTI::ITypedWriter& writer);
    // "</name>" CR LF.
    static void writeXmlEndTag(const std::string& name, BTI::ITypedWriter& writer);
    static void writeRaw(const std::string& text, BTI::ITypedWriter& writer);

    // XML pieces read from a text reader, strictly in place. Each answers
    // false when the text does not hold the piece or ends right after it.
    static bool skipBlanks(BTI::ITypedReader& reader, char& c);
    static bool readToken(BTI::ITypedReader& reader, std::string& token);
    // True when a comment was read; otherwise the reader is put back
    // where it was for "<" not followed by "!".
    static bool readComment(BTI::ITypedReader& reader);
    static bool readTagName(BTI::ITypedReader& reader, std::string& name);
    static bool readAttributeValue(BTI::ITypedReader& reader, std::string& value);
    // The attributes of an open tag up to its end; names upper-cased.
    static bool readXmlAttributes(BTI::ITypedReader& reader, TXmlAttributes& attributes, bool& selfClosing);
    // Comments are skipped first. found: the tag has the name (same length,
    // letter case ignored); false when the tag was broken.
    static bool readOpenTag(
        BTI::ITypedReader& reader, const std::string& name, bool& found, TXmlAttributes& attributes, bool& selfClosing);
    // "</name>"; false when it is not there.
    static bool readEndTag(BTI::ITypedReader& reader, const std::string& name);
    // Same name, or the same length and equal ignoring letter case.
    static bool tagNameMatches(const std::string& found, const std::string& expected);

    static bool isBlank(char c);
};

} // namespace SERI
