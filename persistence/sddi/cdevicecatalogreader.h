#pragma once

#include "trace/seri/icomplextype.h"

#include <atomic>
#include <cstdint>

namespace SDDI {

// The bases of the catalogue readers and writers of the device kinds:
// counted, without attributes of their own.
template <class Derived> class CDeviceCatalogStream : public SERI::IComplexType {
public:
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    void describe(SERI::ISerContext&) override {}

    void addRef() { mCount.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    std::uint16_t mObjectId = 0;
    std::atomic<std::uint16_t> mCount { 0 };
};

class CDeviceCatalogReader : public CDeviceCatalogStream<CDeviceCatalogReader> {
public:
    const char* getClassName() const override { return "CDeviceCatalogReader"; }
    // Reads the object from the entry: whether that went well.
    virtual bool read(SERI::ISerializable& /*object*/) { return false; }

    // The bytes of the entry's file as its device listed them, so that a
    // reader of a costly kind can be refused before it reads; 0: not known.
    std::uint32_t getEntrySize() const { return mEntrySize; }
    void setEntrySize(std::uint32_t size) { mEntrySize = size; }

private:
    std::uint32_t mEntrySize = 0;
};

// The form a reader of an entry's file reads the object in, given the form
// the entry's file has: the compact form gives objects only and has no raw
// read, so an object that is not a complex type (one that reads the file
// itself, as the data exchange's file load does) reads such a file as bytes.
int formForReading(const SERI::ISerializable& object, int form);
// The same rule for a writer: such an object writes its bytes as they are,
// so that what a reader gave it is stored unchanged.
int formForWriting(const SERI::ISerializable& object, int form);

class CDeviceCatalogWriter : public CDeviceCatalogStream<CDeviceCatalogWriter> {
public:
    const char* getClassName() const override { return "CDeviceCatalogWriter"; }
    // Writes the object into the entry: whether that went well.
    virtual bool write(SERI::ISerializable& /*object*/) { return false; }
};

} // namespace SDDI
