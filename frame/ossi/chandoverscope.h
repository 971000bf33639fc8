#pragma once

#include <cstdint>
#include <unordered_set>

namespace OSSI {

// Objects that belong to the thread that made them keep that thread's id in
// an owner word (0: no owner yet, the next thread that uses the object takes
// it). A service thread that builds a result for another thread opens a
// scope around the work: the owner words of the objects made on it meanwhile
// are kept, and closing the scope clears those of the objects still alive,
// so that the thread the result goes to takes them. Scopes nest; the
// outermost one hands over.
class CHandOverScope {
public:
    CHandOverScope();
    ~CHandOverScope();
    CHandOverScope(const CHandOverScope&) = delete;
    CHandOverScope& operator=(const CHandOverScope&) = delete;

    // From the bound objects: made and destroyed on the calling thread.
    static void made(std::uint32_t* owner);
    static void gone(std::uint32_t* owner);

private:
    CHandOverScope* mOuter;
    std::unordered_set<std::uint32_t*> mOwners;
};

} // namespace OSSI
