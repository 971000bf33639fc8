#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace UIF {

class CUIFStreamedBitmapProvider;

// The process's cached providers, most recently used first, and an index
// by name. It holds no references: a provider's destructor removes it. It
// frees decoded pictures, least recently used first, when the kit's bitmap
// pool needs room (freeOne), and all of them on a flush. UI thread only.
class CUIFBitmapProviderCache {
public:
    // Made on first use; installs freeOne and poolEvent as the bitmap
    // pool's hooks.
    static CUIFBitmapProviderCache& getInstance();

    // False (and traced) for a name the index holds already.
    bool add(CUIFStreamedBitmapProvider* provider);
    void remove(CUIFStreamedBitmapProvider* provider);
    void touch(CUIFStreamedBitmapProvider* provider);
    CUIFStreamedBitmapProvider* findByName(const char* name) const;
    bool freeOne(std::size_t size);
    // Frees every decoded picture and has the whole screen redrawn.
    void flush();
    void poolEvent(int kind, std::size_t size);

    std::size_t getCount() const { return mList.size(); }
    // Most recently used first.
    const std::list<CUIFStreamedBitmapProvider*>& getList() const { return mList; }

private:
    CUIFBitmapProviderCache();

    std::list<CUIFStreamedBitmapProvider*> mList;
    std::unordered_map<const CUIFStreamedBitmapProvider*, std::list<CUIFStreamedBitmapProvider*>::iterator> mEntries;
    std::unordered_map<std::string, CUIFStreamedBitmapProvider*> mNames;
};

} // namespace UIF
