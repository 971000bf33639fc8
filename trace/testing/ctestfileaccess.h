/*
 * Implements the file-access factory on two maps, file contents and folder listings, which tests
 * fill and inspect directly. The object registers itself when constructed and unregisters when
 * destroyed, so it serves as the factory in between. Readers look straight at the stored bytes,
 * while a writer works on a copy and stores it under its path when it is destroyed. Further public
 * members record the paths opened and the blocks written, or make writers refuse or fail.
 */
#pragma once

// For tests only: files and folders in memory behind the file-access
// factory, with a record of the blocks each writer passed on.

#include "persistence/fsai/iabstractfactory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SERI {

// A folder listing of given entries.
class CTestListing : public FSAI::IFileEnumerator {
public:
    // Holds its own copy of the entries, so later changes to the folder map do not disturb a
    // listing in progress.
    explicit CTestListing(std::vector<FSAI::CFileInfo> entries)
        : mEntries(std::move(entries))
    {
    }
    // Past the last entry it returns a default CFileInfo and stays there.
    FSAI::CFileInfo getNext() override { return mNext < mEntries.size() ? mEntries[mNext++] : FSAI::CFileInfo(); }
    bool hasMore() const override { return mNext < mEntries.size(); }

private:
    std::vector<FSAI::CFileInfo> mEntries;
    std::size_t mNext = 0;
};

class CTestFileAccess : public FSAI::IAbstractFactory {
public:
    class CReader : public FSAI::IReader {
    public:
        // Null means a missing file: the reader exists but is not good from the start. Otherwise
        // the string is borrowed and must outlive the reader; deleting or moving the file in the
        // map ends it.
        explicit CReader(const std::string* data)
            : mData(data)
            , mGood(data != nullptr)
        {
        }
        std::int32_t tell() override { return mData ? mPosition : -1; }
        bool isGood() const override { return mGood; }
        std::int32_t read(void* buffer, std::int32_t count) override
        {
            if (mData == nullptr || count <= 0)
                return 0;
            const auto left = static_cast<std::int32_t>(mData->size()) - mPosition;
            // left is negative after a seek beyond the end, hence the lower bound of 0. With 10
            // bytes, position 8 and count 4, left is 2: two bytes are copied, the position becomes
            // 10 and the reader is no longer good. Asking for exactly 2 would have kept it good.
            const std::int32_t n = std::max(0, std::min(count, left));
            std::memcpy(buffer, mData->data() + mPosition, static_cast<std::size_t>(n));
            mPosition += n;
            // Running into the end of the file is not good.
            mGood = count <= left;
            return n;
        }
        bool seek(std::int32_t offset, int origin) override
        {
            if (mData == nullptr)
                return false;
            const auto size = static_cast<std::int32_t>(mData->size());
            // Any origin other than SEEK_SET and SEEK_CUR counts from the end.
            const std::int32_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? mPosition : size;
            // A target before the start leaves the position as it was; one beyond the end is
            // accepted.
            if (base + offset < 0)
                return mGood = false;
            mPosition = base + offset;
            // A successful seek clears the state a short read left behind.
            mGood = true;
            return true;
        }

    private:
        const std::string* mData;
        std::int32_t mPosition = 0;
        bool mGood;
    };

    // A reader over bytes of its own, for members handed out by value.
    class COwnedReader : public FSAI::IReader {
    public:
        explicit COwnedReader(std::string data)
            : mData(std::move(data))
            , mReader(&mData)
        {
        }
        std::int32_t tell() override { return mReader.tell(); }
        bool isGood() const override { return mReader.isGood(); }
        std::int32_t read(void* buffer, std::int32_t count) override { return mReader.read(buffer, count); }
        bool seek(std::int32_t offset, int origin) override { return mReader.seek(offset, origin); }

    private:
        // Declared before mReader, which keeps its address, so that it is built first and
        // destroyed last.
        std::string mData;
        CReader mReader;
    };

    class CWriter : public FSAI::IWriter {
    public:
        CWriter(CTestFileAccess& owner, std::string path, std::string start, bool good)
            : mOwner(owner)
            , mPath(std::move(path))
            , mData(std::move(start))
            , mGood(good)
        {
        }
        ~CWriter() override
        {
            // The file changes here and not during write, so until then readers and exists() see
            // the old state. After a failed write the former content stays whole, and a refused
            // writer creates no file. A good writer that wrote nothing still creates its file.
            if (mGood)
                mOwner.files[mPath] = mData;
        }
        std::int32_t tell() override { return mPosition; }
        bool isGood() const override { return mGood; }
        bool seek(std::int32_t offset, int origin) override
        {
            const auto size = static_cast<std::int32_t>(mData.size());
            const std::int32_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? mPosition : size;
            if (base + offset < 0)
                return mGood = false;
            // mGood is left alone, so unlike in the reader a seek does not revive a writer that
            // has failed.
            mPosition = base + offset;
            return true;
        }
        std::int32_t write(const void* data, std::int32_t count) override
        {
            if (!mGood || count <= 0)
                return 0;
            // Recorded ahead of the limit check, so the block that fails is listed as well.
            mOwner.blocks[mPath].push_back(count);
            // A block passes whole or not at all. With a limit of 100 and 90 bytes written, a
            // block of 10 still fits, while one of 20 would reach 110 and fails without storing a
            // part.
            if (mOwner.failWritesAfter >= 0 && mOwner.bytesWritten + count > mOwner.failWritesAfter) {
                mGood = false;
                return 0;
            }
            mOwner.bytesWritten += count;
            const auto end = static_cast<std::size_t>(mPosition) + static_cast<std::size_t>(count);
            // Grows the data but does not shrink it, so overwriting the middle keeps the rest.
            // After a seek past the end the gap is filled with zeros: size 4, position 6 and count
            // 3 give 9 bytes, with 4 and 5 zero.
            if (mData.size() < end)
                mData.resize(end);
            std::memcpy(mData.data() + mPosition, data, static_cast<std::size_t>(count));
            mPosition += count;
            return count;
        }

    private:
        // The destructor writes into the owner, so the factory must outlive its writers.
        CTestFileAccess& mOwner;
        std::string mPath;
        std::string mData;
        std::int32_t mPosition = 0;
        bool mGood;
    };

    CTestFileAccess() { registerInstance(this); }
    ~CTestFileAccess() override { unregisterInstance(this); }

    // Makes both slash styles name the same entry. Upper and lower case stay distinct, and so does
    // a trailing slash. Tests that fill the maps directly must use forward slashes.
    static std::string key(std::string path)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    // A new folder in the map; false when it is there.
    bool createDirectory(const std::string& path) override
    {
        // An existing listing stays untouched, and a missing parent folder is not an error.
        return folders.emplace(key(path), std::vector<FSAI::CFileInfo>()).second;
    }
    bool removeDirectory(const std::string&) override { return false; }
    // Looks at files alone: a folder yields false.
    bool exists(const std::string& path) override { return files.count(key(path)) != 0; }
    bool deleteFile(const std::string& path) override { return files.erase(key(path)) != 0; }
    // As on a disk: false when the source is missing or the target exists.
    bool moveFile(const std::string& from, const std::string& to) override
    {
        // Moving a file onto its own name fails too, as the target then exists. The folder
        // listings are not adjusted.
        const auto found = files.find(key(from));
        if (found == files.end() || files.count(key(to)) != 0)
            return false;
        // The content is taken out first because erase invalidates found.
        std::string data = std::move(found->second);
        files.erase(found);
        files[key(to)] = std::move(data);
        return true;
    }
    std::uint64_t getFreeSpace(const std::string&) override { return freeSpace; }
    std::uint64_t getTotalSpace(const std::string&) override { return totalSpace; }
    std::int32_t getReservedQuery11() override { return 0; }
    // The folder's entries; none for a folder that is not in the map.
    FSAI::CFileEnumeratorPtr createEnumerator(const std::string& path) override
    {
        const auto found = folders.find(key(path));
        if (found == folders.end())
            return FSAI::CFileEnumeratorPtr();
        return FSAI::CFileEnumeratorPtr(new CTestListing(found->second));
    }
    std::unique_ptr<FSAI::IReader> createReader(void*, const std::string& path) override
    {
        // Noted as passed in, before key() and even when the file is missing.
        opened.push_back(path);
        const auto found = files.find(key(path));
        return std::make_unique<CReader>(found != files.end() ? &found->second : nullptr);
    }
    std::unique_ptr<FSAI::IWriter> createWriter(void*, const std::string& path, bool truncate) override
    {
        const auto found = files.find(key(path));
        // Without truncate the old content is kept but the position starts at 0, so a caller that
        // wants to append must seek to the end first.
        std::string start = !truncate && found != files.end() ? found->second : std::string();
        return std::make_unique<CWriter>(*this, key(path), std::move(start), !refuseWriters);
    }

    std::map<std::string, std::string> files;
    // Folder -> its listing.
    std::map<std::string, std::vector<FSAI::CFileInfo>> folders;
    std::uint64_t freeSpace = 0;
    std::uint64_t totalSpace = 0;
    // The counts passed to write, per file.
    std::map<std::string, std::vector<std::int32_t>> blocks;
    // Paths asked for, in order.
    std::vector<std::string> opened;
    // Read when a writer is created; changing it does not affect writers already open.
    bool refuseWriters = false;
    // Writes fail once this many bytes are written (-1: never).
    std::int32_t failWritesAfter = -1;
    // Summed over all writers of this object, so the limit is shared between files; failed blocks
    // do not count.
    std::int32_t bytesWritten = 0;
};

} // namespace SERI
