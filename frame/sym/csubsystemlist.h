#pragma once

#include <functional>
#include <list>

namespace SYMI {
class ISubSystemMGR;
}

namespace SYM {

class CSubSystemRunner;

// The runners in boot order, with the system manager's cursor. Used only on
// the system manager's thread.
class CSubSystemList {
public:
    void append(CSubSystemRunner* runner);

    // Cursor to the first runner (the end when the list is empty).
    void first();
    void last();
    // False when the cursor has reached the end.
    bool next();
    // False, cursor unchanged, at the first runner.
    bool previous();
    // Cursor to the first runner whose relations are not resolved; false
    // (cursor at the end) when there is none.
    bool findFirstUnresolved();
    void markCurrentResolved();
    // Moves the manager's runner directly in front of the runner at the
    // cursor, unless it already comes first. The cursor stays on its runner.
    void moveInFrontOfCurrent(SYMI::ISubSystemMGR* manager);

    // Null when the cursor is at the end.
    CSubSystemRunner* current() const;
    bool isEmpty() const { return mRunners.empty(); }

    void sendSystemInitialized();
    // Whether the system-initialised step went out (messaging starts in it).
    bool hasSentSystemInitialized() const { return mSystemInitializedSent; }
    void sendSystemCalibrated();
    void forEach(const std::function<void(CSubSystemRunner&)>& action);

private:
    void renumber();

    std::list<CSubSystemRunner*> mRunners;
    std::list<CSubSystemRunner*>::iterator mCursor = mRunners.end();
    bool mSystemInitializedSent = false;
};

} // namespace SYM
