#include "io/pfewin32/cregistry.h"

#include "io/testing/pfetestsupport.h"

#include "platform/os/Registry.h"
#include "platform/testing/Isolation.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cstring>

namespace PFEWin32 {
namespace {

    namespace reg = platform::os::reg;

    struct CStored {
        reg::Status status = reg::Status::NotFound;
        reg::Type type = reg::Type::None;
        std::uint32_t size = 0;
        unsigned char bytes[512] = {};
    };

    CStored query(const std::string& key, const std::string& name)
    {
        CStored stored;
        auto opened = reg::Key::createOrOpen(key);
        stored.size = sizeof(stored.bytes);
        if (opened)
            stored.status = opened->query(name, stored.type, stored.bytes, stored.size);
        return stored;
    }

    TEST(RegistryStore, KeepsSavedValuesAsDoublesAndTheEepromUnderTheDwordTag)
    {
        platform::testing::TempRegistry file;
        TCSI::CTestTraceController trace;
        CRegistry store;
        EXPECT_EQ(store.getBaseKey(), "Software\\Velmora\\Zel\\zelsim");

        store.writeValue("PFE\\Expressions\\panel.Knob", "Value", 2.5);
        const CStored saved = query("Software\\Velmora\\Zel\\zelsim\\PFE\\Expressions\\panel.Knob", "Value");
        ASSERT_EQ(saved.status, reg::Status::Ok);
        EXPECT_EQ(saved.type, reg::Type::Binary);
        ASSERT_EQ(saved.size, 8u);
        double value = 0.0;
        std::memcpy(&value, saved.bytes, 8);
        EXPECT_DOUBLE_EQ(value, 2.5);

        const std::uint8_t block[256] = { 1, 2, 3 };
        store.writeEeprom(0, block, 256);
        const std::uint8_t request[5] = { 9, 8, 7, 6, 5 };
        store.writeEeprom(300, request, 5);
        const CStored zero = query("Software\\Velmora\\Zel\\zelsim\\EEPROM", "0");
        EXPECT_EQ(zero.type, reg::Type::Dword);
        EXPECT_EQ(zero.size, 256u);
        const CStored above = query("Software\\Velmora\\Zel\\zelsim\\EEPROM", "300");
        EXPECT_EQ(above.type, reg::Type::Dword);
        EXPECT_EQ(above.size, 5u);

        // A missing value leaves the double alone; a value of another type is a
        // program error.
        double untouched = 1.25;
        store.readValue("PFE\\Expressions\\none", "Value", untouched);
        EXPECT_DOUBLE_EQ(untouched, 1.25);
        EXPECT_TRUE(trace.assertions.empty());
        auto key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\zelsim\\PFE\\Expressions\\odd");
        ASSERT_TRUE(key);
        const std::uint32_t dword = 7;
        key->set("Value", reg::Type::Dword, &dword, 4);
        store.readValue("PFE\\Expressions\\odd", "Value", untouched);
        EXPECT_DOUBLE_EQ(untouched, 1.25);
        EXPECT_EQ(trace.assertions.size(), 1u);
    }

    class RegistryStoreTest : public PFE::test::PfeTest {};

    TEST_F(RegistryStoreTest, ASavedValueWhoseNameMakesTooLongAKeyIsRefusedWithAnError)
    {
        CRegistry store;
        const std::string name = "PFE\\Expressions\\" + std::string(520, 'n');
        store.writeValue(name, "Value", 2.5);
        EXPECT_TRUE(takeAssertions().empty());
        const auto lines = takeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "2 the value of " + name + " cannot be saved: no such key can be kept");
        double untouched = 1.25;
        store.readValue(name, "Value", untouched);
        EXPECT_DOUBLE_EQ(untouched, 1.25);
    }

} // namespace
} // namespace PFEWin32
