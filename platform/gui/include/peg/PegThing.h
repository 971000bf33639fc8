#pragma once

#include <array>
#include <cstdint>

#include "peg/PegMessage.h"
#include "peg/PegTypes.h"

class OMThread;
class PegMessageQueue;
class PegPresentationManager;
class PegScreen;

// A node of the kit's tree: its outer, client and clip rectangles in screen
// coordinates, its parent and children, and the words the widgets keep in it.
// The first child is the front-most: it takes the pointer first and is drawn
// last. A parent owns its children and deletes them with itself.
//
// Every thing is used on the framework thread that made it; debug builds
// report any other use through the framework's assertion hook.
class PegThing {
public:
    // Status bits.
    static constexpr std::uint16_t statusShown = 0x0001;
    static constexpr std::uint16_t statusTakesFocus = 0x0004; // keys go to the nearest such thing under the last press
    static constexpr std::uint16_t statusSelectable = 0x0400;
    static constexpr std::uint16_t statusHasCapture = 0x0800;
    static constexpr std::uint16_t statusKeepShown = 0x2000; // dialogs opened over it hide nothing
    static constexpr std::uint16_t statusDialogLayer = 0x4000;
    static constexpr std::uint16_t statusContainer = 0x8000; // kept for the widgets; the kit places nothing by it

    // Type bytes.
    static constexpr std::uint8_t typeThing = 1;
    static constexpr std::uint8_t typeWindow = 2;
    static constexpr std::uint8_t typeDecoratedWindow = 3;
    static constexpr std::uint8_t typeDialog = 4;
    static constexpr std::uint8_t typeMessageWindow = 5;
    static constexpr std::uint8_t typePresentationManager = 6;
    static constexpr std::uint8_t typeTextButton = 7;
    static constexpr std::uint8_t typeWidget = 80; // 'P': the framework's widgets

    // Colour slots of setColor and getColor.
    static constexpr int colorFill = 0;
    static constexpr int colorText = 1;
    static constexpr int colorFrame = 2;
    static constexpr int colorTitle = 3;
    static constexpr int colorTitleText = 4;
    static constexpr int colorCount = 5;

    explicit PegThing(const PegRect& rect = PegRect(), std::uint16_t id = 0, std::uint16_t style = 0);
    virtual ~PegThing();
    PegThing(const PegThing&) = delete;
    PegThing& operator=(const PegThing&) = delete;

    // The message handler. The base resizes on resize (4), sets and clears
    // the shown bit of the thing and its children on show (8) and hide (7),
    // repaints on draw (14), and hands pointer and key messages it is given
    // to the parent: a thing takes such a message by not passing it here.
    virtual int message(const PegMessage& msg);
    virtual void draw();
    // Links child in front of the other children (or moves it there), sends
    // it show when this thing is shown, and draws it when asked.
    virtual void addChild(PegThing* child, bool draw = true);
    virtual void addChildAtEnd(PegThing* child, bool draw = true);
    // Links child right behind after, one of the children.
    virtual void addChildAfter(PegThing* child, PegThing* after, bool draw = true);
    // Sends hide to a shown child, then unlinks it; this thing itself is
    // removed from its own parent.
    virtual void removeChild(PegThing* child, bool draw = true);
    virtual void setColor(int index, std::uint32_t color);
    virtual std::uint32_t getColor(int index) const;
    // Moves child (linked or not) to the middle of the client area.
    virtual void centerChild(PegThing* child);
    // The shown children, the back-most first.
    virtual void drawChildren();
    // New outer rectangle; the client area and the clip rectangles follow,
    // children stay where they are.
    virtual void resize(const PegRect& rect);
    // The front-most, deepest shown thing of this subtree whose clip
    // rectangle holds point; none when this thing's does not.
    virtual PegThing* findThingAt(const PegPoint& point);
    virtual void addStatus(std::uint16_t bits);
    virtual void clearStatus(std::uint16_t bits);
    virtual void setStyle(std::uint16_t style);
    virtual std::uint16_t getStyle() const;
    // Recomputes the client area from the outer rectangle (the whole of it
    // for a thing).
    virtual void initClient();
    virtual PegPoint centerPoint() const;
    // Posts id * 16 + signal + 128 to the parent when the mask holds the signal.
    virtual void sendSignal(int signal);
    // Moves this thing and its children.
    virtual void shift(int dx, int dy, bool draw = false);
    // Key messages that reach the base handler: handed to the parent.
    virtual int keyMessage(const PegMessage& msg);

    PegThing* parent() const { return mParent; }
    PegThing* first() const { return mFirst; }
    PegThing* next() const { return mNext; }
    bool isShown() const { return (mStatus & statusShown) != 0; }
    bool hasStatus(std::uint16_t bits) const { return (mStatus & bits) == bits; }
    // True for this thing and every thing below it.
    bool isInside(const PegThing* ancestor) const;

    std::uint16_t getStatus() const { return mStatus; }
    std::uint16_t getId() const { return mId; }
    void setId(std::uint16_t id) { mId = id; }
    std::uint8_t getType() const { return mType; }
    void setType(std::uint8_t type) { mType = type; }
    std::uint16_t getSignals() const { return mSignals; }
    void setSignals(std::uint16_t mask) { mSignals = mask; }

    const PegRect& outerRect() const { return mOuter; }
    const PegRect& clientRect() const { return mClient; }
    const PegRect& clipRect() const { return mClip; }
    // Plain stores, for widgets that keep their rectangles themselves.
    void setOuterRect(const PegRect& r) { mOuter = r; }
    void setClientRect(const PegRect& r) { mClient = r; }
    void setClipRect(const PegRect& r) { mClip = r; }
    // The clip rectangle again from the parent's, for this thing and its children.
    void updateClip();

    // Removes thing from its parent at once and has the presentation manager
    // delete it after its pending messages are gone.
    void destroy(PegThing* thing);

    // The process-wide screen, queue and root the kit works with. Each
    // uninstalls itself when it is deleted.
    static PegScreen* screen();
    static PegMessageQueue* messageQueue();
    static PegPresentationManager* presentationManager();
    static void setScreen(PegScreen* screen);
    static void setMessageQueue(PegMessageQueue* queue);
    static void setPresentationManager(PegPresentationManager* root);
    static void install(PegScreen* screen, PegMessageQueue* queue, PegPresentationManager* root);
    // The font the kit's own windows write with, the built-in 16-pixel font
    // at start; none: they write no text.
    static const PegFont* defaultFont();
    static void setDefaultFont(const PegFont* font);

protected:
    // Reports a use from another thread than the one that made the thing.
    void checkThread() const;
    // Asks the screen to paint area: invalidate it and draw what.
    static void repaint(PegThing* what, const PegRect& area);

private:
    void link(PegThing* child, PegThing* after); // after == nullptr: in front
    void unlink(PegThing* child);
    bool prepareAdd(PegThing* child);
    void finishAdd(PegThing* child, bool draw);
    void moveTree(int dx, int dy);

    PegRect mOuter;
    PegRect mClient;
    PegRect mClip;
    PegThing* mParent = nullptr;
    PegThing* mFirst = nullptr;
    PegThing* mNext = nullptr;
    std::uint8_t mType = typeThing;
    std::uint16_t mStyle = 0;
    std::uint16_t mId = 0;
    std::uint16_t mStatus = 0;
    std::uint16_t mSignals = 0;
    std::array<std::uint32_t, colorCount> mColors {};
    OMThread* mOwner = nullptr;
};
