#pragma once

#include <cstdint>

namespace USP {

// The thread that a counted object of the element model belongs to. Element
// trees, command lists and repeat conditions are used by one thread at a
// time and count their references without atomics; in debug builds every
// change of a count checks that it runs on the owning thread, so that a tree
// reached from a second thread is reported instead of corrupting its counts.
// The owner is the constructing thread until handOver(); after it the next
// thread that counts the object becomes its owner. Objects made, or taken
// over, under an OSSI::CHandOverScope are handed over when it closes.
class CThreadBinding {
public:
    CThreadBinding();
    // A copy belongs to the copying thread.
    CThreadBinding(const CThreadBinding&)
        : CThreadBinding()
    {
    }
    CThreadBinding& operator=(const CThreadBinding&) { return *this; }
#ifndef NDEBUG
    ~CThreadBinding();
#endif

    // An assertion report when the calling thread is not the owner.
    void check();
    // Gives the object up before another thread takes it.
    void handOver();

private:
#ifndef NDEBUG
    static constexpr std::uint32_t kNoOwner = 0;
    std::uint32_t mOwner;
#endif
};

} // namespace USP
