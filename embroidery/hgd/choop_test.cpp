/*
 * Checks the geometry of a hoop, the reading back of stored definitions and the lookups of the
 * hoop manager. The geometry cases work on a hoop built in place; most others put definitions into
 * a store made for the test and then ask the manager, which loads what it finds at its first use.
 * The manager is shared by the whole process, so the fixture drops it before and after each case.
 * The last case reads the definition files of the run folder instead.
 */
#include "embroidery/hgd/choop.h"

#include "embroidery/hgd/choopmgr.h"
#include "embroidery/hgd/cmegahoop.h"
#include "embroidery/testing/choopstore.h"
#include "frame/testing/cthmtestenvironment.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace HGD;
using HGD::test::setRectangle;

class HoopTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        // A fixture of another kind may have left its services.
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        THM::CThmTestEnvironment::SetUp();
        // The reset comes before the new store, so that the first getInstance() of the case builds
        // a manager from this store and keeps no hoops or foot sets of an earlier one.
        CHoopMgr::resetInstance();
        mStore = std::make_unique<HGD::test::CHoopStore>();
    }
    void TearDown() override
    {
        // Hoops handed out by the manager die here. The assertion count is read before the
        // environment is torn down, and any assertion during the case fails it.
        CHoopMgr::resetInstance();
        EXPECT_EQ(assertionCount(), 0U);
        THM::CThmTestEnvironment::TearDown();
        // Without a thread manager, which would ask the store for a thread.
        mStore.reset();
    }

    // Puts a definition into the store without telling the manager. Called before the first
    // getInstance(), it is loaded with the rest; called later, it is loaded only when getHoop()
    // asks for its key, and until then no foot set can contain it.
    void putHoop(std::uint16_t key, const std::string& name, std::uint32_t hardwareId,
        std::vector<std::string> feet = { "" }, std::int32_t basic = 0)
    {
        CHoop hoop(key);
        hoop.setHoopName(name);
        hoop.setHardwareId(hardwareId);
        hoop.setPresserFootNames(std::move(feet));
        hoop.setBasic(basic);
        // The size differs from the 10 by 10 outline on purpose of the area check: 120 * 140 =
        // 16800 can only come from the size.
        hoop.setSize(CPoint(120, 140));
        setRectangle(hoop, 0, 0, 10, 10);
        // The local hoop ends with this method; the store keeps its written form, so the manager
        // builds an object of its own.
        mStore->put(hoop);
    }

    std::unique_ptr<HGD::test::CHoopStore> mStore;
};

TEST_F(HoopTest, ThePointTestCountsTheRightAndTopEdgesInsideAndTheBottomOutside)
{
    // The key must not be 0, because getHoopKeyAt() answers 0 for a point outside.
    CHoop square(5);
    setRectangle(square, 0, 0, 10, 10);
    // The square runs from 0 to 10 both ways. Its edges x = 10 and y = 10 count as inside while y
    // = 0 does not, so (5, 10) is in and (5, 0) is out.
    const struct {
        std::int32_t x, y;
        bool inside;
    } cases[]
        = { { 5, 5, true }, { 10, 5, true }, { 5, 10, true }, { 11, 5, false }, { 5, 0, false }, { -1, 5, false } };
    for (const auto& c : cases) {
        EXPECT_EQ(square.isInside(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(square.getHoopKeyAt(c.x, c.y), c.inside ? 5 : 0);
    }
    // Without lines there is nothing to cross, so no point is inside.
    EXPECT_FALSE(CHoop(6).isInside(0, 0)) << "no outline";
}

TEST_F(HoopTest, TheAreaIsTheProductOfTheSize)
{
    CHoop hoop(1);
    EXPECT_EQ(hoop.getArea(), 0);
    hoop.setSize(CPoint(120, 140));
    EXPECT_EQ(hoop.getArea(), 16800);
}

TEST_F(HoopTest, EdgesAreTheOutwardNormalsSeenFromTheMiddle)
{
    CHoop hoop(1);
    hoop.setSize(CPoint(10, 10));
    setRectangle(hoop, 0, 0, 10, 10);
    // The collection takes the line, hence the plain new without a delete.
    hoop.getOutline().addLine(new HGD::CLine(CPoint(0, 0), CPoint(10, 10)));
    // Nothing is read from a store here, so the edges have to be built by hand after the last line
    // is added.
    hoop.buildOutlineEdges();
    const std::vector<CHoop::SEdge>& edges = hoop.getEdges();
    ASSERT_EQ(edges.size(), 5U);
    // Seen from the middle (5, 5), the side y = 0 lies 5 away in the direction (0, -1); times the
    // scale of 1000 that gives the normal (0, -1000) and the distance 5000.
    EXPECT_EQ(edges[0].normalY, -1000);
    EXPECT_EQ(edges[0].distance, 5000);
    EXPECT_EQ(edges[1].normalX, 1000);
    EXPECT_EQ(edges[2].normalY, 1000);
    EXPECT_EQ(edges[3].normalX, -1000);
    // The diagonal through the middle: the normal to its left, distance 0.
    EXPECT_EQ(edges[4].normalX, -707);
    // A unit normal at 45 degrees has parts of about 0.7071, kept as 707 after scaling.
    EXPECT_EQ(edges[4].normalY, 707);
    EXPECT_EQ(edges[4].distance, 0);
}

TEST_F(HoopTest, AStoredHoopReadsBackWithItsEdgesBuilt)
{
    putHoop(21, "Oval", 3, { "Foot A", "" }, 1);
    CHoop* hoop = CHoopMgr::getInstance().getHoop(21);
    ASSERT_NE(hoop, nullptr);
    EXPECT_EQ(hoop->getHoopName(), "Oval");
    EXPECT_EQ(hoop->getModuleHardwareId(), 3U);
    // No help text was set, so the default of the class has to survive writing and reading.
    EXPECT_EQ(hoop->getHelpText(), "w4981");
    EXPECT_EQ(hoop->getArea(), 16800);
    EXPECT_EQ(hoop->getEdges().size(), 4U);
    EXPECT_TRUE(hoop->isFirstBasic());
    // The empty foot name is a real entry of the list and must not get lost on the way, since the
    // manager looks hoops up by it.
    EXPECT_TRUE(hoop->hasPresserFootName(""));
}

// A stored definition is data: what it holds wrongly is reported and
// skipped, never asserted (TearDown counts the assertions).
TEST_F(HoopTest, AForeignElementOrALineOfOnePointInAStoredHoopIsSkippedWithoutAssertion)
{
    {
        CHoop hoop(31);
        hoop.setHoopName("Point line");
        hoop.setSize(CPoint(120, 140));
        setRectangle(hoop, 0, 0, 10, 10);
        const CPoint middle(5, 5);
        // Start and end are the same point, so the line has no direction from which a normal could
        // be made. The four sides remain.
        hoop.getOutline().addLine(new HGD::CLine(middle, middle));
        mStore->put(hoop);
    }
    CHoop* withPoint = CHoopMgr::getInstance().getHoop(31);
    ASSERT_NE(withPoint, nullptr);
    EXPECT_EQ(withPoint->getEdges().size(), 4U) << "the line of one point makes no edge";
    EXPECT_EQ(assertionCount(), 0U) << "a line of one point";
    EXPECT_EQ(texts("SERI"), std::vector<std::string> { "Hoop 31: outline line of one point skipped" });

    // The manager already exists at this point and has not seen key 32, so the text can still be
    // altered before getHoop(32) loads it.
    putHoop(32, "Foreign", 3);
    std::string& text = mStore->mObjects[{ "HoopData", 32 }];
    const std::size_t line = text.find("TYPE=\"CLine\"");
    ASSERT_NE(line, std::string::npos) << text;
    // The search text is 12 characters long and so is its replacement; only the class name changes
    // and the rest of the definition stays well formed.
    text.replace(line, 12, "TYPE=\"CLime\"");
    CHoop* foreign = CHoopMgr::getInstance().getHoop(32);
    EXPECT_EQ(foreign, nullptr) << "a definition that does not read is skipped";
    const std::vector<std::string> lines = texts("SERI");
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Hoop 32: no element of class CLime in a hoop definition"), lines.end());
}

TEST_F(HoopTest, KeyZeroAndUnknownKeysAnswerNone)
{
    CHoopMgr& manager = CHoopMgr::getInstance();
    // Creating the manager may already have loaded from the store, so the log is cleared to leave
    // just the requests made below.
    mStore->loads.clear();
    EXPECT_EQ(manager.getHoop(0), nullptr);
    EXPECT_TRUE(mStore->loads.empty()) << "key 0 never reaches the store";
    EXPECT_EQ(manager.getHoop(9), nullptr);
    // An unknown key is tried as a plain hoop first and as a large one second, so one request
    // makes two loads.
    EXPECT_EQ(mStore->loads, (std::vector<std::string> { "HoopData:9", "MegaHoopData:9" }));
}

TEST_F(HoopTest, TheMegaHoopsPartsAreHoopsOfTheirOwnAndTheLowerWins)
{
    CMegaHoop mega(40);
    mega.setHoopName("Mega");
    mega.setPresserFootNames({ "" });
    // The parts overlap: lower covers y 0 to 20, middle 10 to 30, upper 20 to 40. A y of 15
    // therefore lies in two parts, 35 in the upper one alone and 45 in none.
    const struct {
        CHoop* part;
        std::uint16_t key;
        const char* name;
        std::int16_t y0, y1;
    } parts[] = { { &mega.getLowerHoop(), 41, "MegaLower", 0, 20 }, { &mega.getMiddleHoop(), 42, "MegaMiddle", 10, 30 },
        { &mega.getUpperHoop(), 43, "MegaUpper", 20, 40 } };
    for (const auto& p : parts) {
        // The parts are constructed with the same key, so each needs its own before storing; the
        // manager keeps one hoop per key.
        p.part->setObjectId(p.key);
        p.part->setHoopName(p.name);
        setRectangle(*p.part, 0, p.y0, 10, p.y1);
    }
    // Only the middle part gets an id, so the 17 found on the upper part below must have been
    // copied while reading.
    mega.getMiddleHoop().setHardwareId(17);
    mStore->put(mega);

    CHoopMgr& manager = CHoopMgr::getInstance();
    auto* loaded = dynamic_cast<CMegaHoop*>(manager.getHoop(40));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getHoopKeyAt(5, 15), 41) << "inside the lower and the middle part";
    EXPECT_EQ(loaded->getHoopKeyAt(5, 35), 43);
    EXPECT_EQ(loaded->getHoopKeyAt(5, 45), 0);
    ASSERT_NE(manager.getHoop(43), nullptr);
    EXPECT_EQ(manager.getHoop(43)->getModuleHardwareId(), 17U);
    // Comparing pointers shows that the manager's entry for a part is the very object its siblings
    // refer to, not a second copy.
    EXPECT_EQ(manager.getHoop(43)->getFirstSibling(), manager.getHoop(41));
    EXPECT_EQ(manager.getHoop(42)->getSecondSibling(), manager.getHoop(43));
}

TEST_F(HoopTest, HoopSetsTakeTheFirstKeyAndFallBackToHoopsOfTheEmptyFootName)
{
    // All four are stored before the manager is created, because a foot set is made once from the
    // hoops loaded by then.
    putHoop(2, "Large", 5, { "Foot A" }, 1);
    putHoop(3, "Same code", 5, { "Foot A" });
    putHoop(4, "Small", 6, { "" });
    putHoop(5, "Other", 7, { "Foot B" });
    CHoopMgr& manager = CHoopMgr::getInstance();
    EXPECT_EQ(manager.getHoopByHardwareId(5, "Foot A"), manager.getHoop(2)) << "the smaller key";
    // "Foot A" has the names "Large" and "Same code", which is more than one, so hoops of the
    // empty foot name stay out.
    EXPECT_EQ(manager.getHoopByName("Small", "Foot A"), nullptr) << "two names of its own";
    EXPECT_EQ(manager.getBasicHoops("Foot A").size(), 1U);
    EXPECT_EQ(manager.getHoopByName("Small", "Foot B"), manager.getHoop(4)) << "one name: the empty name joins";
    EXPECT_EQ(manager.getHoopByName("Small", "No foot"), manager.getHoop(4));
    // A foot nobody lists starts with no names and takes just the hoops of the empty name; "Other"
    // lists "Foot B" only.
    EXPECT_EQ(manager.getHoopByName("Other", "No foot"), nullptr);
    EXPECT_EQ(manager.getPresserFootNames("Large"), (std::list<std::string> { "Foot A" }));
}

// The hoops of the run folder lie in their own frame, the origin at a
// corner: the centre is half the size and the outline stays within the
// size, as the design views and the module's offsets take them.
TEST_F(HoopTest, TheRunFoldersHoopsHaveTheirOriginAtACorner)
{
    int hoops = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZEL_EMBROIDERY_APPDATA)) {
        const std::string name = entry.path().filename().string();
        // Accepts names that begin with "HoopData"; a file starting with "MegaHoopData" is passed
        // over.
        if (name.rfind("HoopData", 0) != 0)
            continue;
        ++hoops;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string xml = text.str();
        SERI::CXMLENVParser parser;
        SERI::CXMLENVElement* root = parser.parse(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        ASSERT_NE(root, nullptr) << name;
        CHoop hoop;
        SERI::CXMLENV2ObjStreamer streamer(root);
        streamer.streamObject(hoop);
        ASSERT_TRUE(streamer.isGood()) << name;
        const CPoint& size = hoop.getSize();
        // The halves are whole-number divisions, so an odd size such as 121 expects a centre of
        // 60.
        EXPECT_EQ(hoop.getHoopCentre().getX(), size.getX() / 2) << name;
        EXPECT_EQ(hoop.getHoopCentre().getY(), size.getY() / 2) << name;
        ASSERT_FALSE(hoop.getOutline().getLines().empty()) << name;
        for (const HGD::CLine* line : hoop.getOutline().getLines()) {
            for (const CPoint* p : { &line->getStartPoint(), &line->getEndPoint() }) {
                EXPECT_TRUE(p->getX() >= 0 && p->getX() <= size.getX() && p->getY() >= 0 && p->getY() <= size.getY())
                    << name << ": (" << p->getX() << ", " << p->getY() << ")";
            }
        }
    }
    // An empty folder would let the loop pass without checking anything.
    EXPECT_GT(hoops, 0);
}

} // namespace
