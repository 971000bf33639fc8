/*
 * Lets the GUI kit run without real output: drawing calls become lines of text, and things log the
 * messages they are given. The fixture installs a screen, a queue and a root before a test and
 * removes them afterwards. Its wait function feeds scripted steps to a running loop, one per wait,
 * and queues an exit when none are left. Diagnostics come in through a plain function pointer, so
 * they collect in a list at file scope until a test takes them.
 */
#include "support.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "peg/PegFont.h"

namespace pegtest {

std::string name(const PegRect& r)
{
    char b[64];
    std::snprintf(b, sizeof b, "(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom);
    return b;
}

void RecordingScreen::beginDraw(PegThing* thing)
{
    // A count and not a flag, so that isDrawing stays true until the outermost of nested draws has
    // ended.
    ++mDepth;
    mDrawn.push_back(thing);
    mCalls.push_back("begin");
}

void RecordingScreen::beginDraw(PegThing* thing, PegBitmap*)
{
    ++mDepth;
    mDrawn.push_back(thing);
    mCalls.push_back("begin bitmap");
}

void RecordingScreen::endDraw()
{
    --mDepth;
    mCalls.push_back("end");
}

void RecordingScreen::invalidate(const PegRect& rect) { mCalls.push_back("invalidate " + name(rect)); }

// Only the end points are kept: lines that differ in color or width record the same text.
void RecordingScreen::line(int x1, int y1, int x2, int y2, const PegColor&, int)
{
    mCalls.push_back("line " + name(PegRect(x1, y1, x2, y2)));
}

void RecordingScreen::patternLine(int x1, int y1, int x2, int y2, const PegColor&, int, std::uint32_t)
{
    mCalls.push_back("patternLine " + name(PegRect(x1, y1, x2, y2)));
}

void RecordingScreen::rectangle(const PegRect& rect, const PegColor&, int frameWidth)
{
    mCalls.push_back("rectangle " + name(rect) + " " + std::to_string(frameWidth));
}

void RecordingScreen::ellipse(const PegRect& rect, const PegColor&, int) { mCalls.push_back("ellipse " + name(rect)); }

void RecordingScreen::polygon(const PegPoint*, int count, const PegColor&, int)
{
    mCalls.push_back("polygon " + std::to_string(count));
}

void RecordingScreen::bitmap(const PegPoint& where, const PegBitmap*, int effect)
{
    mCalls.push_back(
        "bitmap " + std::to_string(where.x) + "," + std::to_string(where.y) + " " + std::to_string(effect));
}

int RecordingScreen::textWidth(const char* text, const PegFont*, int count)
{
    const int n = static_cast<int>(std::strlen(text));
    // A negative count, or one past the end, means the whole text: "abc" gives 21 for -1 or 9, and
    // 14 for 2. Bytes are counted, so a reference such as &#66; measures as five characters.
    return 7 * (count < 0 || count > n ? n : count);
}

int RecordingScreen::textHeight(const char*, const PegFont*) { return 13; }

void RecordingScreen::drawText(const PegPoint& where, const char* text, const PegColor&, const PegFont*, int)
{
    mCalls.push_back("text " + std::to_string(where.x) + "," + std::to_string(where.y) + " " + text);
}

PegBitmap* RecordingScreen::createBitmap(int, int, bool) { return nullptr; }
void RecordingScreen::destroyBitmap(PegBitmap*) {}
PegBitmap* RecordingScreen::capture(const PegRect&) { return nullptr; }
std::uint32_t RecordingScreen::getPixel(int, int) { return 0; }
std::uint32_t* RecordingScreen::drawingRow(int) { return nullptr; }

void RecordingScreen::setPalette(const std::uint32_t*, int)
{
    mCalls.push_back("palette");
    // Called after the line is recorded, so anything this call records comes after "palette".
    paletteChanged();
}

std::vector<std::string> RecordingScreen::take(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& c : mCalls) {
        // True only for a match at position 0; an empty prefix matches every line.
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    }
    // Lines that did not match are dropped too, so a second take with another prefix will not find
    // them.
    mCalls.clear();
    return out;
}

LogThing::~LogThing()
{
    // The bool belongs to the test and has to outlive the thing.
    if (deleted)
        *deleted = true;
}

int LogThing::message(const PegMessage& msg)
{
    types.push_back(msg.type);
    messages.push_back(msg);
    if (mLog)
        mLog->push_back(mTag + " " + std::to_string(msg.type));
    // The message is already logged when the hook runs. The hook must not delete this thing, whose
    // members are used right after it.
    if (onMessage)
        onMessage(msg);
    if (takes && (PegMessage::isPointer(msg.type) || PegMessage::isKey(msg.type)))
        return 0;
    return PegThing::message(msg);
}

namespace {

    std::mutex g_mu;
    std::vector<std::string> g_diagnostics;

    void recordDiagnostic(const char* text)
    {
        std::lock_guard lk(g_mu);
        g_diagnostics.emplace_back(text);
    }

} // namespace

void KitTest::SetUp()
{
    oxf::test::Fixture::SetUp();
    // Empties the list before the sink is set, so a test starts without the lines of the one
    // before.
    takeDiagnostics();
    oxf::setDiagnosticSink(&recordDiagnostic);
    screen = std::make_unique<RecordingScreen>(PegRect(0, 0, 799, 480));
    queue = std::make_unique<PegMessageQueue>();
    root = new PegPresentationManager(PegRect(0, 0, 799, 480));
    // Passes bare pointers: the fixture goes on owning the screen and the queue, and deletes the
    // root itself.
    PegThing::install(screen.get(), queue.get(), root);
    queue->setWaitFunction([this] {
        ++waits;
        if (script.empty()) {
            queue->push(PegMessage(PegMessage::exit, root));
            return;
        }
        // The step leaves the script before it runs, so a step that starts a loop of its own or
        // adds further steps does not meet itself again.
        auto step = std::move(script.front());
        script.pop_front();
        step();
    });
}

void KitTest::TearDown()
{
    // The root goes first, while the queue and screen it was installed with still exist.
    delete root;
    queue.reset();
    screen.reset();
    PegThing::setDefaultFont(peg::builtinFont16()); // as at start
    EXPECT_EQ(PegThing::presentationManager(), nullptr);
    EXPECT_EQ(PegThing::messageQueue(), nullptr);
    EXPECT_EQ(PegThing::screen(), nullptr);
    oxf::setDiagnosticSink(nullptr);
    oxf::test::Fixture::TearDown();
}

std::vector<std::string> KitTest::takeDiagnostics()
{
    std::lock_guard lk(g_mu);
    std::vector<std::string> out;
    out.swap(g_diagnostics);
    return out;
}

void KitTest::drain()
{
    PegMessage m;
    // Messages that handlers push along the way are dispatched too, so a handler that keeps
    // posting would never let this end.
    while (!queue->isEmpty()) {
        queue->pop(m);
        root->dispatch(m);
    }
}

PegMessage KitTest::pointer(std::uint16_t type, int x, int y, std::int32_t data) const
{
    // The target stays null, so the root has to find the thing from the point.
    PegMessage m(type, nullptr, data);
    m.point = PegPoint { x, y };
    return m;
}

const PegFont* KitTest::font()
{
    // Only the address matters: it is not null and is the same at every call.
    static const char mark = 0;
    return reinterpret_cast<const PegFont*>(&mark);
}

} // namespace pegtest
