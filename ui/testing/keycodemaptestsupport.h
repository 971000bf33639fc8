#pragma once

// For tests only: the stored form of a key-code map, for a fake
// persistence to hand to VFM::CKeyCodeMap.

#include "machine/vfm/ckeycodemap.h"
#include "machine/vfm/ckeycodemapentry.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace UICI::test {

// One entry per function with its keys, in the order given.
inline std::string keyCodeMapXml(const std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>>& functions)
{
    VFM::CKeyCodeMap map;
    SERI::IComplexTypeFactory& factory = map;
    auto& entries = const_cast<std::vector<VFM::CKeyCodeMapEntry*>&>(map.getEntries());
    for (const auto& [function, keys] : functions) {
        auto* entry = static_cast<VFM::CKeyCodeMapEntry*>(factory.create(VFM::CKeyCodeMapEntry::kClassName));
        entry->mVirtualFunctionCode = function;
        entry->mKeyCodes = keys;
        entries.push_back(entry);
    }
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(map);
    return text;
}

// Gives the process's key-code map an entry for the function on one key, so
// that a handler registers its callbacks and a fired function reaches them.
// The map stays sorted for its look-ups. VFM::CKeyCodeMap::release() drops
// the entry with the map, once no handler holds it.
inline void mapKeyFunction(std::uint16_t function, std::uint16_t key = 250)
{
    VFM::CKeyCodeMap& map = VFM::CKeyCodeMap::getInstance();
    SERI::IComplexTypeFactory& factory = map;
    auto* entry = static_cast<VFM::CKeyCodeMapEntry*>(factory.create(VFM::CKeyCodeMapEntry::kClassName));
    entry->mVirtualFunctionCode = function;
    entry->mKeyCodes = { key };
    const_cast<std::vector<VFM::CKeyCodeMapEntry*>&>(map.getEntries()).push_back(entry);
    map.sort();
}

} // namespace UICI::test
