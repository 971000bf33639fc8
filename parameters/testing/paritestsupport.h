#pragma once

// For tests only: a fixture that records traces and assertions and checks
// that every test gives back the pool blocks it took, and helpers that
// stream one object through each serialised form.

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparameteradditionaldata.h"
#include "parameters/pari/cvariant.h"
#include "frame/mmu/cuntypedmempool.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/seri/cobj2stringstreamer.h"
#include "trace/seri/cobj2xmlenvstreamer.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstring2objstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace PARI::test {

// Values of every kind and of extreme size, as a PC may publish them for any
// parameter: each call makes a new one (or none), owned by the caller.
inline std::vector<std::function<CVariant*()>> valuesOfEveryKind()
{
    return {
        [] { return nullptr; },
        [] { return new CVariant("abc"); },
        [] { return new CVariant(std::vector<std::int32_t> { 1, 2 }); },
        [] { return new CVariant(std::vector<double> {}); },
        [] { return new CVariant(true); },
        [] { return new CVariant(std::int32_t { -1 }); },
        [] { return new CVariant(std::int32_t { 2147483647 }); },
        [] { return new CVariant(-1.0e30F); },
    };
}

// A parameter with the given value, or without any value.
template <class T> CParameterPtr param(std::int32_t id, T value)
{
    return CParameterPtr(new CParameter(static_cast<PARAM_ID>(id), new CVariant(value)));
}
inline CParameterPtr emptyParam(std::int32_t id) { return CParameterPtr(new CParameter(static_cast<PARAM_ID>(id))); }
// A parameter with its default, range and temporary value.
inline CParameterPtr rangedParam(std::int32_t id, float defaultValue, float min, float max, float value)
{
    CParameterPtr p(
        new CParameter(static_cast<PARAM_ID>(id), new CVariant(defaultValue), new CVariant(min), new CVariant(max)));
    p->setTempValue(new CVariant(value));
    return p;
}

enum class EForm { eBytes, eXml, eCompact, eText };

inline const char* formName(EForm form)
{
    switch (form) {
    case EForm::eBytes:
        return "byte stream";
    case EForm::eXml:
        return "XML";
    case EForm::eCompact:
        return "compact XML";
    default:
        return "text";
    }
}

inline const auto kAllForms = ::testing::Values(EForm::eBytes, EForm::eXml, EForm::eCompact, EForm::eText);

// The name of a test of every form.
inline std::string formTestName(const ::testing::TestParamInfo<EForm>& info)
{
    std::string name = formName(info.param);
    std::erase(name, ' ');
    return name;
}

// The object written in the form.
inline std::string write(EForm form, SERI::IComplexType& object)
{
    std::string data;
    if (form == EForm::eBytes) {
        SERI::CBinaryBufferWriter writer(data);
        SERI::CObj2ByteStream streamer(&writer);
        streamer.streamObject(object);
        writer.flush();
        return data;
    }
    SERI::CStringBufferWriter writer(data);
    if (form == EForm::eXml) {
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(object);
    } else if (form == EForm::eCompact) {
        writer.writeBlock("<root>\r\n", 8);
        SERI::CObj2XMLENVStreamer streamer(&writer);
        streamer.streamObject(object);
        writer.writeBlock("</root>\r\n", 9);
    } else {
        SERI::CObj2StringStreamer streamer(&writer);
        streamer.streamObject(object);
    }
    writer.flush();
    return data;
}

// Reads the object from data in the form; the streamer's state.
inline int read(EForm form, const std::string& data, SERI::IComplexType& object)
{
    if (form == EForm::eBytes) {
        SERI::CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
        SERI::CByteStream2Obj streamer(&reader);
        streamer.streamObject(object);
        return streamer.getState();
    }
    SERI::CStringBufferReader reader(data.c_str(), static_cast<std::int32_t>(data.size()));
    if (form == EForm::eXml) {
        SERI::CXML2ObjStreamer streamer(&reader);
        streamer.streamObject(object);
        return streamer.getState();
    }
    if (form == EForm::eCompact) {
        SERI::CXMLENV2ObjStreamer streamer(&reader);
        streamer.streamObject(object);
        return streamer.getState();
    }
    SERI::CString2ObjStreamer streamer(&reader);
    streamer.streamObject(object);
    return streamer.getState();
}

// Bytes written by hand through a binary writer.
inline std::string bytes(const std::function<void(SERI::CBinaryBufferWriter&)>& fill)
{
    std::string data;
    SERI::CBinaryBufferWriter writer(data);
    fill(writer);
    writer.flush();
    return data;
}

// The blocks of the parameter model's pools in use when it is made; a test
// gives back every block it took.
class CPoolCheck {
public:
    CPoolCheck()
        : mVariants(CVariant::getPool().getUsedCount())
        , mParameters(CParameter::getPool().getUsedCount())
        , mAdditional(CParameterAdditionalData::getPool().getUsedCount())
    {
    }

    void expectReturned() const
    {
        CVariant::limitPoolForTest(-1);
        CParameter::limitPoolForTest(-1);
        CParameterAdditionalData::limitPoolForTest(-1);
        EXPECT_EQ(CVariant::getPool().getUsedCount(), mVariants) << "variants left behind";
        EXPECT_EQ(CParameter::getPool().getUsedCount(), mParameters) << "parameters left behind";
        EXPECT_EQ(CParameterAdditionalData::getPool().getUsedCount(), mAdditional) << "additional data left behind";
    }

private:
    std::int32_t mVariants;
    std::int32_t mParameters;
    std::int32_t mAdditional;
};

class CPariTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace.connected = true;
        mPools = CPoolCheck();
    }

    void TearDown() override { mPools.expectReturned(); }

    std::size_t assertions() { return trace.assertionCount(); }
    bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }

    TCSI::CTestTraceController trace;

private:
    CPoolCheck mPools;
};

} // namespace PARI::test
