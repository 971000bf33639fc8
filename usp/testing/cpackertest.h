#pragma once

// For tests only: the compiler's fixture with real element and operand
// factories and a packer that writes and reads stored trees through test
// files.

#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/testing/cprocessortest.h"
#include "usp/usp/celementfactory.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/coperandfactory.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace USP::test {

class CPackerTest : public CProcessorTest {
protected:
    void SetUp() override
    {
        CProcessorTest::SetUp();
        mOperands = std::make_unique<COperandFactory>(mDefaults.get());
        mElements = std::make_unique<CElementFactory>(&mErrors, mOperands.get());
    }
    void TearDown() override
    {
        mFiles.files.clear();
        mProcessor.reset();
        mElements.reset();
        mOperands.reset();
        CProcessorTest::TearDown();
    }

    static std::string readFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::unique_ptr<CElementTreePacker> packer()
    {
        return std::make_unique<CElementTreePacker>(mElements.get(), mOperands.get(), &mErrors);
    }

    // The compact XML the packer writes of the combination.
    std::string written(const RcElementPtr& combination, std::uint16_t objectId = 0)
    {
        const auto packed = packer();
        packed->setCombination(combination);
        if (objectId != 0)
            packed->setObjectId(objectId);
        {
            SERI::CTextFileOutput output("out.usd", SERI::CTextFileOutput::eCompactXml);
            output.streamObject(*packed);
            EXPECT_EQ(output.getState(), SERI::IStreamer::eGood);
        }
        return mFiles.files["out.usd"];
    }

    // The combination the text holds; null when it does not read.
    RcElementPtr load(const std::string& text)
    {
        mFiles.files["in.usd"] = text;
        const auto loaded = packer();
        SERI::CTextFileInput input("in.usd", SERI::CTextFileOutput::eCompactXml);
        input.streamObject(*loaded);
        return input.isGood() ? loaded->getCombination() : RcElementPtr();
    }

    SERI::CTestFileAccess mFiles;
    std::unique_ptr<COperandFactory> mOperands;
    std::unique_ptr<CElementFactory> mElements;
};

} // namespace USP::test
