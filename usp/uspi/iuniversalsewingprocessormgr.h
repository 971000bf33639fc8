#pragma once

namespace USPI {

class IUniversalSewingProcessor;

// Hands out processor facades: the one the sewing controller shares, and
// private ones, each on a composition root of its own.
class IUniversalSewingProcessorMGR {
public:
    virtual ~IUniversalSewingProcessorMGR() = default;
    // The shared facade, made on the first call.
    virtual IUniversalSewingProcessor* getIUniversalSewingProcessor() = 0;
    // A new facade on every call; the caller owns it.
    virtual IUniversalSewingProcessor* createIUniversalSewingProcessor() = 0;
    // The shared facade's user lets it go on its own thread, the one its
    // elements count on (a later call of the getter makes a new one).
    virtual void releaseIUniversalSewingProcessor() = 0;

    // Null before registration.
    static IUniversalSewingProcessorMGR* getInstance();
    // A null or second manager is a fault of the caller.
    static void setInstance(IUniversalSewingProcessorMGR* manager);
    // Forgets the manager when it is the one registered.
    static void clearInstance(IUniversalSewingProcessorMGR* manager);
};

} // namespace USPI
