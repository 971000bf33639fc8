#pragma once

#include "ui/uif/iuifreferencecounted.h"

namespace UICUtil {

// The reference a UI thing takes on itself between create and terminate,
// so that the UI tree keeps it alive: taken once, dropped once.
class CUISelfReference {
public:
    void take(UIF::IUIFReferenceCounted& self)
    {
        if (!mHeld) {
            mHeld = true;
            self.addRef();
        }
    }
    // The last reference may go with it: nothing of self is touched after.
    void drop(UIF::IUIFReferenceCounted& self)
    {
        if (mHeld) {
            mHeld = false;
            self.release();
        }
    }
    bool isHeld() const { return mHeld; }

private:
    bool mHeld = false;
};

} // namespace UICUtil
