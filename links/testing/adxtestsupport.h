#pragma once
// For tests: the frames the PC tool sends on port 4 and readers of the
// frames the machine sends.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ADXTest {

std::string u32(std::uint32_t value);
// One element: key and value with their lengths.
std::string element(const std::string& key, const std::string& value);
std::string elementU32(const std::string& key, std::uint32_t value);
// Magic, body length and body.
std::string frame(const std::string& body);
// A request: the command name's element holding the parameter elements.
std::string command(const std::string& name, const std::string& parameters = {});
// The PC's acknowledge of a notification.
std::string acknowledge(const std::string& result = "true");

// A frame the machine sent, taken apart: the record's name and its fields
// by key (a nested record's fields under "Parent/Child#index/Key").
struct CReply {
    bool valid = false;
    std::uint32_t bodyLength = 0;
    std::string name;
    std::map<std::string, std::string> fields;
    // The nested records in order.
    std::vector<std::string> records;
    // What follows the record (a loaded file's bytes).
    std::string data;
};
// Checks magic and lengths; valid false when anything does not add up.
CReply parse(const std::string& frameBytes);

} // namespace ADXTest
