#pragma once

// For tests only: the fixture of the element-model tests, which records
// traces and assertions and checks that every test gives back the
// parameters, variants and commands it took, and small makers of linked
// parameters.

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "usp/usp/ccommand.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/cuspduallayeredcommand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace USP::test {

class CUspTest : public PARI::test::CPariTest {
protected:
    void SetUp() override
    {
        CPariTest::SetUp();
        mCommands = CCommand::getLiveCount();
        mDualCommands = CUspDualLayeredCommand::getLiveCount();
    }

    void TearDown() override
    {
        CCommand::limitPoolForTest(-1);
        EXPECT_EQ(CCommand::getLiveCount(), mCommands) << "commands left behind";
        EXPECT_EQ(CUspDualLayeredCommand::getLiveCount(), mDualCommands) << "dual-layered commands left behind";
        CPariTest::TearDown();
    }

    // The assertion reported as source and line.
    bool asserted(const std::string& source, std::int32_t line)
    {
        for (const TCSI::CTestTraceController::CAssertion& assertion : trace.assertions) {
            if (assertion.file == source && assertion.line == line)
                return true;
        }
        return false;
    }
    bool assertedFrom(const std::string& source)
    {
        for (const TCSI::CTestTraceController::CAssertion& assertion : trace.assertions) {
            if (assertion.file == source)
                return true;
        }
        return false;
    }

    // Parameters with a Default and optional limits.
    static PARI::CParameterPtr intParameter(PARI::PARAM_ID id, std::int32_t value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }
    static PARI::CParameterPtr intParameter(PARI::PARAM_ID id, std::int32_t value, std::int32_t min, std::int32_t max)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
    }
    static PARI::CParameterPtr floatParameter(PARI::PARAM_ID id, float value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }
    static PARI::CParameterPtr boolParameter(PARI::PARAM_ID id, bool value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }
    static RcOperandPtr link(const PARI::CParameterPtr& parameter) { return RcOperandPtr(new CControlLink(parameter)); }

    // The effective integer value.
    static std::int32_t valueOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr ? value->getInt() : -999;
    }

private:
    std::int32_t mCommands = 0;
    std::int32_t mDualCommands = 0;
};

// The fixture of a test of one factory of built-in defaults: the factory is
// made after the pools are counted and destroyed before they are checked,
// so that a test that replaces the defaults finds every parameter given
// back.
template <class TFactory> class CUspFactoryTest : public CUspTest {
protected:
    void SetUp() override
    {
        CUspTest::SetUp();
        mFactory = std::make_unique<TFactory>();
    }
    void TearDown() override
    {
        mFactory.reset();
        CUspTest::TearDown();
    }

    static std::vector<PARI::PARAM_ID> idsOf(const PARI::CParamIdKeySet& set)
    {
        std::vector<PARI::PARAM_ID> ids;
        set.toVector(ids);
        return ids;
    }

    std::unique_ptr<TFactory> mFactory;
};

} // namespace USP::test
