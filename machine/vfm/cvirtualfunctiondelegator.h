#pragma once

#include "machine/vfm/ivirtualfunctioncb.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VFM {

class CKeyCodeMapEntry;
class CVirtualFunctionDelegator;

// One key of a function in one handler: whether that key is down.
class CKeyStateReflector {
public:
    CKeyStateReflector(const CKeyCodeMapEntry& entry, std::uint16_t keyCode, CVirtualFunctionDelegator* delegator);

    // The key went down or up: the function is evaluated.
    void onKey(bool pressed);

    const CKeyCodeMapEntry& getEntry() const { return mEntry; }
    std::uint16_t getKeyCode() const { return mKeyCode; }
    bool isPressed() const { return mPressed; }

private:
    const CKeyCodeMapEntry& mEntry;
    std::uint16_t mKeyCode;
    bool mPressed = false;
    CVirtualFunctionDelegator* mDelegator;
};

// The reflectors of one key in one handler, those out of arbitration
// (priority 0) and those in it, each list in order of attachment.
class CKeyStateReflectorRegistry {
public:
    void attach(CKeyStateReflector* reflector);
    // False when it is not attached.
    bool detach(CKeyStateReflector* reflector);
    // Tells the unconditional reflectors, then those that win the
    // arbitration.
    void onKey(bool pressed);

    const std::vector<CKeyStateReflector*>& getUnconditional() const { return mUnconditional; }
    const std::vector<CKeyStateReflector*>& getArbitrated() const { return mArbitrated; }

private:
    std::vector<CKeyStateReflector*> mUnconditional;
    std::vector<CKeyStateReflector*> mArbitrated;
};

// One map entry in use in one handler: a reflector per key (in the entry's
// order) and the stack of callbacks; only the one on top is called.
class CVirtualFunctionDelegator : public IVirtualFunctionCB {
public:
    explicit CVirtualFunctionDelegator(const CKeyCodeMapEntry& entry);

    // Fires when the entry's keys are as it wants them.
    void evaluate();
    // The top callback, after the key click.
    void onVirtualFunction() override;

    void push(IVirtualFunctionCB* callback);
    // Whether the callback was on top (and left).
    bool popIfTop(IVirtualFunctionCB* callback);
    bool hasCallbacks() const { return !mCallbacks.empty(); }

    const CKeyCodeMapEntry& getEntry() const { return mEntry; }
    std::vector<std::unique_ptr<CKeyStateReflector>>& getReflectors() { return mReflectors; }

private:
    const CKeyCodeMapEntry& mEntry;
    std::vector<std::unique_ptr<CKeyStateReflector>> mReflectors;
    std::vector<IVirtualFunctionCB*> mCallbacks;
};

} // namespace VFM
