#include "links/testing/adxtestsupport.h"

namespace ADXTest {

std::string u32(std::uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    return out;
}

std::string element(const std::string& key, const std::string& value)
{
    return u32(static_cast<std::uint32_t>(key.size())) + key + u32(static_cast<std::uint32_t>(value.size())) + value;
}

std::string elementU32(const std::string& key, std::uint32_t value) { return element(key, u32(value)); }

std::string frame(const std::string& body)
{
    return std::string("\xAA\x77\x23\x55", 4) + u32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string command(const std::string& name, const std::string& parameters) { return frame(element(name, parameters)); }

std::string acknowledge(const std::string& result) { return command("Status", element("Result", result)); }

namespace {
    bool readU32(const std::string& s, std::size_t& at, std::uint32_t& value)
    {
        if (at + 4 > s.size())
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + i])) << (8 * i);
        at += 4;
        return true;
    }

    bool isRecordKey(const std::string& key)
    {
        return key == "Status" || key == "MachineState" || key == "MachineMode" || key == "ParameterData"
            || key == "Parameter" || key == "Device" || key == "Directory" || key == "File";
    }

    bool parseFields(const std::string& s, std::size_t at, std::size_t end, const std::string& prefix, CReply& out)
    {
        while (at < end) {
            std::uint32_t keyLength = 0;
            if (!readU32(s, at, keyLength) || at + keyLength > end)
                return false;
            const std::string key = s.substr(at, keyLength);
            at += keyLength;
            std::uint32_t valueLength = 0;
            if (!readU32(s, at, valueLength) || at + valueLength > end)
                return false;
            if (isRecordKey(key)) {
                const std::string name = prefix + key + "#" + std::to_string(out.records.size());
                out.records.push_back(key);
                if (!parseFields(s, at, at + valueLength, name + "/", out))
                    return false;
            } else {
                out.fields[prefix + key] = s.substr(at, valueLength);
            }
            at += valueLength;
        }
        return at == end;
    }
} // namespace

CReply parse(const std::string& f)
{
    CReply out;
    std::size_t at = 0;
    std::uint32_t magic = 0;
    if (!readU32(f, at, magic) || magic != 0x552377AA || !readU32(f, at, out.bodyLength)
        || at + out.bodyLength != f.size())
        return out;
    std::uint32_t nameLength = 0;
    if (!readU32(f, at, nameLength) || at + nameLength > f.size())
        return out;
    out.name = f.substr(at, nameLength);
    at += nameLength;
    std::uint32_t recordLength = 0;
    if (!readU32(f, at, recordLength) || at + recordLength > f.size())
        return out;
    out.data = f.substr(at + recordLength);
    out.valid = parseFields(f, at, at + recordLength, "", out);
    return out;
}

} // namespace ADXTest
