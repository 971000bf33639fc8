/*
 * Declares a scrolling help page panel, the item classes a page is made of and the callback that
 * ties buttons to its history. The parser works with prototypes: the first one that takes the text
 * yields a clone, which is why every concrete item class answers clone() with its own type. The
 * finished tree is laid out, resolved, drawn and hit-tested through the virtual methods of
 * CUIFHTMLItem, and a class overrides just the steps in which it differs. The panel owns the tree
 * and drops it on each page change, so item pointers must not be kept across a load.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/mmu/cpagedallocation.h"
#include "ui/uif/cuifhtmlitem.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifbitmapcb.h"

namespace UIF {

class CUIFButton;
class CUIFLoadableBitmapProvider;
class IUIFTextProvider;

// A panel that shows a help page: it asks the bitmap stream factory for the
// page text, parses it into element items, lays them out in its width and
// draws them. Links load other pages or run command scripts, drags scroll,
// and a history with optional back and forward buttons remembers the pages.
class CUIFHTMLPanel : public CUIFPanel, public MMU::CPagedAllocation<CUIFHTMLPanel> {
public:
    using MMU::CPagedAllocation<CUIFHTMLPanel>::operator new;
    using MMU::CPagedAllocation<CUIFHTMLPanel>::operator delete;

    // Deeper content of a page ends there.
    static constexpr std::int32_t kMaxDepth = 64;

    // Every element without a class of its own; also the root.
    class CItemDefault : public CUIFHTMLItem {
    public:
        explicit CItemDefault(std::string tagName = {})
            : mTagName(std::move(tagName))
        {
        }
        void draw(const PegPoint& origin, PegThing* thing) override;
        // Never null, unlike the base class's answer, but valid only as long as the item lives and
        // its attributes stay unchanged.
        const char* getAttributes() override { return mAttributes.c_str(); }
        // Only the tag name goes along; attributes and children are not copied.
        CUIFHTMLItem* clone() override { return new CItemDefault(mTagName); }
        std::int32_t parse(char* text, std::int32_t length) override;
        const std::string& getTagName() const { return mTagName; }

    protected:
        // The element at text, content and all.
        std::int32_t parseElement(char* text, std::int32_t length);

        std::string mAttributes;
        std::string mTagName;
    };

    // Differs from the default element in its layout alone; parsing, drawing and style are
    // inherited.
    class CItemP : public CItemDefault {
    public:
        CItemP()
            : CItemDefault("p")
        {
        }
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        CUIFHTMLItem* clone() override { return new CItemP(); }
    };

    // The position answered by layout is where the following item starts, so overriding that one
    // method is enough to affect what comes after.
    class CItemBR : public CItemDefault {
    public:
        CItemBR()
            : CItemDefault("br")
        {
        }
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        CUIFHTMLItem* clone() override { return new CItemBR(); }
    };

    // Text asks its ancestors for a style, so an element like this takes part by overriding
    // getStyle and needs no drawing of its own.
    class CItemB : public CItemDefault {
    public:
        CItemB()
            : CItemDefault("b")
        {
        }
        const PegFont* getStyle(std::uint32_t& colour, bool bold) override;
        CUIFHTMLItem* clone() override { return new CItemB(); }
    };

    class CItemFont : public CItemDefault {
    public:
        CItemFont()
            : CItemDefault("font")
        {
        }
        const PegFont* getStyle(std::uint32_t& colour, bool bold) override;
        CUIFHTMLItem* clone() override { return new CItemFont(); }
    };

    // Supplies only the look of a link. Following it is the panel's work, which searches for the
    // href attribute and not for this class.
    class CItemA : public CItemDefault {
    public:
        CItemA()
            : CItemDefault("a")
        {
        }
        const PegFont* getStyle(std::uint32_t& colour, bool bold) override;
        CUIFHTMLItem* clone() override { return new CItemA(); }
    };

    class CItemUL : public CItemDefault {
    public:
        CItemUL()
            : CItemDefault("ul")
        {
        }
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        CUIFHTMLItem* clone() override { return new CItemUL(); }
    };

    // Overrides draw as well as layout, because the bullet is no child item that the inherited
    // draw could reach.
    class CItemLI : public CItemDefault {
    public:
        CItemLI()
            : CItemDefault("li")
        {
        }
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        void draw(const PegPoint& origin, PegThing* thing) override;
        CUIFHTMLItem* clone() override { return new CItemLI(); }
        std::int32_t getBulletWidth() const { return mBulletWidth; }

    private:
        // Kept per item, in the same pixel units as the layout.
        std::int32_t mBulletWidth = 20;
    };

    // Table and row each have a layout of their own. Cells have no class here and are default
    // elements.
    class CItemTable : public CItemDefault {
    public:
        CItemTable()
            : CItemDefault("table")
        {
        }
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        CUIFHTMLItem* clone() override { return new CItemTable(); }
    };

    class CItemTR : public CItemDefault {
    public:
        CItemTR()
            : CItemDefault("tr")
        {
        }
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        CUIFHTMLItem* clone() override { return new CItemTR(); }
    };

    // Also a bitmap callback, so a provider can report to it at any time, outside layout and draw.
    class CItemImg : public CItemDefault, public IUIFBitmapCB {
    public:
        CItemImg()
            : CItemDefault("img")
        {
        }
        ~CItemImg() override;
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        void draw(const PegPoint& origin, PegThing* thing) override;
        // Answering true here keeps the panel from following a link around the image.
        bool onClick(const PegPoint& point) override;
        bool onDrag(std::int32_t flag, const PegPoint& point, std::int32_t dx, std::int32_t dy) override;
        CUIFHTMLItem* clone() override { return new CItemImg(); }
        std::int32_t parse(char* text, std::int32_t length) override;
        void bitmapChanged(IUIFBitmapProvider* provider) override;
        CUIFLoadableBitmapProvider* getProvider() const { return mProvider; }
        // The name the image is asked for ("language::" and the file's stem).
        const std::string& getImageName() const { return mImageName; }

    private:
        // Null until a provider has been obtained, so users of getProvider() must check.
        CUIFLoadableBitmapProvider* mProvider = nullptr;
        std::string mImageName;
        // bitmapChanged is handed only the provider; the place and the thing an image belongs to
        // have to come from members.
        PegRect mShown;
        PegThing* mThing = nullptr;
    };

    class CItemMap : public CItemDefault {
    public:
        CItemMap()
            : CItemDefault("map")
        {
        }
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        // The empty body also keeps the children from being drawn, since a parent's draw is what
        // reaches them.
        void draw(const PegPoint&, PegThing*) override {}
        CUIFHTMLItem* hitTest(const PegPoint& point) override;
        // The panel calls this after the whole page is parsed and laid out, so the image may stand
        // before or after the map.
        void resolve() override;
        CUIFHTMLItem* clone() override { return new CItemMap(); }
        CUIFHTMLItem* getLinkedImage() const { return mImage; }

    private:
        // Belongs to another place in the same tree and is not deleted by the map. Null as long as
        // no image is linked.
        CUIFHTMLItem* mImage = nullptr;
    };

    // Invisible, but it can carry an href, which the panel's link search finds as it does for any
    // other element.
    class CItemArea : public CItemDefault {
    public:
        CItemArea()
            : CItemDefault("area")
        {
        }
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        void draw(const PegPoint&, PegThing*) override {}
        CUIFHTMLItem* clone() override { return new CItemArea(); }
        std::int32_t parse(char* text, std::int32_t length) override;
    };

    // Not derived from CItemDefault: text has no tag and no attributes, so a search with
    // findWithAttribute passes on to its parent.
    class CItemText : public CUIFHTMLItem, public CUIFModelCB {
    public:
        ~CItemText() override;
        PegPoint layout(const PegPoint& position, std::int32_t availableWidth) override;
        void draw(const PegPoint& origin, PegThing* thing) override;
        CUIFHTMLItem* clone() override { return new CItemText(); }
        std::int32_t parse(char* text, std::int32_t length) override;
        // Called when a model changes, which may be long after the layout that produced the lines.
        void modelChanged() override;
        const std::string& getText() const { return mText; }
        const std::vector<std::string>& getLines() const { return mLines; }

    private:
        // The line with its placeholders replaced by their models' texts.
        std::string replacePlaceholders(const std::string& line);

        std::string mText;
        std::vector<std::string> mLines;
        // One entry per key, so a placeholder that occurs several times in the text needs its
        // model only once.
        std::map<std::string, CUIFPresentationModel*> mModels;
        PegThing* mThing = nullptr;
    };

    // Ties a button to the history: back or forward.
    class CScrollHistoryItem : public IUIFActionCB {
    public:
        // moveInHistory turns eForward into a step of +1 and the other value into -1.
        enum EDirection : std::int32_t { eBack = 0, eForward = 1 };
        CScrollHistoryItem(CUIFHTMLPanel* panel, CUIFButton* button, EDirection direction);
        ~CScrollHistoryItem() override;
        void execute(CUIFWidget* widget) override;
        CUIFButton* getButton() const { return mButton; }
        EDirection getDirection() const { return mDirection; }
        // Needed because the button may hold this callback longer than the panel lives; afterwards
        // execute() does nothing.
        void detach() { mPanel = nullptr; }

    private:
        CUIFHTMLPanel* mPanel;
        // A plain pointer: the binding does not keep the button alive.
        CUIFButton* mButton;
        EDirection mDirection;
    };

    CUIFHTMLPanel(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    CUIFHTMLPanel(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, CUIFPresentationModel* model,
        std::uint16_t id = 0, std::uint16_t style = 0);
    ~CUIFHTMLPanel() override;

    CUIFWidget* clone() override;
    int message(const PegMessage& msg) override;
    void drawContent(PegRect& rect) override;
    // Builds the page if there is none yet, which can change the panel's height.
    void updateSize() override;
    void modelChanged() override;
    // Its model's text names the page it loads, which is all it shows.
    bool drawsTexts() const override { return false; }

    // Empty names and the page already current are ignored. Pass false for record only when moving
    // within the history, since true cuts off the entries ahead.
    void loadPage(const char* name, bool record);
    // Replaces an earlier binding; null only removes it.
    void setHistoryForwardButton(CUIFButton* button);
    void setHistoryBackButton(CUIFButton* button);
    // The bound history buttons; none before a binding.
    CUIFButton* getHistoryForwardButton() const { return mForward != nullptr ? mForward->getButton() : nullptr; }
    CUIFButton* getHistoryBackButton() const { return mBack != nullptr ? mBack->getButton() : nullptr; }
    void clearHistory();
    // Back (eBack) or forward; nothing at either end.
    void moveInHistory(CScrollHistoryItem::EDirection direction);

    const std::vector<std::string>& getHistory() const { return mHistory; }
    std::int32_t getHistoryIndex() const { return mHistoryIndex; }
    const std::string& getCurrentPageName() const { return mCurrentPage; }
    // Null before the page is built, after a page change until the next build, and when the page
    // text could not be loaded. The panel keeps ownership.
    CUIFHTMLItem* getDocument() const { return mDocument.get(); }

    // The name with ".htm" appended when it holds no ".".
    static std::string completePageName(const char* name);
    // The prototypes the parser asks, made once per process.
    static void registerPrototypes();
    // The root item of text[0, length); the text must be NUL-terminated
    // after length.
    static CUIFHTMLItem* parseDocument(char* text, std::int32_t length);
    // The first prototype's clone that takes the text; length becomes what
    // it consumed.
    static CUIFHTMLItem* parseChild(char* text, std::int32_t& length);
    // Whether ZEL_CURRENT_LANGUAGE, through the factory, reads "Hebrew".
    static bool isRightToLeft();

protected:
    // Protected, so that copies are made through clone().
    CUIFHTMLPanel(const CUIFHTMLPanel& other);

private:
    void buildDocument();
    void updateHistoryButtons();
    void followLink(CUIFHTMLItem* item, const PegPoint& point);
    void onShow();
    void onHide();

    std::vector<std::string> mHistory;
    // The entry on display, or -1 exactly when the history is empty.
    std::int32_t mHistoryIndex = -1;
    // Remembered because each page sets the panel's height; this is the lower limit for it.
    std::int16_t mInitialHeight;
    // The completed file name without its directory; empty when no page is set.
    std::string mCurrentPage;
    // An empty pointer is the sign for buildDocument that the page has yet to be built.
    std::unique_ptr<CUIFHTMLItem> mDocument;
    // Reference counted, since the button's callback list can hold the binding as well.
    CScrollHistoryItem* mForward = nullptr;
    CScrollHistoryItem* mBack = nullptr;
    // Zero means no wait image; it is drawn only when both coordinates are above 0.
    PegPoint mWaitPoint { 0, 0 };
};

} // namespace UIF
