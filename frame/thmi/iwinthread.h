#pragma once

class OMThread;

namespace THMI {

// Holder of the UI thread ("WinThread"), implemented by the UI layer.
class IWinThread {
public:
    virtual ~IWinThread() = default;
    // The UI thread, created on first use; null once it was terminated.
    virtual OMThread* getThread() = 0;
    // Once: ends the UI thread; later calls do nothing.
    virtual void terminate() = 0;

    // The one holder of the process. A second registration is a failed
    // assertion, as are getInstance and releaseInstance without one.
    static void registerInstance(IWinThread* holder);
    static IWinThread* getInstance();
    static bool hasInstance();
    // Terminates the UI thread and clears the slot; the holder is not deleted.
    static void releaseInstance();
};

} // namespace THMI
