#pragma once

// For tests only: a data folder with the file-access factory registered on
// it, a trace controller that keeps the lines, and Python 3 to make and
// look into fixture files.

#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/testing/Isolation.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace PLA::test {

// The PC factory with a free space the test sets.
class CSpaceFactory : public FSAWin32::CFileAccessFactory {
public:
    using FSAWin32::CFileAccessFactory::CFileAccessFactory;
    std::uint64_t getFreeSpace(const std::string&) override { return freeSpace; }
    std::uint64_t freeSpace = std::numeric_limits<std::uint64_t>::max();
};

// Runs the Python 3 code in the folder (with os, struct, sys, zipfile and
// zlib imported); its standard output.
inline std::string runPython(const std::filesystem::path& folder, const std::string& code)
{
    const auto script = folder / "fixture.py";
    {
        std::ofstream out(script);
        out << "import os, struct, sys, zipfile, zlib\n" << code << "\n";
    }
    const std::string command = "cd '" + folder.string() + "' && python3 fixture.py";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << code;
    }
    std::filesystem::remove(script);
    return output;
}

class CDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace.connected = true;
        FSAI::IAbstractFactory::registerInstance(&files);
    }
    void TearDown() override { FSAI::IAbstractFactory::unregisterInstance(&files); }

    bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }
    std::size_t assertions() { return trace.assertionCount(); }

    bool exists(const std::string& name) const { return std::filesystem::exists(data / name); }
    std::string contents(const std::string& name) const
    {
        std::ifstream in(data / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& name, const std::string& text) const { data.folder().write(name, text); }

    // Runs the Python 3 code in the data folder; its standard output.
    std::string python(const std::string& code) const { return runPython(data.path(), code); }
    // Runs a shell command in the data folder; whether it succeeded.
    bool shell(const std::string& command) const
    {
        return std::system(("cd '" + data.path().string() + "' && { " + command + "; } >/dev/null").c_str()) == 0;
    }

    platform::testing::TempDataFolder data;
    CSpaceFactory files { data.path() };
    TCSI::CTestTraceController trace;
};

} // namespace PLA::test
