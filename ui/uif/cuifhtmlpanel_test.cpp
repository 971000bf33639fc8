/*
 * Checks the HTML panel at two levels. The parser tests turn a page string into an item tree
 * through parse() and compare its shape, texts and attributes without building a panel. The panel
 * tests share a fixture that stores a page in CPageFactory, lets a panel load it, paints at once
 * and then reads back pixels, history or recorded requests. Parameter models a page needs must be
 * in the factory before show() runs, because loading and the first painting happen inside it.
 * Touches go either straight to the panel as messages or through the queue and the kit's hit test.
 */
#include "ui/uif/cuifhtmlpanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "peg/L32Screen.h"
#include "peg/PegMessage.h"
#include "platform/testing/Screenshot.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifanimatedgifprovider.h"
#include "ui/uif/cuifbitmapprovidercache.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {
namespace {

    using Panel = CUIFHTMLPanel;

    // Owns its string, so a pointer from getText() holds until the next set() or the end of the
    // provider.
    class CPageText : public IUIFTextProvider {
    public:
        explicit CPageText(std::string text)
            : mText(std::move(text))
        {
        }
        const char* getText() override { return mText.c_str(); }
        void set(std::string text) { mText = std::move(text); }

    private:
        std::string mText;
    };

    // A presentation model whose text provider gives a settable text.
    class CTextModel : public CUIFDefaultPresentationModel {
    public:
        // One reference is taken here and given back in the destructor, so the provider lives at
        // least as long as its model.
        explicit CTextModel(std::string text)
            : mText(new CPageText(std::move(text)))
        {
            mText->addRef();
        }
        ~CTextModel() override { mText->release(); }
        IUIFTextProvider* getTextProvider() override { return mText; }
        // The text changes inside the same provider before the listeners hear of it, so a listener
        // that reads at once gets the new text. A pointer fetched earlier from getText() must not
        // be used afterwards.
        void set(std::string text)
        {
            mText->set(std::move(text));
            notifyListeners();
        }

    private:
        CPageText* mText;
    };

    // Pages and parameter models by name; what was asked for.
    class CPageFactory : public test::CTestStreamFactory {
    public:
        ~CPageFactory() override
        {
            // Gives back the reference that model() took; a model that an item still references
            // outlives the factory.
            for (auto& [name, model] : models)
                model->release();
        }
        IUIFTextProvider* openPage(const char* name) override
        {
            // Noted before the lookup, so the list also holds names of missing pages and shows how
            // often the panel really came to the factory.
            asked.emplace_back(name);
            auto it = pages.find(name);
            // A fresh provider with its own copy of the page: changing the map later does not
            // touch a provider already handed out. No reference is added here.
            return it == pages.end() ? nullptr : new CPageText(it->second);
        }
        CUIFPresentationModel* getParameterModel(const char* name) override
        {
            // Lent without a reference: whoever keeps the model takes its own, as CItemText does
            // in replacePlaceholders().
            auto it = models.find(name);
            return it == models.end() ? nullptr : it->second;
        }
        void runScript(const char* name) override { scripts.emplace_back(name); }
        CTextModel* model(const std::string& name, const std::string& text)
        {
            // Expects a name not yet in use. The reference taken here belongs to the map; the
            // returned pointer lets a test change the text and is not for the test to release.
            auto* m = new CTextModel(text);
            m->addRef();
            models[name] = m;
            return m;
        }
        // Keyed by the name the panel finally asks for, with extension and without directory:
        // loading "help/t12.htm" looks for "t12.htm".
        std::map<std::string, std::string> pages;
        std::map<std::string, CTextModel*> models;
        std::vector<std::string> asked;
        std::vector<std::string> scripts;
    };

    // The document of a page text.
    std::unique_ptr<CUIFHTMLItem> parse(const std::string& page)
    {
        // The buffer ends with this function while the tree lives on. That works because the items
        // copy their text, tag name and attributes into strings of their own. The length handed
        // over leaves out the NUL.
        std::vector<char> text(page.begin(), page.end());
        text.push_back('\0');
        return std::unique_ptr<CUIFHTMLItem>(Panel::parseDocument(text.data(), static_cast<std::int32_t>(page.size())));
    }

    std::string textOf(CUIFHTMLItem* item)
    {
        // A null pointer or another kind of item gives the marker, so a wrong tree shows up as a
        // failed string comparison.
        auto* text = dynamic_cast<Panel::CItemText*>(item);
        return text != nullptr ? text->getText() : "<not text>";
    }

    std::string tagOf(CUIFHTMLItem* item)
    {
        // The document root is an element without a tag name and gives an empty string here.
        auto* element = dynamic_cast<Panel::CItemDefault*>(item);
        return element != nullptr ? element->getTagName() : "#text";
    }

    // The tree as "tag(child child)" with texts quoted.
    std::string shape(CUIFHTMLItem* item)
    {
        // Recursive: for the page "<b>x</b>" the root gives "(b('x'))", and a childless element
        // stands without parentheses.
        std::string out = dynamic_cast<Panel::CItemText*>(item) != nullptr ? "'" + textOf(item) + "'" : tagOf(item);
        if (!item->getChildren().empty()) {
            out += "(";
            for (std::size_t i = 0; i < item->getChildren().size(); ++i)
                out += (i > 0 ? " " : "") + shape(item->getChildren()[i]);
            out += ")";
        }
        return out;
    }

    TEST(UIFHtmlParser, EntitiesAndText)
    {
        // Named entities become one byte, and &OElig; even a plain E. Numeric references, a bare
        // ampersand and a name without its semicolon stay as written. No case contains a tag, so
        // the root must hold exactly one text item.
        const struct {
            const char* page;
            std::string text;
        } cases[] = {
            { "a &amp; b", "a & b" },
            { "&auml;", "\xE4" },
            { "&#228;", "&#228;" },
            { "AT&T", "AT&T" },
            { "x&lt;y", "x<y" },
            { "&quot;&gt;&nbsp;&yuml;", "\">\xA0\xFF" },
            { "&OElig;&euro;&trade;&hellip;", "E\x80\x99\x85" },
            { "&amp", "&amp" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.page);
            auto root = parse(c.page);
            ASSERT_EQ(root->getChildren().size(), 1u) << shape(root.get());
            EXPECT_EQ(textOf(root->getChildren()[0]), c.text);
        }
    }

    TEST(UIFHtmlParser, ElementsAndTheirContent)
    {
        // Closing tags match by exact case and first occurrence. So </B> does not close <b> but
        // becomes an item itself, and of two nested <b> the outer one ends at the first </b>,
        // which leaves 'y' and '/b' beside it. An unclosed li runs to the end of its parent's
        // content, while an unclosed p stays empty. A tag name of 20 or more characters matches no
        // prototype and ends the parse, here with an empty root.
        const struct {
            const char* page;
            const char* tree;
        } cases[] = {
            { "<ul><li>a<li>b</ul>", "#root(ul(li('a' li('b'))))" },
            { "<p>x", "#root(p 'x')" },
            { "<b>x</B>y", "#root(b 'x' /B 'y')" },
            { "<br/>x<B>y</B>", "#root(br/ 'x' B('y'))" },
            { "<!-- a > b -->c", "#root(!-- ' b -->c')" },
            { "<!DOCTYPE html><p>x</p>", "#root(!DOCTYPE p('x'))" },
            { "<font color=red>x</font>", "#root(font('x'))" },
            { "<b><b>x</b>y</b>", "#root(b(b('x')) 'y' /b)" },
            { "<averyveryverylongtagname>x", "#root" },
            { "<table><tr><td>a</td><td>b</td></tr></table>", "#root(table(tr(td('a') td('b'))))" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.page);
            auto root = parse(c.page);
            // The prefix is added here because the root has no name to print.
            EXPECT_EQ("#root" + shape(root.get()), c.tree);
        }
    }

    TEST(UIFHtmlParser, AttributesImagesAndMaps)
    {
        // The first "id" lies inside the word width, so the value that follows it is 40 and not x.
        EXPECT_EQ(CUIFHTMLItem::getAttribute(" width=\"40\" id='x'", "id"), "40") << "a plain substring search";
        // Blanks around the equals sign are passed over, and the value ends at the first blank
        // even inside quotes.
        EXPECT_EQ(CUIFHTMLItem::getAttribute(" src = \"pics/a b.png\"", "src"), "pics/a");
        EXPECT_EQ(CUIFHTMLItem::getAttribute(" alt", "alt"), "");
        EXPECT_EQ(CUIFHTMLItem::getAttribute(" alt=", "alt"), "");

        // Must exist before the parse, since an image looks up its provider while it is being
        // parsed.
        test::CTestStreamFactory factory;
        auto root = parse("<map id=m><area shape=rect coords=1,2,11,12 href=t2></map><img src=\"pics/arrow.png\" "
                          "usemap=\"#m\">");
        ASSERT_EQ(root->getChildren().size(), 2u) << shape(root.get());
        auto* map = dynamic_cast<Panel::CItemMap*>(root->getChildren()[0]);
        auto* img = dynamic_cast<Panel::CItemImg*>(root->getChildren()[1]);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(img, nullptr);
        // The directory and the three-letter extension are dropped before the prefix is put in
        // front.
        EXPECT_EQ(img->getImageName(), "language::arrow");
        ASSERT_NE(img->getProvider(), nullptr);
        EXPECT_EQ(img->getProvider()->getName(), "language::arrow");
        // The map precedes its picture in the page, so the two can be linked only after both are
        // in the tree.
        root->resolve();
        EXPECT_EQ(map->getLinkedImage(), img);
        CUIFHTMLItem* area = map->getChildren().at(0);
        // The coords are two corners: 1,2 becomes the position, and the size is 11 - 1 by 12 - 2.
        EXPECT_EQ(area->getPosition(), (PegPoint { 1, 2 }));
        EXPECT_EQ(area->getWidth(), 10);
        EXPECT_EQ(area->getHeight(), 10);
    }

    TEST(UIFHtmlParser, HostilePagesEndWithoutExhaustingStackOrTime)
    {
        // Unclosed ul and li take the rest of the page as content and so nest, which tries the
        // stack. Unclosed b and font stay siblings, about 350,000 of them for b, and each looks
        // for a closing tag that is not there, which tries the time.
        for (const char* unit : { "<b>", "<ul>", "<li>", "<font size=3>" }) {
            SCOPED_TRACE(unit);
            std::string page;
            while (page.size() < (1u << 20))
                page += unit;
            auto root = parse(page);
            ASSERT_NE(root, nullptr);
            std::size_t depth = 0;
            for (CUIFHTMLItem* item = root.get(); !item->getChildren().empty(); item = item->getChildren()[0])
                ++depth;
            // An element at parse depth 0 is the first step below the root. One at depth kMaxDepth
            // is still created but its content is skipped, which makes kMaxDepth + 1 steps at
            // most.
            EXPECT_LE(depth, static_cast<std::size_t>(Panel::kMaxDepth) + 1);
        }
    }

    // The panel over a 32-bit screen, with a factory of pages.
    class UIFHtmlPanel : public test::CUIFKitFixtureOn<L32Screen> {
    protected:
        void SetUp() override
        {
            CUIFKitFixtureOn::SetUp();
            factory = std::make_unique<CPageFactory>();
        }
        void TearDown() override
        {
            // The factory is destroyed last, so it is still there for whatever the base teardown
            // and the cache flush take down.
            CUIFKitFixtureOn::TearDown();
            // The wait image stays for the run: its picture goes with the test.
            CUIFBitmapProviderCache::getInstance().flush();
            factory.reset();
        }
        Panel* show(const std::string& page, std::int16_t width = 400, std::int16_t height = 300)
        {
            // Stored as "p.htm" but loaded as "p", since the panel adds the extension. The page is
            // painted before the return, so effects of drawing, such as listening to placeholder
            // models, are in place when the caller goes on.
            factory->pages["p.htm"] = page;
            // With a look of the normal state: the panel draws its content.
            auto* panel = new Panel(0, 0, width, height, new CUIFDefaultPresentationModel());
            root->addChild(panel, false);
            panel->loadPage("p", true);
            paint();
            return panel;
        }
        void paint()
        {
            // Marks the whole root as dirty and flushes directly, without the message queue, so
            // that pixel() reads a finished picture.
            CUIFWidget::addDirtyRect(root->clipRect());
            CUIFWidget::flushDirtyRect();
        }
        // Cuts off the top byte, which leaves a value comparable with 0xRRGGBB.
        std::uint32_t pixel(int x, int y) { return screen->getPixel(x, y) & 0xFFFFFFu; }
        // Rows holding a pixel of colour within columns [left, right].
        std::vector<int> rowsOf(std::uint32_t colour, int left = 0, int right = 399, int bottom = 299)
        {
            // The rows come in ascending order and without duplicates, because the inner loop
            // stops at its first hit. So front() is the topmost row and back() the lowest. The
            // default bounds cover a panel of 400 by 300.
            std::vector<int> rows;
            for (int y = 0; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    if (pixel(x, y) == colour) {
                        rows.push_back(y);
                        break;
                    }
                }
            }
            return rows;
        }
        PegMessage pointer(std::uint16_t type, int x, int y, int dy = 0)
        {
            // The data field says whether the pointer is pressed: 1 for down and move, 0 for up.
            // The vertical distance of a move travels in rect.bottom, while the point itself stays
            // put.
            PegMessage m(type);
            m.point = PegPoint { x, y };
            m.data = type == PegMessage::pointerUp ? 0 : 1;
            m.rect.bottom = dy;
            return m;
        }

        // Pressed and released at the point, through the kit's hit test.
        void touch(int x, int y)
        {
            // The press is drained before the release is pushed, so it has been handled by the
            // time the release arrives.
            for (const std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
                PegMessage m(type);
                m.point = PegPoint { x, y };
                m.data = type == PegMessage::pointerDown ? 1 : 0;
                queue->push(m);
                drain();
            }
        }

        std::unique_ptr<CPageFactory> factory;
    };

    TEST_F(UIFHtmlPanel, LoadsPagesByTheirFileNamesIntoTheHistory)
    {
        auto* panel = new Panel(0, 0, 400, 300);
        root->addChild(panel, false);
        factory->pages["w0315.htm"] = "x";
        panel->loadPage("w0315", true);
        EXPECT_EQ(panel->getCurrentPageName(), "w0315.htm");
        panel->loadPage("w0315", true);
        EXPECT_EQ(factory->asked, (std::vector<std::string> { "w0315.htm" })) << "the same page again does nothing";
        // The directory is cut off, and a name that already has the extension does not get a
        // second one.
        panel->loadPage("help/t12.htm", true);
        EXPECT_EQ(factory->asked.back(), "t12.htm");

        panel->clearHistory();
        // Three loads put the index at 2, and three steps back take it to 1, 0 and again 0.
        // Loading d from there drops b and c, the pages ahead, which leaves a and d with the index
        // at 1.
        for (const char* page : { "a", "b", "c" })
            panel->loadPage(page, true);
        panel->moveInHistory(Panel::CScrollHistoryItem::eBack);
        panel->moveInHistory(Panel::CScrollHistoryItem::eBack);
        panel->moveInHistory(Panel::CScrollHistoryItem::eBack);
        EXPECT_EQ(panel->getHistoryIndex(), 0) << "nothing before the first";
        panel->loadPage("d", true);
        EXPECT_EQ(panel->getHistory(), (std::vector<std::string> { "a.htm", "d.htm" }));
        EXPECT_EQ(panel->getHistoryIndex(), 1);
    }

    TEST_F(UIFHtmlPanel, HistoryButtonsFollowTheHistory)
    {
        auto* panel = new Panel(0, 0, 400, 300);
        root->addChild(panel, false);
        // The test holds both models so that it can read the state the panel gives the buttons.
        // The buttons lie below the 300 pixel high panel, so touches at y 310 land on them.
        test::CHeld<CUIFDefaultPresentationModel> backModel;
        test::CHeld<CUIFDefaultPresentationModel> forwardModel;
        auto* back = new CUIFActionButton(0, 300, 50, 20, backModel.get());
        auto* forward = new CUIFActionButton(60, 300, 50, 20, forwardModel.get());
        root->addChild(back, false);
        root->addChild(forward, false);
        panel->setHistoryBackButton(back);
        panel->setHistoryForwardButton(forward);
        panel->loadPage("a", true);
        // A single page offers no way to step. From the second page on both buttons show, and the
        // enabled state tells which direction is open.
        EXPECT_FALSE(backModel->isVisible());
        EXPECT_FALSE(forwardModel->isVisible());
        panel->loadPage("b", true);
        EXPECT_TRUE(backModel->isVisible());
        EXPECT_TRUE(forwardModel->isVisible());
        EXPECT_TRUE(backModel->isEnabled());
        EXPECT_FALSE(forwardModel->isEnabled());
        touch(25, 310);
        EXPECT_EQ(panel->getCurrentPageName(), "a.htm") << "the back button answers a touch";
        EXPECT_FALSE(backModel->isEnabled());
        EXPECT_TRUE(forwardModel->isEnabled());
        touch(85, 310);
        EXPECT_EQ(panel->getCurrentPageName(), "b.htm") << "and so does the forward button";
    }

    TEST_F(UIFHtmlPanel, ASecondHistoryButtonReplacesTheFirst)
    {
        auto* panel = new Panel(0, 0, 400, 300);
        root->addChild(panel, false);
        test::CHeld<CUIFDefaultPresentationModel> model;
        // Both buttons share one model and are fired directly, so the outcome depends only on
        // which button the panel listens to.
        auto* first = new CUIFActionButton(0, 300, 50, 20, model.get());
        auto* second = new CUIFActionButton(60, 300, 50, 20, model.get());
        root->addChild(first, false);
        root->addChild(second, false);
        EXPECT_EQ(panel->getHistoryBackButton(), nullptr);
        panel->setHistoryBackButton(first);
        panel->setHistoryBackButton(second);
        EXPECT_EQ(panel->getHistoryBackButton(), second);
        EXPECT_EQ(panel->getHistoryForwardButton(), nullptr);
        panel->loadPage("a", true);
        panel->loadPage("b", true);
        first->fireAction(0);
        EXPECT_EQ(panel->getCurrentPageName(), "b.htm") << "the old button steps nothing";
        second->fireAction(0);
        EXPECT_EQ(panel->getCurrentPageName(), "a.htm");
    }

    TEST_F(UIFHtmlPanel, APanelWritesNoTextOfItsLookOverThePageItsModelNames)
    {
        // A text look on the model that names the page: the name would
        // stand in the middle of the page.
        factory->pages["w0269.htm"] = "<p></p>";
        auto* panel = new Panel(0, 0, 400, 300, new CTextModel("w0269"));
        // Black is set on the look before painting: a page name written over the page would leave
        // black pixels, while the empty paragraph leaves none.
        panel->getVisualAspect(0)->getSecondTextDescriptor()->getColor() = CUIFColor(0x000000u);
        root->addChild(panel, false);
        paint();
        // No loadPage() call was made; the name came from the text of the model.
        EXPECT_EQ(panel->getCurrentPageName(), "w0269.htm");
        EXPECT_TRUE(rowsOf(0x000000u).empty());
    }

    TEST_F(UIFHtmlPanel, AMissingPageIsTraced)
    {
        // The capture has to stand before the load, or the message would be gone by the time it is
        // looked for.
        test::CUIFTraceCapture trace;
        auto* panel = new Panel(0, 0, 400, 300);
        root->addChild(panel, false);
        panel->loadPage("nope", true);
        EXPECT_EQ(panel->getDocument(), nullptr);
        EXPECT_NE(trace.take().find("Failed to load HTM-Page: nope.htm"), std::string::npos);
    }

    TEST_F(UIFHtmlPanel, ParagraphsTextLinksAndFonts)
    {
        show("<p>Hello</p><p>World</p>");
        const std::vector<int> black = rowsOf(0x000000u);
        ASSERT_FALSE(black.empty());
        bool hello = false;
        bool world = false;
        for (int row : black) {
            // The first paragraph starts 10 pixels down and its line is 16 high, which gives rows
            // 10 to 25. With 10 more below it ends at 36, and another 10 above the second one puts
            // that at rows 46 to 61.
            EXPECT_TRUE((row >= 10 && row <= 25) || (row >= 46 && row <= 61)) << row;
            // Without these flags the band check alone would also pass with one paragraph missing.
            hello = hello || row <= 25;
            world = world || row >= 46;
        }
        EXPECT_TRUE(hello);
        EXPECT_TRUE(world);
    }

    TEST_F(UIFHtmlPanel, LinksAreBlueAndUnderlinedFontsColourAndSize)
    {
        Panel* panel = show("<a href=t2>next</a><br><font color=#FF0000>x</font><br><font size=3><b>x</b>y</font>");
        const auto& items = panel->getDocument()->getChildren();
        // Link, break, font, break, font: the texts are children of these and do not count.
        ASSERT_EQ(items.size(), 5u) << shape(panel->getDocument());
        const std::vector<int> blue = rowsOf(0x0000FFu);
        ASSERT_FALSE(blue.empty());
        EXPECT_LE(blue.back(), 15);
        int full = 0;
        // The line is 16 high, so the underline runs along row 14. Half of the 40 columns in blue
        // is more than the strokes of the letters would give.
        for (int x = 0; x < 40; ++x)
            full += pixel(x, 14) == 0x0000FFu;
        EXPECT_GE(full, 20) << "the underline 2 pixels above the next line";
        EXPECT_FALSE(rowsOf(0xFF0000u).empty()) << "red text";
        std::uint32_t colour = 1;
        auto* font = dynamic_cast<Panel::CItemDefault*>(items[4]);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->getChildren().size(), 2u);
        // Size 3 stands for font 5. The b element passes the bold flag up to the font element,
        // which then picks the next index, 6.
        EXPECT_EQ(font->getChildren()[0]->getChildren().at(0)->getStyle(colour, false), CUIFTextDescriptor::getFont(6));
        EXPECT_EQ(font->getChildren()[1]->getStyle(colour, false), CUIFTextDescriptor::getFont(5));
    }

    TEST_F(UIFHtmlPanel, ListBulletsAndTableWidths)
    {
        Panel* panel
            = show("<ul><li type=square>a</li></ul><table width=50%><tr><td>a b c d e f g h i j k l m n o p q r "
                   "s t u v w x y z</td></tr></table>");
        auto* li = dynamic_cast<Panel::CItemLI*>(panel->getDocument()->getChildren()[0]->getChildren()[0]);
        ASSERT_NE(li, nullptr);
        // The same measure as in CItemLI::layout(): five letters in the default font give the
        // bullet column, and a sixth of that is the side of the bullet.
        const int bullet = screen->textWidth("ooooo", CUIFTextDescriptor::getFont(5));
        EXPECT_EQ(li->getBulletWidth(), bullet);
        const int side = bullet / 6;
        const PegPoint at = li->getPosition();
        for (int y = at.y + side; y < at.y + 2 * side; ++y)
            for (int x = bullet / 2; x < bullet / 2 + side; ++x)
                EXPECT_EQ(pixel(x, y), 0x000000u) << x << "," << y;

        // 50% of nothing: no ancestor says a width, the table keeps the panel's.
        auto nested
            = parse("<div width=400><table width=50%><tr><td>a b c d e f g h i j k l m n o p q r s t u v w x y z "
                    "a b c d e f g h i j k l m n o p</td></tr></table></div>");
        // Laid out without a panel: 800 is on offer, but half of the 400 that the div states is
        // 200.
        nested->layout(PegPoint { 0, 0 }, 800);
        CUIFHTMLItem* table = nested->getChildren()[0]->getChildren()[0];
        EXPECT_LE(table->getWidth(), 200);
        EXPECT_GT(table->getHeight(), 16) << "the text wrapped";
    }

    TEST_F(UIFHtmlPanel, AReleaseAfterADragFollowsNoLink)
    {
        factory->pages["t2.htm"] = "two";
        // The two sides of the limit: a move of 6 pixels is a drag and the release stays on the
        // page, a move of 5 still counts as a touch.
        for (const int dy : { 6, 5 }) {
            SCOPED_TRACE(dy);
            Panel* panel = show("<a href=t2>next link</a>");
            panel->message(pointer(PegMessage::pointerDown, 5, 5));
            panel->message(pointer(PegMessage::pointerMove, 5, 5, dy));
            panel->message(pointer(PegMessage::pointerUp, 5, 5));
            EXPECT_EQ(panel->getCurrentPageName(), dy > 5 ? "p.htm" : "t2.htm");
            // Taken out and deleted by hand, so the panel of this round does not lie under the
            // next one.
            root->removeChild(panel);
            delete panel;
        }
        Panel* panel = show("<a href=\"script://servicescriptsstandard.zip|t.xml\">run</a>");
        panel->message(pointer(PegMessage::pointerDown, 5, 5));
        panel->message(pointer(PegMessage::pointerUp, 5, 5));
        EXPECT_EQ(factory->scripts, (std::vector<std::string> { "servicescriptsstandard.zip|t.xml" }));
        EXPECT_EQ(panel->getCurrentPageName(), "p.htm");
    }

    TEST_F(UIFHtmlPanel, PlaceholdersShowTheirParametersAndRedrawOnChange)
    {
        CTextModel* needle = factory->model("ZEL_NEEDLE_NAME", "130/705H");
        Panel* panel = show("<p>$$ZEL_NEEDLE_NAME$$ $ x</p>");
        auto* text = dynamic_cast<Panel::CItemText*>(panel->getDocument()->getChildren()[0]->getChildren()[0]);
        ASSERT_NE(text, nullptr);
        // The text item begins to listen while it is drawn, which show() has already done.
        EXPECT_TRUE(needle->hasListener(text));
        needle->set("80/12");
        EXPECT_TRUE(CUIFWidget::isDirtyRectPending()) << "the page asks for its redrawing";
        paint();
        Panel* other = show("<p>$$NOBODY$$</p>");
        EXPECT_NE(other->getDocument(), nullptr);
    }

    TEST_F(UIFHtmlPanel, AnAnimatedPictureKeepsPlayingWhileShownAndATouchPausesIt)
    {
        // The key is the name the image derives from "anim.gif". The second frame covers just 2 by
        // 2 pixels; the touches below aim at the middle of the full 140 by 20.
        factory->images["language::anim"] = { "gif",
            test::gifFile(140, 20, { test::GifFrame { 0, 0, 140, 20, 10 }, test::GifFrame { 0, 0, 2, 2, 10 } }) };
        Panel* panel = show("<img src=anim.gif>");
        auto* image = dynamic_cast<Panel::CItemImg*>(panel->getDocument()->getChildren()[0]);
        ASSERT_NE(image, nullptr);
        CUIFAnimatedGifProvider* animation = image->getProvider()->getGifDelegate();
        ASSERT_NE(animation, nullptr);
        ASSERT_TRUE(animation->isPlaying());
        // The highest index is kept because the animation may be back at its first frame when the
        // loop ends.
        int highest = 0;
        for (int i = 0; i < 6; ++i) {
            queue->timerTick();
            drain();
            highest = std::max(highest, animation->getFrameIndex());
        }
        EXPECT_TRUE(animation->isPlaying()) << "the page shows the picture: its frames go on";
        EXPECT_GE(highest, 1) << "the second frame came";
        touch(70, 10);
        EXPECT_FALSE(animation->isPlaying()) << "a touch on the picture pauses it";
        // Drawing registers the item again as a holder of the picture, and that must not start a
        // paused animation.
        paint();
        for (int i = 0; i < 6; ++i) {
            queue->timerTick();
            drain();
        }
        EXPECT_FALSE(animation->isPlaying()) << "and it stays paused when the page is drawn again";
        touch(70, 10);
        EXPECT_TRUE(animation->isPlaying()) << "and the next one plays it again";
    }

    // The map stands before its picture: it takes the touches over it.
    TEST_F(UIFHtmlPanel, ATouchInAnAreaOfAnImageMapFollowsItsLinkAndElsewhereOnThePictureNothing)
    {
        factory->pages["t2.htm"] = "two";
        Panel* panel = show("<map id=m><area shape=rect coords=0,0,4,4 href=t2></map><img src=arrow.png usemap=#m>");
        // On the picture but outside the area, so the map itself is hit, and it has no link to
        // follow.
        touch(6, 6);
        EXPECT_EQ(panel->getCurrentPageName(), "p.htm") << "outside the area";
        touch(2, 2);
        EXPECT_EQ(panel->getCurrentPageName(), "t2.htm");
    }

    TEST_F(UIFHtmlPanel, RightToLeftMirrorsAndAlignsRight)
    {
        // Must be there before show(), since the direction is already asked for when the lines are
        // laid out.
        factory->model("ZEL_CURRENT_LANGUAGE", "Hebrew");
        Panel* panel = show("ab(c");
        auto* text = dynamic_cast<Panel::CItemText*>(panel->getDocument()->getChildren()[0]);
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->getLines().size(), 1u);
        // Reversed, "ab(c" is "c(ba"; swapping the bracket then gives "c)ba".
        EXPECT_EQ(text->getLines()[0], "c)ba");
        const std::vector<int> rows = rowsOf(0x000000u, 0, 350);
        EXPECT_TRUE(rows.empty()) << "drawn at the right edge";
        EXPECT_FALSE(rowsOf(0x000000u, 360, 399).empty());
    }

    TEST_F(UIFHtmlPanel, APageWithEverythingMatchesItsPicture)
    {
        // Puts paragraphs, a link, fonts and both stated bullet types on one page, so a shift in
        // the layout of one shows in everything below it.
        show("<p>Hello</p><p>World</p><a href=t2>next</a><br><font color=#FF0000>x</font><br>"
             "<font size=3><b>x</b>y</font><ul><li type=square>a</li><li type=circle>b</li></ul>");
        EXPECT_TRUE(
            platform::testing::matchesReference(*screen, PegRect(0, 0, 399, 299), "html_page", ZEL_UI_REFERENCE_DIR));
    }

} // namespace
} // namespace UIF
