/*
 * Implements a counted, tagged value: mType says which member of the union mValue is live, and for
 * texts, vectors and byte arrays that member is a heap pointer the variant owns. Constructors and
 * copyValueFrom() set tag and value together, and clear(), which the destructor and assign() go
 * through, frees by tag. The getters convert among bool, int and float and assert on other types,
 * while the read functions report failure instead. The nested streamer puts the type code ahead of
 * the value, so that reading can create a variant of the right type before its value is bound.
 */
#include "parameters/pari/cvariant.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/numerichelpers.h"
#include "frame/ossi/iosservicemgr.h"
#include "parameters/pari/paritrace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/serivalue.h"
#include "frame/ossi/ossiassert.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace PARI {

namespace {

    // Truncated toward zero and kept inside the 32-bit range (NaN gives 0).
    std::int32_t truncToInt(double x) { return BTI::saturatedInt32(x); }

    // The elements of a vector value. Elements are appended as they are read,
    // so a count the data does not hold allocates nothing ahead; a negative
    // count or fewer elements than announced fail the stream.
    template <class Vector> class CValueCollection : public SERI::ICollectionAttribute {
    public:
        // The vector is bound, not copied, and must outlive the collection. The size given to the
        // base is the element count at this moment.
        CValueCollection(const char* name, Vector* values)
            : ICollectionAttribute(name, static_cast<std::int32_t>(values->size()))
            , mValues(values)
        {
        }

        // With 1000000 announced and one text present, one element is taken, the next read fails
        // and the loop ends. Elements read up to then stay in the vector; the caller has to look
        // at the stream state.
        void readItems(SERI::IInputStreamer& streamer) override
        {
            mValues->clear();
            const std::int32_t announced = getSize();
            std::int32_t taken = 0;
            while (taken < announced && streamer.isGood()) {
                typename Vector::value_type value {};
                SERI::readTyped(streamer, &value);
                // Checked again before the append, so that the value left by a failed read is not
                // taken for an element.
                if (!streamer.isGood())
                    break;
                mValues->push_back(std::move(value));
                ++taken;
            }
            // With -1 announced the loop does not run and taken < announced is false as well (0 <
            // -1), so a negative count needs its own test.
            if (announced < 0 || taken < announced) {
                traceError(std::string("Bad element count ") + std::to_string(announced) + " of " + getName() + ", "
                    + std::to_string(taken) + " read");
                // An error state set by the failed read is kept. Only a stream that is still good,
                // as after a negative count, becomes eBadFormat.
                if (streamer.getState() == SERI::IStreamer::eGood)
                    streamer.setState(SERI::IStreamer::eBadFormat);
            }
        }

        void writeItems(SERI::IOutputStreamer& streamer) override
        {
            for (const auto& value : *mValues)
                SERI::writeTyped(streamer, value);
        }

    private:
        // Not owned: the vector belongs to the variant being streamed.
        Vector* mValues;
    };

    template <class T> const T& emptyValue()
    {
        // One object per type that lives on after the call, so a getter asked for the wrong type
        // can still return a reference.
        static const T empty {};
        return empty;
    }

} // namespace

CVariant::CVariant(bool value)
    : mType(BOOL)
{
    mValue.b = value;
}

CVariant::CVariant(std::int32_t value)
    : mType(LONG)
{
    mValue.i = value;
}

CVariant::CVariant(float value)
    : mType(FLOAT)
{
    mValue.f = value;
}

CVariant::CVariant(const char* text)
    : mType(STRING)
{
    // A null pointer becomes an empty text, because std::string must not be built from null.
    mValue.text = new std::string(text != nullptr ? text : "");
}

CVariant::CVariant(const std::string& text)
    : mType(STRING)
{
    mValue.text = new std::string(text);
}

CVariant::CVariant(const std::vector<std::int32_t>& values)
    : mType(VECT_LONG)
{
    mValue.longs = new std::vector<std::int32_t>(values);
}

CVariant::CVariant(const std::vector<double>& values)
    : mType(VECT_DOUBLE)
{
    mValue.doubles = new std::vector<double>(values);
}

CVariant::CVariant(const std::vector<std::string>& values)
    : mType(VECT_STRING)
{
    mValue.texts = new std::vector<std::string>(values);
}

CVariant::CVariant(BTI::CByteArray* bytes)
    : mType(BYTE_ARRAY)
{
    ZEL_ASSERT(bytes != nullptr);
    // An empty array stands in for null, because copying, comparing and toText() dereference the
    // pointer without a check.
    mValue.bytes = bytes != nullptr ? bytes : new BTI::CByteArray;
}

// Defined here and not in the header, which only declares CByteArray: deleting the array needs its
// full type.
CVariant::~CVariant() { clear(); }

CVariant* CVariant::createDefault(std::int32_t type)
{
    // The C++ type of each argument picks the constructor and with it the stored type, hence the
    // explicit int32_t and the empty containers.
    switch (type) {
    case BOOL:
        return new CVariant(false);
    case LONG:
        return new CVariant(std::int32_t { 0 });
    case FLOAT:
        return new CVariant(0.0f);
    case STRING:
        return new CVariant(std::string());
    case VECT_LONG:
        return new CVariant(std::vector<std::int32_t>());
    case VECT_DOUBLE:
        return new CVariant(std::vector<double>());
    case VECT_STRING:
        return new CVariant(std::vector<std::string>());
    case BYTE_ARRAY:
        return new CVariant(new BTI::CByteArray);
    default:
        return new CVariant;
    }
}

CVariant* CVariant::createFromNumber(float x, std::int32_t type)
{
    switch (type) {
    case BOOL:
        return new CVariant(x != 0.0f);
    case LONG:
        // -7.9 gives -7, and 3.0e9 stays at 2147483647.
        return new CVariant(truncToInt(x));
    case FLOAT:
        return new CVariant(x);
    default:
        // A type that cannot be made from a number asserts, and the caller still gets an empty
        // variant instead of null.
        ZEL_ASSERT(false);
        return new CVariant;
    }
}

CVariant* CVariant::clone() const
{
    // The copy starts with a count of 0 whatever the original's count is, so the caller must add
    // the first reference.
    auto* copy = new CVariant;
    copy->copyValueFrom(*this);
    return copy;
}

void CVariant::addRef() { OSSI::atomicIncrement(mCount); }

void CVariant::release()
{
    // The decision rests on the returned count, not on a second load of mCount, so of several
    // threads releasing at once only one sees 0. A fresh variant needs addRef() first, else left
    // is -1, and one that is not from new must never get here with its last reference.
    const std::int32_t left = OSSI::atomicDecrement(mCount);
    ZEL_ASSERT(left >= 0);
    if (left == 0)
        delete this;
}

bool CVariant::getBool() const
{
    switch (mType) {
    case BOOL:
        return mValue.b;
    case LONG:
        return mValue.i != 0;
    case FLOAT:
        // Compares the float itself, so 0.5 is true although getInt() gives 0 for it. NaN is true
        // too.
        return mValue.f != 0.0f;
    default:
        ZEL_ASSERT(false);
        return false;
    }
}

std::int32_t CVariant::getInt() const
{
    switch (mType) {
    case BOOL:
        return mValue.b ? 1 : 0;
    case LONG:
        return mValue.i;
    case FLOAT:
        return truncToInt(mValue.f);
    default:
        ZEL_ASSERT(false);
        return 0;
    }
}

float CVariant::getFloat() const
{
    switch (mType) {
    case BOOL:
        return mValue.b ? 1.0f : 0.0f;
    case LONG:
        // Above 2^24 a float does not hold every integer: 16777217 becomes 16777216.
        return static_cast<float>(mValue.i);
    case FLOAT:
        return mValue.f;
    default:
        ZEL_ASSERT(false);
        return 0.0f;
    }
}

double CVariant::getDouble() const
{
    switch (mType) {
    case BOOL:
        return mValue.b ? 1.0 : 0.0;
    case LONG:
        // The detour through float makes getDouble() agree with getFloat() for the same integer.
        return static_cast<double>(static_cast<float>(mValue.i));
    case FLOAT:
        // Cuts after the fifth decimal instead of rounding: 0.123456 becomes 12345.6, then 12345,
        // then 0.12345. The product is formed in double, which the largest float times 100000 does
        // not overflow.
        return std::trunc(static_cast<double>(mValue.f) * 100000.0) / 100000.0;
    default:
        ZEL_ASSERT(false);
        return 0.0;
    }
}

bool CVariant::holdsFiniteNumber() const
{
    // mValue.f is looked at only when the type says that it is the live member.
    return mType == BOOL || mType == LONG || (mType == FLOAT && std::isfinite(mValue.f));
}

bool CVariant::readBool(bool& value) const
{
    // Tested first, so that getBool() never reaches its asserting branch from here.
    if (!holdsFiniteNumber())
        return false;
    value = getBool();
    return true;
}

bool CVariant::readInt(std::int32_t& value) const
{
    // A float must not go through getInt(), which clamps: 2147483648.0 has to fail here instead of
    // reading as 2147483647, and NaN instead of reading as 0.
    if (mType == FLOAT)
        return BTI::toInt32(mValue.f, value);
    if (mType != BOOL && mType != LONG)
        return false;
    value = getInt();
    return true;
}

bool CVariant::readFloat(float& value) const
{
    if (!holdsFiniteNumber())
        return false;
    value = getFloat();
    return true;
}

bool CVariant::readDouble(double& value) const
{
    if (!holdsFiniteNumber())
        return false;
    value = getDouble();
    return true;
}

bool CVariant::readString(std::string& value) const
{
    if (mType != STRING || mValue.text == nullptr)
        return false;
    value = *mValue.text;
    return true;
}

// The reference points into the variant and ends with clear(), assign() or the last release(). The
// same goes for the vector and byte array getters below.
const std::string& CVariant::getString() const
{
    ZEL_ASSERT(mType == STRING && mValue.text != nullptr);
    return mType == STRING && mValue.text != nullptr ? *mValue.text : emptyValue<std::string>();
}

const std::vector<std::int32_t>& CVariant::getIntVector() const
{
    ZEL_ASSERT(mType == VECT_LONG);
    return mType == VECT_LONG ? *mValue.longs : emptyValue<std::vector<std::int32_t>>();
}

const std::vector<double>& CVariant::getDoubleVector() const
{
    ZEL_ASSERT(mType == VECT_DOUBLE);
    return mType == VECT_DOUBLE ? *mValue.doubles : emptyValue<std::vector<double>>();
}

const std::vector<std::string>& CVariant::getStringVector() const
{
    ZEL_ASSERT(mType == VECT_STRING);
    return mType == VECT_STRING ? *mValue.texts : emptyValue<std::vector<std::string>>();
}

const BTI::CByteArray& CVariant::getByteArray() const
{
    ZEL_ASSERT(mType == BYTE_ARRAY && mValue.bytes != nullptr);
    return mType == BYTE_ARRAY && mValue.bytes != nullptr ? *mValue.bytes : emptyValue<BTI::CByteArray>();
}

void CVariant::assign(const CVariant& other)
{
    // Without this test clear() would free the value before it is copied.
    if (&other == this)
        return;
    // The old value has to go first, since copyValueFrom() overwrites mValue without freeing what
    // it points to.
    clear();
    copyValueFrom(other);
}

// Expects a variant that owns nothing at this point. The reference count is not copied.
void CVariant::copyValueFrom(const CVariant& other)
{
    mType = other.mType;
    switch (other.mType) {
    case STRING:
        mValue.text = new std::string(*other.mValue.text);
        break;
    case VECT_LONG:
        mValue.longs = new std::vector<std::int32_t>(*other.mValue.longs);
        break;
    case VECT_DOUBLE:
        mValue.doubles = new std::vector<double>(*other.mValue.doubles);
        break;
    case VECT_STRING:
        mValue.texts = new std::vector<std::string>(*other.mValue.texts);
        break;
    case BYTE_ARRAY:
        mValue.bytes = new BTI::CByteArray(*other.mValue.bytes);
        break;
    default:
        // Empty, bool, int and float own nothing, so copying the union as a whole is enough.
        mValue = other.mValue;
        break;
    }
}

void CVariant::clear()
{
    switch (mType) {
    case STRING:
        delete mValue.text;
        break;
    case VECT_LONG:
        delete mValue.longs;
        break;
    case VECT_DOUBLE:
        delete mValue.doubles;
        break;
    case VECT_STRING:
        delete mValue.texts;
        break;
    case BYTE_ARRAY:
        delete mValue.bytes;
        break;
    default:
        break;
    }
    // Pointer and tag are reset together, so that a second clear(), such as the destructor's,
    // finds nothing to free.
    mValue.text = nullptr;
    mType = EMPTY;
}

void CVariant::setInt(std::int32_t value)
{
    ZEL_ASSERT(mType == LONG);
    if (mType == LONG)
        mValue.i = value;
}

void CVariant::setFloat(float value)
{
    ZEL_ASSERT(mType == FLOAT);
    if (mType == FLOAT)
        mValue.f = value;
}

bool CVariant::equals(const CVariant* a, const CVariant* b)
{
    // The one way two vectors can be equal. It also makes a variant holding NaN equal to itself.
    if (a == b)
        return true;
    // No conversion is made here: an int 5 and a float 5.0 differ.
    if (a == nullptr || b == nullptr || a->mType != b->mType)
        return false;
    switch (a->mType) {
    case EMPTY:
        return true;
    case BOOL:
        return a->mValue.b == b->mValue.b;
    case LONG:
        return a->mValue.i == b->mValue.i;
    case FLOAT:
        // Exact comparison: two separate variants holding NaN are not equal, while 0.0 and -0.0
        // are.
        return a->mValue.f == b->mValue.f;
    case STRING:
        return *a->mValue.text == *b->mValue.text;
    case BYTE_ARRAY:
        return *a->mValue.bytes == *b->mValue.bytes;
    default:
        // Vectors are equal only as the same object.
        return false;
    }
}

// Tells beforehand whether a getter would assert; equalsAs(), isLess() and add() ask it before
// they read a value.
bool CVariant::convertsTo(std::int32_t type) const
{
    switch (type) {
    case BOOL:
    case LONG:
    case FLOAT:
        return mType == BOOL || mType == LONG || mType == FLOAT;
    case STRING:
        return mType == STRING;
    default:
        return false;
    }
}

bool CVariant::equalsAs(const CVariant* a, const CVariant* b, std::int32_t type)
{
    // Even one object compared with itself answers for the given type.
    if (a == nullptr && b == nullptr)
        return true;
    if (a == nullptr || b == nullptr || a->mType != b->mType)
        return false;
    // Has to come before the conversion test, which an empty variant fails for every type.
    if (a->mType == EMPTY)
        return true;
    // Values that do not convert (stored data of another type) are not
    // equal rather than a fault.
    if (!a->convertsTo(type))
        return false;
    // The type decides how fine the comparison is: floats 0.5 and 0.7 are equal as BOOL and as
    // LONG, but not as FLOAT.
    switch (type) {
    case BOOL:
        return a->getBool() == b->getBool();
    case LONG:
        return a->getInt() == b->getInt();
    case FLOAT:
        return a->getFloat() == b->getFloat();
    case STRING:
        return a->getString() == b->getString();
    default:
        return false;
    }
}

bool CVariant::isLess(const CVariant* a, const CVariant* b, std::int32_t type)
{
    // Unlike in equalsAs(), the stored types may differ as long as both convert, so a float 0.5 is
    // less than an int 4 as FLOAT. False can also mean "not comparable", so it does not prove that
    // b is less than or equal to a.
    if (a == nullptr || b == nullptr || !a->convertsTo(type) || !b->convertsTo(type))
        return false;
    switch (type) {
    case BOOL:
        return !a->getBool() && b->getBool();
    case LONG:
        return a->getInt() < b->getInt();
    case FLOAT:
        return a->getFloat() < b->getFloat();
    case STRING:
        return a->getString() < b->getString();
    default:
        return false;
    }
}

CVariant* CVariant::add(const CVariant& a, const CVariant& b)
{
    // A bool is accepted as b, where it counts as 1 or 0, but not as a.
    ZEL_ASSERT(a.isNumeric() && b.convertsTo(LONG));
    if (!b.convertsTo(LONG))
        return a.clone();
    switch (a.mType) {
    case LONG: {
        // Saturates instead of wrapping around.
        const std::int64_t sum = std::int64_t { a.getInt() } + std::int64_t { b.getInt() };
        return new CVariant(truncToInt(static_cast<double>(sum)));
    }
    case FLOAT:
        return new CVariant(a.getFloat() + b.getFloat());
    default:
        return a.clone();
    }
}

void CVariant::toText(std::string& out) const
{
    SERI::CStringBufferWriter writer(out);
    switch (mType) {
    case BOOL:
        writer.writeShort(mValue.b ? 1 : 0);
        break;
    case LONG:
        writer.writeLong(mValue.i);
        break;
    case FLOAT:
        writer.writeFloat(mValue.f);
        break;
    case STRING:
        writer.writeString(*mValue.text);
        break;
    case VECT_LONG:
        for (std::int32_t value : *mValue.longs)
            writer.writeLong(value);
        break;
    case VECT_DOUBLE:
        for (double value : *mValue.doubles)
            writer.writeDouble(value);
        break;
    case VECT_STRING:
        for (const std::string& value : *mValue.texts)
            writer.writeString(value);
        break;
    case BYTE_ARRAY:
        writer.writeByteArray(*mValue.bytes);
        break;
    default:
        break;
    }
    writer.flush();
}

// Each attribute is bound to the live union member itself, so one description serves both writing
// and reading. mType must be right beforehand, and an empty variant hands over nothing.
void CVariant::describeValue(SERI::ISerContext& sink, const char* name)
{
    switch (mType) {
    case BOOL: {
        // A local like all the attributes here: the sink must be done with it when the call
        // returns.
        SERI::CSimpleAttribute<bool> attribute(name, &mValue.b);
        sink.addSimpleAttribute(attribute);
        break;
    }
    case LONG: {
        SERI::CSimpleAttribute<std::int32_t> attribute(name, &mValue.i);
        sink.addSimpleAttribute(attribute);
        break;
    }
    case FLOAT: {
        SERI::CSimpleAttribute<float> attribute(name, &mValue.f);
        sink.addSimpleAttribute(attribute);
        break;
    }
    case STRING: {
        SERI::CSimpleAttribute<std::string> attribute(name, mValue.text);
        sink.addSimpleAttribute(attribute);
        break;
    }
    case VECT_LONG: {
        CValueCollection<std::vector<std::int32_t>> collection(name, mValue.longs);
        sink.addCollection(collection);
        break;
    }
    case VECT_DOUBLE: {
        CValueCollection<std::vector<double>> collection(name, mValue.doubles);
        sink.addCollection(collection);
        break;
    }
    case VECT_STRING: {
        CValueCollection<std::vector<std::string>> collection(name, mValue.texts);
        sink.addCollection(collection);
        break;
    }
    case BYTE_ARRAY: {
        SERI::CSimpleAttribute<BTI::CByteArray> attribute(name, mValue.bytes);
        sink.addSimpleAttribute(attribute);
        break;
    }
    default:
        break;
    }
}

void CVariant::CStreamer::describe(SERI::ISerContext& sink)
{
    if (isReading()) {
        describeRead(sink);
        return;
    }
    CVariant* variant = mSlot != nullptr ? *mSlot : nullptr;
    // A null slot, a null variant and an empty variant all write type 0, so an empty variant reads
    // back as a null one.
    std::uint16_t type = variant != nullptr ? static_cast<std::uint16_t>(variant->getType()) : 0;
    SERI::CSimpleAttribute<std::uint16_t> typeAttribute("VARIANT_TYPE", &type);
    sink.addSimpleAttribute(typeAttribute);
    if (variant != nullptr && type != EMPTY)
        variant->describeValue(sink, "VARIANT_VALUE");
}

void CVariant::CStreamer::describeRead(SERI::ISerContext& sink)
{
    ZEL_ASSERT(mSlot != nullptr && *mSlot == nullptr);
    std::uint16_t type = 0;
    SERI::CSimpleAttribute<std::uint16_t> typeAttribute("VARIANT_TYPE", &type);
    sink.addSimpleAttribute(typeAttribute);
    SERI::IStreamer& streamer = getStreamer();
    // Both codes stand for no variant: the slot stays null and the stream state is left alone.
    // This has to precede the range check, which fails the stream.
    if (!streamer.isGood() || type == EMPTY || type == kNoHandle)
        return;
    if (type > BYTE_ARRAY) {
        traceError("VARIANT: unknown VARIANT_TYPE " + std::to_string(type));
        streamer.setState(SERI::IStreamer::eBadFormat);
        return;
    }
    // Nobody holds the new variant yet: the caller takes the first reference.
    CVariant* variant = createDefault(type);
    // The default content gives describeValue() a live member of the right type to read into.
    variant->describeValue(sink, "VARIANT_VALUE");
    // A value that did not read leaves the slot empty; a slot that was not
    // empty (a fault of the caller) is not overwritten.
    if (!streamer.isGood()) {
        traceError("VARIANT: VARIANT_VALUE of type " + std::to_string(type) + " not read");
        // Deleted directly, because the count is still 0 and release() would take it to -1.
        delete variant;
        return;
    }
    if (mSlot == nullptr || *mSlot != nullptr) {
        delete variant;
        return;
    }
    *mSlot = variant;
}

} // namespace PARI
