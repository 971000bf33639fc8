#pragma once

namespace USP {

// Open while a stored tree is read on this thread: a class name that no
// factory knows then comes from the data, and is a format error of the
// reader rather than a fault of the program.
class CStoredTreeScope {
public:
    CStoredTreeScope();
    ~CStoredTreeScope();
    CStoredTreeScope(const CStoredTreeScope&) = delete;
    CStoredTreeScope& operator=(const CStoredTreeScope&) = delete;

    static bool isOpen();
};

} // namespace USP
