#pragma once

// What the readers of outside data expect of a running system, set up once
// per process for the fuzz targets and their replay: the framework on its
// virtual clock, the OS services, a trace controller, the file access and
// the factories. A failed assertion of the program (ZEL_ASSERT or one of the
// framework) ends the process: outside data must never raise one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class OMThread;

namespace SERI {
class IComplexType;
}

namespace FUZZ {

// The framework (virtual clock), the OS services and the trace controller.
// Trace records are written in full and then dropped.
void useFramework();

// The file access: while set, every file name reads as the given text;
// otherwise no file exists. Writes go nowhere.
void serveFiles(const std::string* content);

// The serialisation test classes, which hold every kind of member, made
// one after the other (every kind of member, a message, a collection, an
// optional member) and handed to read.
void readEveryFormClass(const std::function<void(SERI::IComplexType&)>& read);
// Each of them read from the text as an object file of that form (one of
// CTextFileOutput's forms) is read.
void readEveryFormClassFromFile(const std::string& text, int form);

// The thread manager, every class the start-up routine enters into the
// factories, and the session thread "CSI" scripts run on.
OMThread& useScriptThread();

// Runs the work on the thread and waits until every framework thread is
// quiet again.
void runOn(OMThread& thread, std::function<void()> work);
// Waits until every framework thread is quiet; a hang ends the process.
void settle();

inline std::string text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace FUZZ

// The entry point of each target, called by libFuzzer or by the replay.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
