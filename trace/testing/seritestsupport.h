#pragma once

// For tests only: serialisable classes that use every kind of member, and
// helpers to look into trace records.

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/ccomplexmap.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isercontext.h"
#include "trace/testing/ctesttracecontroller.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace SERI::test {

class CFormTestBase : public IComplexType {
public:
    std::uint16_t getObjectId() const override { return mId; }
    void setObjectId(std::uint16_t id) override { mId = id; }
    std::int32_t getVersion() const override { return mVersion; }
    void setVersion(std::int32_t version) override { mVersion = version; }

private:
    std::uint16_t mId = 0;
    std::int32_t mVersion = 0;
};

// The message of the examples: a long "LEDID" and a bool "Activate".
class CMsgKICActivateLED : public CFormTestBase {
public:
    const char* getClassName() const override { return "CMsgKICActivateLED"; }
    void describe(ISerContext& sink) override
    {
        CSimpleAttribute<std::int32_t> led("LEDID", &ledId);
        sink.addSimpleAttribute(led);
        CSimpleAttribute<bool> activate("Activate", &active);
        sink.addSimpleAttribute(activate);
    }
    std::int32_t ledId = 0;
    bool active = false;
};

// One long and one string.
class CFormItem : public CFormTestBase {
public:
    const char* getClassName() const override { return "CFormItem"; }
    void describe(ISerContext& sink) override
    {
        CSimpleAttribute<std::int32_t> n("N", &number);
        sink.addSimpleAttribute(n);
        CSimpleAttribute<std::string> t("Text", &text);
        sink.addSimpleAttribute(t);
    }
    std::int32_t number = 0;
    std::string text;
};

// Every kind of member, in a fixed order.
class CFormAll : public CFormTestBase {
public:
    CFormAll() = default;
    CFormAll(const CFormAll&) = delete;
    CFormAll& operator=(const CFormAll&) = delete;
    ~CFormAll() override
    {
        delete message;
        for (auto* item : items)
            delete item;
        for (auto& entry : map)
            delete entry.second;
    }
    const char* getClassName() const override { return "CFormAll"; }
    void describe(ISerContext& sink) override
    {
        CSimpleAttribute<std::int32_t> a("Long", &longValue);
        sink.addSimpleAttribute(a);
        CSimpleAttribute<std::uint16_t> b("UShort", &ushortValue);
        sink.addSimpleAttribute(b);
        CSimpleAttribute<std::int16_t> c("Short", &shortValue);
        sink.addSimpleAttribute(c);
        CSimpleAttribute<std::uint32_t> d("ULong", &ulongValue);
        sink.addSimpleAttribute(d);
        CSimpleAttribute<double> e("Double", &doubleValue);
        sink.addSimpleAttribute(e);
        CSimpleAttribute<float> f("Float", &floatValue);
        sink.addSimpleAttribute(f);
        CSimpleAttribute<bool> g("Flag", &flag);
        sink.addSimpleAttribute(g);
        CSimpleAttribute<std::string> h("Name", &name);
        sink.addSimpleAttribute(h);
        CSimpleOptionalAttribute<std::string> i("Comment", &comment, std::string("none"));
        sink.addSimpleAttribute(i);
        CSimpleAttribute<BTI::CByteArray> j("Bytes", &bytes);
        sink.addSimpleAttribute(j);
        CSimpleCollection<std::vector<std::int32_t>> k("Values", &values);
        sink.addCollection(k);
        CSimpleCollection<std::vector<std::string>> l("Words", &words);
        sink.addCollection(l);
        CComplexAttribute m("Message", &message, &CGlobalFactory::getInstance());
        sink.addComplexAttribute(m);
        CComplexCollection<std::vector<CFormItem*>> n("Items", &items, &CGlobalFactory::getInstance());
        sink.addCollection(n);
        CComplexMap<std::map<std::string, CFormItem*>> o("Map", &CGlobalFactory::getInstance(), &map);
        sink.addCollection(o);
    }

    std::int32_t longValue = 0;
    std::uint16_t ushortValue = 0;
    std::int16_t shortValue = 0;
    std::uint32_t ulongValue = 0;
    double doubleValue = 0;
    float floatValue = 0;
    bool flag = false;
    std::string name;
    std::string comment = "none";
    BTI::CByteArray bytes;
    std::vector<std::int32_t> values;
    std::vector<std::string> words;
    CMsgKICActivateLED* message = nullptr;
    std::vector<CFormItem*> items;
    std::map<std::string, CFormItem*> map;
};

// A long collection "Values" only.
class CFormValues : public CFormTestBase {
public:
    const char* getClassName() const override { return "CFormValues"; }
    void describe(ISerContext& sink) override
    {
        CSimpleCollection<std::vector<std::int32_t>> k("Values", &values);
        sink.addCollection(k);
    }
    std::vector<std::int32_t> values;
};

// One optional long "Count" (default 7) and one string "Name".
class CFormOptional : public CFormTestBase {
public:
    const char* getClassName() const override { return "CFormOptional"; }
    void describe(ISerContext& sink) override
    {
        CSimpleOptionalAttribute<std::int32_t> count("Count", &this->count, 7);
        sink.addSimpleAttribute(count);
        CSimpleAttribute<std::string> n("Name", &name);
        sink.addSimpleAttribute(n);
    }
    std::int32_t count = 7;
    std::string name;
};

// Registers the classes above with the global factory once.
inline void registerFormClasses()
{
    static const bool registered = [] {
        auto& factory = CGlobalFactory::getInstance();
        if (!factory.isRegistered("CMsgKICActivateLED"))
            registerClass("CMsgKICActivateLED", &createInstance<CMsgKICActivateLED>);
        if (!factory.isRegistered("CFormItem"))
            registerClass("CFormItem", &createInstance<CFormItem>);
        return true;
    }();
    (void)registered;
}

// A record's expected bytes, written as numbers and characters.
inline std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

// Whether any record of the controller holds the text.
inline bool traced(const TCSI::CTestTraceController& controller, const std::string& text)
{
    return std::any_of(controller.records.begin(), controller.records.end(),
        [&](const std::string& record) { return record.find(text) != std::string::npos; });
}

} // namespace SERI::test
