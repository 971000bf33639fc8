/*
 * Builds, for each test, a hoop model, a combined document and a drawer on the UI thread, all
 * three working on the one hoop that putHoop writes to the test store. A test can add designs to
 * the document, bind a widget to a named view with initView, paint it with paintWith and then
 * count pixels of a colour on the screen. The fixture holds the three objects as raw pointers and
 * lets them go in the reverse of the order they were built. The singletons they rely on are put in
 * place before them and removed after the base fixture has come down.
 */
#pragma once

// For the tests of the embroidery drawing: the kit on a UI thread, one
// square hoop of 1000 x 1000 selected in the hoop model, the document and
// the design view drawer wired to both, and helpers that add designs and
// draw into a widget of the test's tree. Test code only.

#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/testing/publishparameter.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/istoplayeriterator.h"
#include "embroidery/uepi/ithreaddata.h"
#include "peg/L32Screen.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/iuicebyborderreference.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UICEby::test {

// A type left out is 0, so a braced pair such as { 100, 100 } is enough in a list for addDesign.
struct SStitch {
    float x;
    float y;
    std::int32_t type = 0;
};

// Reference points kept as set.
class CBorderReference : public IUICEbyBorderReference {
public:
    void getBorderRefStartPoint(std::int32_t& x, std::int32_t& y) const override
    {
        x = startX;
        y = startY;
    }
    void getBorderRefEndPoint(std::int32_t& x, std::int32_t& y) const override
    {
        x = endX;
        y = endY;
    }
    // Stores the numbers as given even when they are relative; the flag shows only in the log. The
    // call (10, 20, true) leaves startX 10 and startY 20 and adds "start 10,20 r".
    void setBorderRefStartPoint(std::int32_t x, std::int32_t y, bool relative) override
    {
        startX = x;
        startY = y;
        calls.push_back(std::string("start ") + std::to_string(x) + "," + std::to_string(y) + (relative ? " r" : ""));
    }
    void setBorderRefEndPoint(std::int32_t x, std::int32_t y, bool relative) override
    {
        endX = x;
        endY = y;
        calls.push_back(std::string("end ") + std::to_string(x) + "," + std::to_string(y) + (relative ? " r" : ""));
    }
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
    // Start and end calls share this one list, so a test can check their order as well as their
    // values.
    std::vector<std::string> calls;
};

class CDrawingTest : public UICI::test::CUIKitWorkerFixture {
protected:
    // The far coordinate, not a count: lines run from 0 to 999, which is 1000 positions. Integer
    // division then puts the centre at 499.
    static constexpr std::int16_t kHoopSize = 999;

    void SetUp() override
    {
        // Deletes an instance that is still there, so that the base set-up starts without one.
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CUIKitWorkerFixture::SetUp();
        MSBI::IMsgBusMGR::registerInstance(&busManager);
        HGD::CHoopMgr::resetInstance();
        store = std::make_unique<HGD::test::CHoopStore>();
        // The size is read from the members at this point, so a derived fixture that wants another
        // hoop must set hoopWidth and hoopHeight before it calls this SetUp.
        putHoop(101, "Square", hoopWidth, hoopHeight);
        CUICEbySettings::reset();
        // TearDown deletes this instance through deleteInstance, so an override of makeManager
        // must return a new heap object each time.
        UEPI::IUepMGR::setInstance(makeManager());
        // The hoop model comes first because the document and the drawer are both given it, and
        // the document is complete before the drawer gets it.
        onUi([this] {
            hoop = new CUICEbyModelHoop();
            ASSERT_TRUE(hoop->create());
            ASSERT_TRUE(hoop->startBehavior(worker.thread.get()));
            hoop->initialize(UICI::CUIConfirmationTokenPtr());
            hoop->selectHoop(0);
            document = new CUICEbyCombinedDesign();
            // This reference is the fixture's own and is given back by the release in the atEnd
            // step; the drawer is held the same way.
            document->addRef();
            ASSERT_TRUE(document->create());
            ASSERT_TRUE(document->resolveRelations());
            document->setHoopModel(hoop);
            drawer = new CUICEbyDrawer();
            drawer->addRef();
            drawer->setDocument(document);
            drawer->setHoopModel(hoop);
            ASSERT_TRUE(drawer->create());
            drawer->setBorderReference(&reference);
        });
        oxf::test::settle();
        atKitEnd([this] {
            onUi([this] {
                // The fixture deletes the widgets that makeWidget recorded, so a test must not
                // delete one that is still in the list.
                for (UIF::CUIFWidget* widget : widgets)
                    delete widget;
                widgets.clear();
            });
        });
        atEnd([this] {
            // Runs as a step of its own while the document and drawer still exist, so that objects
            // of a derived test can unbind from them properly.
            onUi([this] { dropTestObjects(); });
            onUi([this] {
                drawer->terminate();
                drawer->release();
                document->terminate();
                document->release();
                hoop->deinitialize(UICI::CUIConfirmationTokenPtr());
            });
            // The hoop model ends in a later UI call, after the drawer and document that were
            // given it have been released.
            onUi([this] { hoop->terminate(); });
        });
    }
    // The design model's manager the test runs on.
    virtual UEPI::IUepMGR* makeManager() { return new UEPExp::CUepExpMGR(); }
    void TearDown() override
    {
        // The base fixture comes down while the design manager, hoop manager and bus are still
        // registered; removing them earlier would take them from under it.
        CUIKitWorkerFixture::TearDown();
        UEPI::IUepMGR::deleteInstance();
        HGD::CHoopMgr::resetInstance();
        store.reset();
        MSBI::IMsgBusMGR::clearInstance(&busManager);
        CUICEbySettings::reset();
    }

    // The test's own objects bound to the document, dropped first (UI
    // thread).
    virtual void dropTestObjects() {}

    void putHoop(std::uint16_t key, const char* name, std::int16_t width, std::int16_t height)
    {
        HGD::CHoop h(key);
        h.setHoopName(name);
        h.setHardwareId(1);
        h.setPresserFootNames({ "" });
        h.setBasic(1);
        h.setSize(HGD::CPoint(width, height));
        h.setHoopCentre(HGD::CPoint(static_cast<std::int16_t>(width / 2), static_cast<std::int16_t>(height / 2)));
        // A hoop with a zero or negative side gets no rectangle, but its colours, cross and grid
        // line are still set and it is still stored.
        if (width > 0 && height > 0)
            HGD::test::setRectangle(h, 0, 0, width, height);
        h.getOutline().setColor(0x204080);
        // A cross through the centre and a grid line a quarter in.
        const auto cx = static_cast<std::int16_t>(width / 2);
        const auto cy = static_cast<std::int16_t>(height / 2);
        h.getCrossHair().addLine(new HGD::CLine(HGD::CPoint(cx, 0), HGD::CPoint(cx, height)));
        h.getCrossHair().addLine(new HGD::CLine(HGD::CPoint(0, cy), HGD::CPoint(width, cy)));
        h.getCrossHair().setColor(0x00A000);
        // With a width of 999 the grid line stands at x = 249.
        h.getGridVertical().addLine(new HGD::CLine(HGD::CPoint(static_cast<std::int16_t>(width / 4), 0),
            HGD::CPoint(static_cast<std::int16_t>(width / 4), height)));
        h.getGridVertical().setColor(0x606060);
        store->put(h);
    }

    // A design of one layer through the points (UI thread); the thread
    // colour and texts are set on its layer.
    UEPI::IDesign* addDesign(const std::vector<SStitch>& points, std::uint32_t colour = 0x0000FF,
        const char* brand = "Brand", const char* code = "100")
    {
        auto* stitches = new UEPI::CSimpleStitchIterator();
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
        for (const SStitch& p : points)
            stitches->addStitch(p.x, p.y, p.type);
        UEPI::IDesign* design = document->addDesignFromStitches(access, 0, false);
        // Stays empty when the document returns no design; the layer step is then skipped and the
        // caller gets null.
        UEPI::CIteratorAccess<UEPI::IStopLayerIterator*> layers;
        if (design != nullptr)
            design->createStopLayerIterator(layers);
        if (UEPI::IStopLayer* layer = layers ? layers->getNext() : nullptr) {
            UEPI::IThreadData* thread = layer->getThreadData();
            // The colour is red, green, blue from the high byte down, and each cast keeps the low
            // eight bits: 0x204080 gives 0x20, 0x40 and 0x80.
            thread->setRed(static_cast<std::uint8_t>(colour >> 16));
            thread->setGreen(static_cast<std::uint8_t>(colour >> 8));
            thread->setBlue(static_cast<std::uint8_t>(colour));
            thread->setBrand(brand);
            thread->setCode(code);
        }
        return design;
    }
    // A closed square outline from (x0, y0) to (x1, y1).
    UEPI::IDesign* addSquare(float x0, float y0, float x1, float y1, std::uint32_t colour = 0x0000FF)
    {
        // The fifth point repeats the first, which closes the outline.
        return addDesign({ { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 }, { x0, y0 } }, colour);
    }

    // Shows the named view in the widget, as the builder's action does.
    void initView(const char* name, UIF::CUIFWidget* widget)
    {
        UIF::IUIFActionCB* action = drawer->getActionInitView(name);
        // Holds the action across execute; the release afterwards gives up this reference, so the
        // action must not be used after it.
        action->addRef();
        action->execute(widget);
        action->release();
    }

    // The square design of the mapping table: 800 units wide, inside.
    UEPI::IDesign* addInnerSquare() { return addSquare(100, 100, 899, 899); }

    // A widget of the test tree (UI thread).
    UIF::test::CTestWidget* makeWidget(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
        std::uint16_t style = 0, float tag = 0.0F)
    {
        auto* widget = new UIF::test::CTestWidget(x, y, width, height);
        root->addChild(widget, false);
        // The right and bottom edges belong to a PegRect, hence the minus one: x 10 with width 100
        // ends at 109.
        widget->resize(PegRect(x, y, x + width - 1, y + height - 1));
        widget->setStyle(style);
        widget->setTag(tag);
        widgets.push_back(widget);
        return widget;
    }
    // Fills the screen grey and draws into the widget (UI thread).
    void drawInto(UIF::CUIFWidget* widget, const std::function<void()>& draw)
    {
        // Two separate drawing passes: the first covers the whole root in grey, the second
        // invalidates just the widget's clip rectangle. Pixels the drawing leaves alone therefore
        // still read as kGrey.
        screen->invalidate(root->clipRect());
        screen->beginDraw(root);
        screen->rectangle(root->clipRect(), PegColor(kGrey, kGrey, PegColor::fill), 0);
        screen->endDraw();
        screen->invalidate(widget->clipRect());
        screen->beginDraw(widget);
        draw();
        screen->endDraw();
    }
    // The drawer paints the widget (UI thread).
    void paintWith(UIF::CUIFWidget* widget)
    {
        drawInto(widget, [&] { drawer->draw(widget); });
    }
    // Both edges are included, so left 10 to right 19 covers ten columns. The match is exact, so
    // blended edge pixels do not count.
    int countInRect(const PegRect& r, std::uint32_t colour)
    {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x)
                n += pixel(x, y) == colour ? 1 : 0;
        }
        return n;
    }

    static constexpr std::uint32_t kGrey = 0x808080;
    std::int16_t hoopWidth = kHoopSize;
    std::int16_t hoopHeight = kHoopSize;
    UICI::test::CBusMGR busManager;
    std::unique_ptr<HGD::test::CHoopStore> store;
    CUICEbyModelHoop* hoop = nullptr;
    CUICEbyCombinedDesign* document = nullptr;
    CUICEbyDrawer* drawer = nullptr;
    CBorderReference reference;
    std::vector<UIF::CUIFWidget*> widgets;
};

} // namespace UICEby::test
