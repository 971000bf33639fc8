#pragma once

#include <span>
#include <string>

#include "frame/root/registrationinventory.h"

namespace ROOT {

// --- The console --------------------------------------------------------------

using THideConsoleFn = void (*)();

// The console display flag of the start-up: "DisplayItems" of
// "Software\Velmora\Zel\PFGWin32", created as 0 when missing. A flag of 0 (or
// a key that cannot be had) hides the console through hide; true when the
// console stays visible.
bool applyConsoleDisplayFlag(THideConsoleFn hide = nullptr);

// --- The program path -----------------------------------------------------------

// Entry 0 of the argument vector; the built-in default (the development data
// folder) without one. The start-up hands it to the file-system commands.
std::string selectProgramPath(int argc, char** argv);
const char* getDefaultProgramPath();

// --- Registrations and managers ---------------------------------------------------

// Runs the registration routine of every built module: their message,
// command and serialisable classes enter their factories by name.
void registerClasses();
// The module codes (as the inventory spells them) whose routines
// registerClasses runs, with the factories they fill so far.
std::span<const CBuiltRegistrations> getRegisteredModules();

// The subsystem managers the start-up routine creates, in creation order.
struct CManagerEntry {
    const char* name;
    // Constructs the manager, gives it its thread and registers it.
    void (*create)();
};
std::span<const CManagerEntry> getManagerTable();

// --- The start-up routine ---------------------------------------------------------

// Its steps, for a framework that is initialised and not yet started:
// the process-wide services in their order with every registration, ending
// with the system manager; the managers of the table; after the system has
// terminated, the services in their teardown order (the framework's
// clean-up is left to the caller).
void createServices();
void createManagers();
void destroyServices();

// The composition root: 1 when the execution framework refuses to
// initialise (nothing is created then), 0 after an orderly termination,
// which SIGINT or SIGTERM asks for.
int runStartUp(int argc, char** argv);

// The framework's assertions (an event a state can never receive, a thread
// that could not be made) take the system's assertion path: its text to the
// diagnostic output, then the report to the trace controller and the abort
// hook. runStartUp installs it before the framework starts.
void reportFrameworkAssertion(const char* file, int line, const char* text);

} // namespace ROOT
