/*
 * Here are the actions behind the simulator panel's buttons and the model of a key LED. The folder
 * action tries the application data folder, then a folder named after the program in the common
 * data folder, and opens the device folder inside the first one that exists. Its outcome is
 * reported by trace texts alone, since execute returns nothing.
 */
#include "ui/uicsim/cuisimpanelactions.h"

#include "platform/os/Files.h"
#include "platform/os/Shell.h"
#include "platform/os/Signals.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicsim/uicsimtrace.h"

#include <system_error>

namespace UICSim {

namespace {
    void info(const std::string& text) { traceText(TCSI::eTraceInfo, text); }

    std::string asFolder(const std::filesystem::path& path)
    {
        // The paths are joined by plain concatenation, so a folder must end in a slash; one
        // already there is not doubled.
        std::string text = path.string();
        if (text.empty() || text.back() != '/')
            text += '/';
        return text;
    }

    bool isFolder(const std::string& path)
    {
        // The error_code overload does not throw for a path that cannot be examined; it returns
        // false, so such a path counts as missing.
        std::error_code error;
        return std::filesystem::is_directory(path, error);
    }
} // namespace

std::string CUISimActionOpenEbyStitchFolder::productFolderName(const std::string& programPath)
{
    // The last occurrence is taken, so an install folder of the same name earlier in the path is
    // passed over. The dot is searched from there on, which keeps dots in leading folders out of
    // it.
    const std::size_t start = programPath.rfind(kProductName);
    if (start == std::string::npos)
        return {};
    const std::size_t dot = programPath.find('.', start);
    if (dot == std::string::npos)
        return {};
    return programPath.substr(start, dot - start);
}

void CUISimActionOpenEbyStitchFolder::execute(UIF::CUIFWidget* /*widget*/)
{
    const std::string candidate = asFolder(platform::os::appDataCandidate());
    info("Try if path: " + candidate + " exists");
    if (isFolder(candidate)) {
        openIn(candidate);
        return;
    }
    info("Couldn't find path: " + candidate);
    const auto common = platform::os::commonAppDataFolder();
    const std::string root = common ? asFolder(*common) : std::string("/");
    const std::string name = productFolderName(platform::os::programPath().string());
    // Without the program's name the device folder would land at the top
    // of the user's data folder: nothing is made there.
    const std::string next = name.empty() ? root : root + name + "/";
    if (!name.empty()) {
        info("Try next path: " + next + " exists");
        if (isFolder(next)) {
            openIn(next);
            return;
        }
    }
    info("Couldn't find folder: " + next);
}

void CUISimActionOpenEbyStitchFolder::openIn(const std::string& directory) const
{
    const std::string folder = directory + kDeviceFolderName + "/";
    info("Try to create folder: " + folder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The folder itself is the test of success, not the error code: one that already existed is as
    // good as one just made.
    if (!isFolder(folder)) {
        info("Couldn't create folder: " + folder + " (do you have write permission?)");
        return;
    }
    info("Try to open explorer: " + folder);
    platform::os::openInFileBrowser(folder);
}

void CUISimActionTerminate::execute(UIF::CUIFWidget* /*widget*/)
{
    // The action may be executed again while the shutdown is under way; the flag keeps that from
    // raising a second request.
    if (mRequested)
        return;
    mRequested = true;
    platform::os::requestTermination();
}

CUISimModelKeyLED::CUISimModelKeyLED(std::int32_t ledId)
    : mLedId(ledId)
{
}

void CUISimModelKeyLED::onMessage(const KICI::CMsgKICActivateLED& message)
{
    if (message.mLEDID != mLedId)
        return;
    // The state is stored before the listeners are told, so one that calls isSelected from its
    // callback reads the new value.
    mLedOn = message.mActivate;
    notifyListeners();
}

} // namespace UICSim
