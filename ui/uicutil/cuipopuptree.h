#pragma once

class PegThing;

namespace UIF {
class CUIFWidget;
}

namespace UICUtil {

// The widget tree of a popup while it is open: built anew on each opening,
// wrapped in a dialog on the parent, and handed to the framework to remove
// on closing. UI thread.
class CUIPopupTree {
public:
    // Beep type 0, then the tree; nothing while open. A modal opening
    // returns once the dialog has closed.
    template <class Build> void open(Build build, PegThing* parent, bool modal)
    {
        if (mShown)
            return;
        begin();
        present(build(), parent, modal);
    }
    // Nothing while closed.
    void close();

    bool isShown() const { return mShown; }
    UIF::CUIFWidget* getRoot() const { return mRoot; }

private:
    void begin();
    void present(UIF::CUIFWidget* root, PegThing* parent, bool modal);

    bool mShown = false;
    UIF::CUIFWidget* mRoot = nullptr;
};

} // namespace UICUtil
