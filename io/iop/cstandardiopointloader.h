#pragma once

#include <list>

namespace IOPI {
class IIOPoint;
}

namespace IOP {

// Loader of the standard IO points. In the simulator every point comes
// from its provider, so the loader's list stays empty; start-up creates and
// teardown destroys it around the run.
class CStandardIOPointLoader {
public:
    static void create();
    static void destroy();
    static bool exists();
    static const std::list<IOPI::IIOPoint*>* getPoints();
};

} // namespace IOP
