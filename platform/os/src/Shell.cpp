#include "platform/os/Shell.h"

#include "platform/os/Diagnostics.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform::os {

bool openInFileBrowser(std::string_view folder)
{
    std::string program = "xdg-open";
    if (const char* chosen = std::getenv("ZEL_FILE_BROWSER"); chosen != nullptr) {
        if (*chosen == '\0') {
            return false; // disabled
        }
        program = chosen;
    }
    // A folder must never be taken for an option of the browser.
    std::string argument(folder);
    if (!argument.empty() && argument[0] == '-') {
        argument.insert(0, "./");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = { program.data(), argument.data(), nullptr };
    pid_t child = 0;
    const int rc = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        reportDiagnostic("cannot start the file browser \"" + program + "\": " + std::strerror(rc));
        return false;
    }
    // Reaped on a thread of its own: the browser may run for long, and its
    // result is of no interest.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

} // namespace platform::os
