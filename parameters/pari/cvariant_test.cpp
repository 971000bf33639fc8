/*
 * Exercises the variant's conversions, comparisons, sums, text forms, pool use and streaming.
 * Variants made with new are held by CHeld, which keeps one reference for its scope, while others
 * stand on the stack and are never counted. Comparing assertions() with an expected number shows
 * whether a call only answered with a fallback or also reported a fault of the caller. The stream
 * tests write a variant through one slot, read it back into an empty one and compare the two; the
 * malformed inputs are built by hand from a common header.
 */
#include "parameters/pari/cvariant.h"

#include "frame/bti/cbytearray.h"
#include "parameters/testing/paritestsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace PARI {
namespace {

    using test::EForm;

    // A variant held for the length of a test.
    struct CHeld {
        // Takes the first reference of a variant fresh from new, whose count is 0, so the
        // release() in the destructor brings it back to 0 and frees it. The pointer must not be
        // null.
        explicit CHeld(CVariant* v)
            : variant(v)
        {
            variant->addRef();
        }
        ~CHeld() { variant->release(); }
        // A copy would release the same reference a second time.
        CHeld(const CHeld&) = delete;
        CHeld& operator=(const CHeld&) = delete;
        CVariant* operator->() const { return variant; }
        CVariant* variant;
    };

    // The length comes from strlen(), so the terminating zero is not stored and the text must not
    // hold a zero byte of its own. The result is meant for the CVariant constructor that takes the
    // array over.
    BTI::CByteArray* byteArray(const char* text)
    {
        auto* bytes = new BTI::CByteArray(static_cast<std::uint32_t>(std::strlen(text)));
        std::memcpy(bytes->getData(), text, bytes->getLength());
        return bytes;
    }

    class VariantTest : public test::CPariTest {};

    TEST_F(VariantTest, ConversionsOfTheNumericTypes)
    {
        // Rounding would give 0.12346; the sixth decimal is cut off.
        EXPECT_DOUBLE_EQ(CVariant(0.123456f).getDouble(), 0.12345);
        // Cut toward zero: -199999.9 becomes -199999, not -200000.
        EXPECT_DOUBLE_EQ(CVariant(-1.999999f).getDouble(), -1.99999);
        // Truncation gives -2 where rounding down would give -3.
        EXPECT_EQ(CVariant(-2.7f).getInt(), -2);
        EXPECT_FALSE(CVariant(0.0f).getBool());
        // True although the integer value of 0.5 is 0, because the bool comes from the float
        // itself.
        EXPECT_TRUE(CVariant(0.5f).getBool());
        EXPECT_EQ(CVariant(true).getInt(), 1);
        EXPECT_FLOAT_EQ(CVariant(true).getFloat(), 1.0f);
        EXPECT_DOUBLE_EQ(CVariant(true).getDouble(), 1.0);
        EXPECT_TRUE(CVariant(std::int32_t { -3 }).getBool());
        EXPECT_FLOAT_EQ(CVariant(std::int32_t { -3 }).getFloat(), -3.0f);
        // An integer goes through float on its way to double.
        EXPECT_DOUBLE_EQ(CVariant(std::int32_t { 16777217 }).getDouble(), 16777216.0);
        // Floats outside the 32-bit range stay at its ends.
        EXPECT_EQ(CVariant(3.0e9f).getInt(), std::numeric_limits<std::int32_t>::max());
        EXPECT_EQ(CVariant(-3.0e9f).getInt(), std::numeric_limits<std::int32_t>::min());
        // Checked before the faulty call below, so that the one assertion counted at the end must
        // come from the text.
        EXPECT_EQ(assertions(), 0u);

        // Texts do not convert: a fault of the caller, answered with 0.
        EXPECT_EQ(CVariant("12").getInt(), 0);
        EXPECT_EQ(assertions(), 1u);
    }

    // The checked readers a value from outside goes through: another type, an
    // empty value, NaN, the infinities and what the 32-bit range does not hold
    // read as nothing and leave the value alone, without an assertion.
    TEST_F(VariantTest, CheckedReadersTakeOnlyWhatTheReadersTypeHolds)
    {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
        constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
        struct Case {
            const char* what;
            // A raw pointer with a count of 0; the loop wraps each one in CHeld, which frees it.
            CVariant* value;
            bool isInt; // read as an integer, giving asInt
            std::int32_t asInt;
            // Kept apart from isInt because a float such as 1e30 is out of range for an integer
            // but still reads as a float and a double.
            bool isNumber; // read as a bool, a float and a double
        };
        // Floats are 128 apart just below 2^31 and 256 apart above it. So 2147483520 is the
        // largest one that fits, and 2147483648 is already one past the integer maximum. On the
        // negative side -2147483648 is the minimum itself and fits, while the next float,
        // -2147483904, does not.
        const Case cases[] = {
            { "text", new CVariant("12"), false, 0, false },
            { "empty text", new CVariant(""), false, 0, false },
            { "empty", new CVariant(), false, 0, false },
            { "int vector", new CVariant(std::vector<std::int32_t> { 1 }), false, 0, false },
            { "byte array", new CVariant(byteArray("1")), false, 0, false },
            { "bool", new CVariant(true), true, 1, true },
            { "int max", new CVariant(kMax), true, kMax, true },
            { "int min", new CVariant(kMin), true, kMin, true },
            { "float 12.7", new CVariant(-12.7f), true, -12, true },
            { "float below 2^31", new CVariant(2147483520.0f), true, 2147483520, true },
            { "float 2^31", new CVariant(2147483648.0f), false, 0, true },
            { "float -2^31", new CVariant(-2147483648.0f), true, kMin, true },
            { "float below -2^31", new CVariant(-2147483904.0f), false, 0, true },
            { "float 1e30", new CVariant(1e30f), false, 0, true },
            { "NaN", new CVariant(std::numeric_limits<float>::quiet_NaN()), false, 0, false },
            { "+inf", new CVariant(kInf), false, 0, false },
            { "-inf", new CVariant(-kInf), false, 0, false },
        };
        for (const Case& c : cases) {
            const CHeld held(c.value);
            // No case expects 77, so a reader that fails but still writes to its output is
            // noticed.
            std::int32_t i = 77;
            bool b = false;
            float f = 77.0f;
            double d = 77.0;
            EXPECT_EQ(held->readInt(i), c.isInt) << c.what;
            EXPECT_EQ(i, c.isInt ? c.asInt : 77) << c.what;
            EXPECT_EQ(held->readBool(b), c.isNumber) << c.what;
            EXPECT_EQ(held->readFloat(f), c.isNumber) << c.what;
            EXPECT_EQ(held->readDouble(d), c.isNumber) << c.what;
            if (!c.isNumber) {
                EXPECT_FLOAT_EQ(f, 77.0f) << c.what;
                EXPECT_DOUBLE_EQ(d, 77.0) << c.what;
            }
        }
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(VariantTest, TypedDefaultsAndNumbersOfADeclaredType)
    {
        // Runs one code past BYTE_ARRAY to show that an unknown code gives an empty variant, and
        // does so without an assertion.
        for (std::int32_t type = EMPTY; type <= BYTE_ARRAY + 1; ++type) {
            CHeld v(CVariant::createDefault(type));
            EXPECT_EQ(v->getType(), type <= BYTE_ARRAY ? type : EMPTY) << type;
        }
        CHeld text(CVariant::createDefault(STRING));
        EXPECT_EQ(text->getString(), "");
        CHeld flag(CVariant::createDefault(BOOL));
        EXPECT_FALSE(flag->getBool());
        CHeld bytes(CVariant::createDefault(BYTE_ARRAY));
        EXPECT_EQ(bytes->getByteArray().getLength(), 0u);
        EXPECT_EQ(assertions(), 0u);

        // Must be true: going through an integer would turn 0.5 into 0 and so into false.
        CHeld b(CVariant::createFromNumber(0.5f, BOOL));
        CHeld i(CVariant::createFromNumber(-7.9f, LONG));
        CHeld f(CVariant::createFromNumber(2.25f, FLOAT));
        EXPECT_TRUE(b->isBool() && b->getBool());
        EXPECT_TRUE(i->isInt() && i->getInt() == -7);
        EXPECT_TRUE(f->isFloat() && f->getFloat() == 2.25f);
        // A text cannot be made from a number, so this asserts once and gives an empty variant.
        CHeld wrong(CVariant::createFromNumber(1.0f, STRING));
        EXPECT_TRUE(wrong->isEmpty());
        EXPECT_EQ(assertions(), 1u);
    }

    TEST_F(VariantTest, EqualityAndOrder)
    {
        const std::vector<std::int32_t> ints { 1, 2 };
        // Same content, but each variant owns its own copy of the vector.
        CVariant a(ints);
        CVariant b(ints);
        EXPECT_FALSE(CVariant::equals(&a, &b)) << "vectors are equal only as the same object";
        EXPECT_TRUE(CVariant::equals(&a, &a));
        EXPECT_TRUE(CVariant::equals(nullptr, nullptr));
        EXPECT_FALSE(CVariant::equals(&a, nullptr));

        CVariant five(std::int32_t { 5 });
        CVariant otherFive(std::int32_t { 5 });
        CVariant fiveFloat(5.0f);
        CVariant text("abc");
        CVariant sameText("abc");
        CVariant empty;
        CVariant otherEmpty;
        CHeld bytes(new CVariant(byteArray("xy")));
        CHeld sameBytes(new CVariant(byteArray("xy")));
        EXPECT_TRUE(CVariant::equals(&five, &otherFive));
        EXPECT_FALSE(CVariant::equals(&five, &fiveFloat));
        EXPECT_TRUE(CVariant::equals(&text, &sameText));
        EXPECT_TRUE(CVariant::equals(&empty, &otherEmpty));
        // Unlike vectors, byte arrays are compared by content.
        EXPECT_TRUE(CVariant::equals(bytes.variant, sameBytes.variant));

        CVariant half(0.5f);
        CVariant otherHalf(0.5f);
        EXPECT_TRUE(CVariant::equalsAs(&half, &otherHalf, FLOAT));
        // Both sides convert to true.
        EXPECT_TRUE(CVariant::equalsAs(&half, &otherHalf, BOOL));
        EXPECT_FALSE(CVariant::equalsAs(&five, &fiveFloat, LONG)) << "stored types differ";
        // Empty variants do not convert to LONG, yet they are equal, because emptiness is tested
        // before the conversion.
        EXPECT_TRUE(CVariant::equalsAs(&empty, &otherEmpty, LONG));
        // The texts are the same, but only the types 1 to 4 can be compared as.
        EXPECT_FALSE(CVariant::equalsAs(&text, &sameText, VECT_STRING));
        // Stored texts compared as numbers: not equal rather than a fault.
        EXPECT_FALSE(CVariant::equalsAs(&text, &sameText, LONG));
        // One object is equal to itself only as a type it converts to.
        EXPECT_TRUE(CVariant::equalsAs(&five, &five, LONG));
        EXPECT_TRUE(CVariant::equalsAs(nullptr, nullptr, LONG));
        // The same object fails here while equals() accepts it above: identity does not count in
        // equalsAs().
        EXPECT_FALSE(CVariant::equalsAs(&a, &a, VECT_LONG));
        EXPECT_FALSE(CVariant::equalsAs(&text, &text, LONG));

        CVariant no(false);
        CVariant yes(true);
        CVariant four(std::int32_t { 4 });
        CVariant abd("abd");
        EXPECT_TRUE(CVariant::isLess(&no, &yes, BOOL));
        EXPECT_FALSE(CVariant::isLess(&yes, &no, BOOL));
        EXPECT_TRUE(CVariant::isLess(&four, &five, LONG));
        // The stored types may differ for an order: a float 0.5 is compared with an int 4.
        EXPECT_TRUE(CVariant::isLess(&half, &four, FLOAT));
        EXPECT_TRUE(CVariant::isLess(&text, &abd, STRING));
        // Null has no place in the order and gives false instead of a fault.
        EXPECT_FALSE(CVariant::isLess(&four, nullptr, LONG));
        // This line and the next are false although 4 < 5 and "abc" < "abd": a vector type has no
        // order, and texts do not convert to LONG.
        EXPECT_FALSE(CVariant::isLess(&four, &five, VECT_LONG));
        EXPECT_FALSE(CVariant::isLess(&text, &abd, LONG));
        // Holds because convertsTo() is asked before any getter, so even the mismatched types
        // above do not assert.
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(VariantTest, SumsKeepTheFirstType)
    {
        CVariant four(std::int32_t { 4 });
        CVariant half(2.5f);
        CVariant big(std::numeric_limits<std::int32_t>::max());
        // As the second operand of an int sum 2.5 is cut to 2, giving 4 + 2 = 6. As the first
        // operand it makes the sum a float, giving 2.5 + 4 = 6.5.
        CHeld intSum(CVariant::add(four, half));
        CHeld floatSum(CVariant::add(half, four));
        // 2147483647 + 4 is 2147483651, which stays at the maximum instead of wrapping around to a
        // negative number.
        CHeld capped(CVariant::add(big, four));
        EXPECT_TRUE(intSum->isInt() && intSum->getInt() == 6);
        EXPECT_TRUE(floatSum->isFloat() && floatSum->getFloat() == 6.5f);
        EXPECT_EQ(capped->getInt(), std::numeric_limits<std::int32_t>::max());
    }

    TEST_F(VariantTest, TextForms)
    {
        const auto text = [](const CVariant& v) {
            // Starting with text already in place shows that toText() appends and does not
            // replace.
            std::string out = ">";
            v.toText(out);
            return out;
        };
        // A bool is written as a digit, not as a word, and the blank after a value is part of its
        // form.
        EXPECT_EQ(text(CVariant(true)), ">1 ");
        EXPECT_EQ(text(CVariant(false)), ">0 ");
        EXPECT_EQ(text(CVariant(std::int32_t { -12 })), ">-12 ");
        EXPECT_EQ(text(CVariant(1.5f)), ">1.500000e+00 ");
        EXPECT_EQ(text(CVariant(std::vector<std::int32_t> { 1, -2 })), ">1 -2 ");
        EXPECT_EQ(text(CVariant(std::vector<double> { 0.5, 2.0 })), ">5.000000e-01 2.000000e+00 ");
        // An empty variant adds nothing, not even the blank.
        EXPECT_EQ(text(CVariant()), ">");
        std::string written;
        {
            // The expected text comes from the same writer, so the test fixes the order and
            // separation of the elements without repeating the string form. The inner scope ends
            // the writer before the result is read.
            SERI::CStringBufferWriter writer(written);
            writer.writeString("a b");
            writer.writeString("c");
        }
        EXPECT_EQ(text(CVariant(std::vector<std::string> { "a b", "c" })), ">" + written);
    }

    TEST_F(VariantTest, CopiesAreDeepAndCountedVariantsGoBackToThePool)
    {
        // The later counts are taken relative to this one, so variants already in the pool do not
        // matter.
        const std::int32_t used = CVariant::getPool().getUsedCount();
        auto* original = new CVariant(std::vector<std::string> { "a" });
        original->addRef();
        CVariant* copy = original->clone();
        copy->addRef();
        // Different addresses show that the vector was copied and not just its pointer; with a
        // shared pointer both variants would free the same vector.
        EXPECT_NE(&copy->getStringVector(), &original->getStringVector());
        EXPECT_EQ(copy->getStringVector(), original->getStringVector());
        EXPECT_EQ(CVariant::getPool().getUsedCount(), used + 2);

        const std::uint16_t handle = copy->getHandle();
        EXPECT_NE(handle, CVariant::kNoHandle);
        EXPECT_EQ(CVariant::fromHandle(handle), copy);
        EXPECT_EQ(CVariant::fromHandle(CVariant::kNoHandle), nullptr);
        // Not a block of the pool, so it has no handle. It must not be released either, since
        // release() would delete it.
        CVariant onStack;
        EXPECT_EQ(onStack.getHandle(), CVariant::kNoHandle);

        // Frees the text vector and changes the type to LONG. The temporary is gone after this
        // line, so the value must have been copied.
        copy->assign(CVariant(std::int32_t { 3 }));
        EXPECT_EQ(copy->getInt(), 3);
        // Assigning a variant to itself must keep the value, although assign() otherwise clears
        // the target first.
        copy->assign(*copy);
        EXPECT_EQ(copy->getInt(), 3);
        copy->release();
        original->release();
        EXPECT_EQ(CVariant::getPool().getUsedCount(), used);

        // Past the pool, variants come from the heap without a handle.
        CVariant::limitPoolForTest(used);
        // The limit equals the number of blocks in use, so this variant finds no room in the pool.
        CHeld heap(new CVariant(true));
        EXPECT_EQ(heap->getHandle(), CVariant::kNoHandle);
    }

    // Each TEST_P of this fixture runs once for every form in kAllForms.
    class VariantStreamTest : public test::CPariTest, public ::testing::WithParamInterface<EForm> {};

    TEST_P(VariantStreamTest, EveryTypeComesBackAsWritten)
    {
        // CHeld can be neither copied nor moved, which a growing vector needs of its elements,
        // hence the pointers.
        std::vector<std::unique_ptr<CHeld>> values;
        values.push_back(std::make_unique<CHeld>(new CVariant(true)));
        // Needs more than 16 bits, so a value cut to a short would be noticed.
        values.push_back(std::make_unique<CHeld>(new CVariant(std::int32_t { -70000 })));
        values.push_back(std::make_unique<CHeld>(new CVariant(-1.25f)));
        // Blanks, quotes and the characters that XML has to escape.
        values.push_back(std::make_unique<CHeld>(new CVariant("a <b> & \"c\"")));
        values.push_back(std::make_unique<CHeld>(new CVariant(std::vector<std::int32_t> { 3, -4, 5 })));
        values.push_back(std::make_unique<CHeld>(new CVariant(std::vector<double> { 0.5, -1e10 })));
        values.push_back(std::make_unique<CHeld>(new CVariant(std::vector<std::string> { "x", "y z" })));
        // Bytes that are not printable text must survive the text forms as well.
        values.push_back(std::make_unique<CHeld>(new CVariant(byteArray("\x01\x02\xff"))));
        for (const auto& value : values) {
            SCOPED_TRACE(value->variant->getType());
            CVariant* slot = value->variant;
            CVariant::CStreamer out(&slot);
            const std::string data = test::write(GetParam(), out);
            // Must be null: reading only fills an empty slot.
            CVariant* back = nullptr;
            CVariant::CStreamer in(&back);
            EXPECT_EQ(test::read(GetParam(), data, in), SERI::IStreamer::eGood) << data;
            ASSERT_NE(back, nullptr) << data;
            // The streamer leaves the new variant with a count of 0, so the test takes the first
            // reference. The ASSERT_NE before it keeps a null pointer out of CHeld.
            CHeld held(back);
            EXPECT_EQ(back->getType(), slot->getType());
            std::string expected;
            std::string got;
            // Compared as text, because equals() never finds two separate vectors equal.
            slot->toText(expected);
            back->toText(got);
            EXPECT_EQ(got, expected);
        }
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_P(VariantStreamTest, AnEmptySlotWritesTypeZeroAndReadsBackEmpty)
    {
        CVariant* slot = nullptr;
        CVariant::CStreamer out(&slot);
        const std::string data = test::write(GetParam(), out);
        CVariant* back = nullptr;
        CVariant::CStreamer in(&back);
        // A missing variant is not an error: the stream stays good and the slot stays null.
        EXPECT_EQ(test::read(GetParam(), data, in), SERI::IStreamer::eGood) << data;
        EXPECT_EQ(back, nullptr);
        if (GetParam() == EForm::eBytes) {
            // The final 0 is VARIANT_TYPE. Nothing may follow it, since type 0 has no value.
            const std::string expected = test::bytes([](SERI::CBinaryBufferWriter& w) {
                w.writeString("VARIANT");
                w.writeUShort(0);
                w.writeLong(0);
                w.writeUShort(0);
            });
            EXPECT_EQ(data, expected);
        }
    }

    INSTANTIATE_TEST_SUITE_P(Forms, VariantStreamTest, test::kAllForms, test::formTestName);

    TEST_F(VariantTest, XmlNamesTheClassAndItsAttributes)
    {
        CHeld value(new CVariant(std::int32_t { 7 }));
        CVariant* slot = value.variant;
        CVariant::CStreamer out(&slot);
        const std::string xml = test::write(EForm::eXml, out);
        EXPECT_NE(xml.find("VARIANT"), std::string::npos) << xml;
        EXPECT_NE(xml.find("VARIANT_TYPE"), std::string::npos) << xml;
        EXPECT_NE(xml.find("VARIANT_VALUE"), std::string::npos) << xml;
        CVariant* none = nullptr;
        CVariant::CStreamer empty(&none);
        // For a null slot only the type is written, so the value's name must be absent.
        EXPECT_EQ(test::write(EForm::eXml, empty).find("VARIANT_VALUE"), std::string::npos);
    }

    TEST_F(VariantTest, BadStoredValuesAreFormatErrorsNotAssertions)
    {
        // The same leading fields as for an empty slot, but with a free choice of type, so each
        // case adds only its faulty value part.
        const auto header = [](SERI::CBinaryBufferWriter& w, std::uint16_t type) {
            w.writeString("VARIANT");
            w.writeUShort(0);
            w.writeLong(0);
            w.writeUShort(type);
        };
        struct CCase {
            const char* what;
            std::string data;
            // A piece of the trace message that tells which check rejected the data.
            const char* traced;
        };
        // Type 9 is one past the byte array. The count -1 must fail although a readable 5 follows
        // it. The count 1000000 stops after the single text there is, and the last text announces
        // a length of 40 but has one character.
        const CCase cases[] = {
            { "type beyond the byte array", test::bytes([&](auto& w) { header(w, 9); }), "unknown VARIANT_TYPE 9" },
            { "negative vector count", test::bytes([&](auto& w) {
                 header(w, VECT_LONG);
                 w.writeLong(-1);
                 w.writeLong(5);
             }),
                "VARIANT_VALUE of type 5 not read" },
            { "more elements announced than there", test::bytes([&](auto& w) {
                 header(w, VECT_STRING);
                 w.writeLong(1000000);
                 w.writeString("only");
             }),
                "Bad element count 1000000 of VARIANT_VALUE, 1 read" },
            { "text cut short", test::bytes([&](auto& w) {
                 header(w, STRING);
                 w.writeUShort(40);
                 w.writeChar('a');
             }),
                "VARIANT_VALUE of type 4 not read" },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.what);
            // Drops the messages of the previous case, so that traced() can only find one from
            // this case.
            trace.records.clear();
            CVariant* back = nullptr;
            CVariant::CStreamer in(&back);
            const int state = test::read(EForm::eBytes, c.data, in);
            EXPECT_NE(state, SERI::IStreamer::eGood);
            // The variant created for the value must be gone and not left half read in the slot.
            EXPECT_EQ(back, nullptr);
            EXPECT_TRUE(traced(c.traced));
        }
        // Assertions are for faults of the caller; bad data shows in the trace and the stream
        // state only.
        EXPECT_EQ(assertions(), 0u);
    }

} // namespace
} // namespace PARI
