#pragma once

#include "parameters/pari/cblockpool.h"
#include "parameters/pari/cslotstreamer.h"
#include "parameters/pari/paramid.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BTI {
class CByteArray;
}

namespace SERI {
class ISerContext;
class IStreamer;
} // namespace SERI

namespace PARI {

// The value of one parameter layer or limit: one value of one of the
// definition types, pooled and counted. A variant that is stored (in a
// parameter, a message, a set's value stream) is shared and never changed
// again: setters replace variants instead.
// Variants live in the pool "CVariant"; one that came from the heap (the
// pool was exhausted) has no handle.
class CVariant : public CPooledBlocks<CVariant> {
public:
    static constexpr std::uint32_t kPoolSize = 40000;
    static constexpr const char* kPoolName = "CVariant";

    // Streams one variant through a slot: class "VARIANT" with
    // "VARIANT_TYPE" and, for a variant of a type other than 0,
    // "VARIANT_VALUE". Reading creates the variant in the empty slot; the
    // caller takes the first reference.
    class CStreamer : public CSlotStreamer {
    public:
        static constexpr const char* kClassName = "VARIANT";

        explicit CStreamer(CVariant** slot)
            : mSlot(slot)
        {
        }

        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;

    private:
        void describeRead(SERI::ISerContext& sink);

        CVariant** mSlot;
    };

    // Each sets the count to 0: the holder adds the first reference.
    CVariant() = default;
    explicit CVariant(bool value);
    explicit CVariant(std::int32_t value);
    explicit CVariant(float value);
    explicit CVariant(const char* text);
    explicit CVariant(const std::string& text);
    explicit CVariant(const std::vector<std::int32_t>& values);
    explicit CVariant(const std::vector<double>& values);
    explicit CVariant(const std::vector<std::string>& values);
    // Takes over the array, which must come from new.
    explicit CVariant(BTI::CByteArray* bytes);
    ~CVariant();
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;

    // A new variant of the type with its default content: false, 0, 0.0, an
    // empty text, vector or byte array. An unknown code gives an empty
    // variant.
    static CVariant* createDefault(std::int32_t type);
    // A new variant of a declared type 1, 2 or 3 from the number: x != 0,
    // x truncated toward zero, x.
    static CVariant* createFromNumber(float x, std::int32_t type);
    // A new variant with a deep copy of the value.
    CVariant* clone() const;

    void addRef();
    // Frees the variant with its last reference.
    void release();
    std::int32_t getReferenceCount() const { return mCount.load(std::memory_order_relaxed); }

    std::int32_t getType() const { return mType; }
    bool isEmpty() const { return mType == EMPTY; }
    bool isBool() const { return mType == BOOL; }
    bool isInt() const { return mType == LONG; }
    bool isFloat() const { return mType == FLOAT; }
    bool isString() const { return mType == STRING; }
    bool isIntVector() const { return mType == VECT_LONG; }
    bool isDoubleVector() const { return mType == VECT_DOUBLE; }
    bool isStringVector() const { return mType == VECT_STRING; }
    bool isByteArray() const { return mType == BYTE_ARRAY; }
    bool isNumeric() const { return mType == LONG || mType == FLOAT; }

    // Bool, int and float convert into each other; other types are a fault
    // of the caller.
    bool getBool() const;
    std::int32_t getInt() const;
    float getFloat() const;
    // A float keeps at most five decimals.
    double getDouble() const;
    // The value for a reader of that type, as a value from outside needs
    // reading: false for another type, an empty variant, a float that is NaN
    // or infinite, and for the integer a float whose whole part the 32-bit
    // range does not hold. The value is left as it is then.
    bool readBool(bool& value) const;
    bool readInt(std::int32_t& value) const;
    bool readFloat(float& value) const;
    bool readDouble(double& value) const;
    // The text, false for a value of another type.
    bool readString(std::string& value) const;
    // Each of the matching type only.
    const std::string& getString() const;
    const std::vector<std::int32_t>& getIntVector() const;
    const std::vector<double>& getDoubleVector() const;
    const std::vector<std::string>& getStringVector() const;
    const BTI::CByteArray& getByteArray() const;

    // Replaces this value by a deep copy of the other's.
    void assign(const CVariant& other);
    // Frees the value; the type becomes 0.
    void clear();

    // Same object or both null; else equal types and values, where vectors
    // are never equal.
    static bool equals(const CVariant* a, const CVariant* b);
    // Both null, or equal stored types compared as the given type 1 to 4
    // (any other type is never equal, not even for one object).
    static bool equalsAs(const CVariant* a, const CVariant* b, std::int32_t type);
    // a before b as the given type 1 to 4.
    static bool isLess(const CVariant* a, const CVariant* b, std::int32_t type);
    // A new variant of a's type holding the sum of two numeric values.
    static CVariant* add(const CVariant& a, const CVariant& b);
    // Whether the stored type converts to the type 1 to 4.
    bool convertsTo(std::int32_t type) const;

    // Appends the text form: bool "%hi ", int "%li ", float "%e ", text and
    // byte array in the string writer's forms, vectors element by element.
    void toText(std::string& out) const;

    // Hands the attribute of the value under the name to the sink, bound to
    // this variant (the form of "VARIANT_VALUE"; the parameter and set
    // streamers use it under other names). A collection read from a stream
    // whose count the data does not hold fails the stream.
    void describeValue(SERI::ISerContext& sink, const char* name);

private:
    friend class CParameter;

    bool holdsFiniteNumber() const;
    // Clamping a fresh value in place (before it is stored).
    void setInt(std::int32_t value);
    void setFloat(float value);
    void copyValueFrom(const CVariant& other);

    std::atomic<std::int32_t> mCount { 0 };
    std::uint16_t mType = EMPTY;
    union {
        bool b;
        std::int32_t i;
        float f;
        std::string* text;
        std::vector<std::int32_t>* longs;
        std::vector<double>* doubles;
        std::vector<std::string>* texts;
        BTI::CByteArray* bytes;
    } mValue { .text = nullptr };
};

} // namespace PARI
