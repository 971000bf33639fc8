// Writes the run folder's stitch files with the design model's own writer:
// expgen <shapes folder> <test design file> [<run folder>]. The shapes folder
// gets each outline as "<name>.exp" with its faces "<name>normal.png" and
// "<name>pressed.png"; the run folder gets the machine's own designs in its
// design folders and one on the PC card.

#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/mmu/crcptr.h"
#include "peg/PngFile.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cobj2bytestream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct SPoint {
    float x;
    float y;
    std::int32_t type; // 0 a stitch, 2 a colour change
};

constexpr double kPi = 3.14159265358979323846;

// Points on the way from a to b, no two further apart than step.
void lineTo(std::vector<SPoint>& points, float x, float y, float step)
{
    const SPoint from = points.empty() ? SPoint { x, y, 0 } : points.back();
    const float length = std::hypot(x - from.x, y - from.y);
    const int parts = std::max(1, static_cast<int>(std::ceil(length / step)));
    for (int i = 1; i <= parts; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(parts);
        points.push_back({ from.x + (x - from.x) * t, from.y + (y - from.y) * t, 0 });
    }
}

// A file's first coordinate is where it starts, no stitch: it comes twice.
std::vector<SPoint> startingAt(float x, float y) { return { { x, y, 0 }, { x, y, 0 } }; }

std::vector<SPoint> circle()
{
    std::vector<SPoint> points = startingAt(300, 0);
    for (int i = 1; i <= 64; ++i) {
        const double angle = 2 * kPi * i / 64;
        points.push_back({ static_cast<float>(std::round(300 * std::cos(angle))),
            static_cast<float>(std::round(300 * std::sin(angle))), 0 });
    }
    return points;
}

std::vector<SPoint> square()
{
    std::vector<SPoint> points = startingAt(-300, -300);
    lineTo(points, 300, -300, 50);
    lineTo(points, 300, 300, 50);
    lineTo(points, -300, 300, 50);
    lineTo(points, -300, -300, 50);
    return points;
}

std::vector<SPoint> wave()
{
    std::vector<SPoint> points = startingAt(-400, 0);
    for (int i = 1; i <= 80; ++i) {
        const double x = -400 + 10.0 * i;
        points.push_back({ static_cast<float>(x), static_cast<float>(std::round(150 * std::sin(x * kPi / 200))), 0 });
    }
    return points;
}

// Two colours: a filled square in rows, then a frame around it.
std::vector<SPoint> testDesign()
{
    std::vector<SPoint> points = startingAt(-200, -200);
    for (int row = 0; row <= 40; ++row) {
        const float y = -200.0F + 10.0F * static_cast<float>(row);
        lineTo(points, row % 2 == 0 ? -200.0F : 200.0F, y, 40);
        lineTo(points, row % 2 == 0 ? 200.0F : -200.0F, y, 40);
    }
    points.push_back({ -250, -250, 2 });
    lineTo(points, 250, -250, 30);
    lineTo(points, 250, 250, 30);
    lineTo(points, -250, 250, 30);
    lineTo(points, -250, -250, 30);
    return points;
}

// A flower of six round petals around a filled heart, in two colours.
std::vector<SPoint> flower()
{
    std::vector<SPoint> points = startingAt(0, 0);
    for (int petal = 0; petal < 6; ++petal) {
        const double at = 2 * kPi * petal / 6;
        const double cx = 220 * std::cos(at);
        const double cy = 220 * std::sin(at);
        for (int i = 0; i <= 24; ++i) {
            const double angle = at + kPi + 2 * kPi * i / 24;
            lineTo(points, static_cast<float>(std::round(cx + 120 * std::cos(angle))),
                static_cast<float>(std::round(cy + 120 * std::sin(angle))), 30);
        }
    }
    points.push_back({ 0, -80, 2 });
    for (int ring = 80; ring > 0; ring -= 20)
        for (int i = 0; i <= 16; ++i) {
            const double angle = 2 * kPi * i / 16;
            lineTo(points, static_cast<float>(std::round(ring * std::sin(angle))),
                static_cast<float>(std::round(-ring * std::cos(angle))), 30);
        }
    return points;
}

// A five-pointed star, its outline twice.
std::vector<SPoint> star()
{
    std::vector<SPoint> points = startingAt(0, 400);
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= 10; ++i) {
            const double angle = kPi / 2 + kPi * i / 5;
            const double radius = i % 2 == 0 ? 400 : 160;
            lineTo(points, static_cast<float>(std::round(radius * std::cos(angle))),
                static_cast<float>(std::round(radius * std::sin(angle))), 40);
        }
    return points;
}

// A heart of two arcs and a point.
std::vector<SPoint> heart()
{
    std::vector<SPoint> points = startingAt(0, -350);
    for (int i = 0; i <= 60; ++i) {
        const double t = 2 * kPi * i / 60;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        lineTo(points, static_cast<float>(std::round(-22 * x)), static_cast<float>(std::round(22 * y)), 30);
    }
    return points;
}

// The letter A of three strokes, each sewn there and back.
std::vector<SPoint> letterA()
{
    std::vector<SPoint> points = startingAt(-250, -400);
    lineTo(points, 0, 400, 40);
    lineTo(points, 250, -400, 40);
    lineTo(points, 0, 400, 40);
    lineTo(points, -250, -400, 40);
    lineTo(points, -125, 0, 40);
    lineTo(points, 125, 0, 40);
    return points;
}

// A cherry in two colours: the fruit, two rounds, then its stem; small, so
// that a stitch-out reaches its colour change soon.
std::vector<SPoint> cherry()
{
    std::vector<SPoint> points = startingAt(0, 150);
    for (int i = 1; i <= 48; ++i) {
        const double angle = kPi / 2 + 2 * kPi * i / 24;
        lineTo(points, static_cast<float>(std::round(150 * std::cos(angle))),
            static_cast<float>(std::round(150 * std::sin(angle))), 40);
    }
    points.push_back({ 0, 150, 2 });
    lineTo(points, 100, 450, 40);
    lineTo(points, 0, 150, 40);
    return points;
}

// A spiral of three turns out from the middle.
std::vector<SPoint> spiral()
{
    std::vector<SPoint> points = startingAt(0, 0);
    for (int i = 1; i <= 144; ++i) {
        const double angle = 2 * kPi * i / 48;
        const double radius = 130.0 * angle / (2 * kPi);
        lineTo(points, static_cast<float>(std::round(radius * std::cos(angle))),
            static_cast<float>(std::round(radius * std::sin(angle))), 40);
    }
    return points;
}

std::string stitchFile(const std::vector<SPoint>& points)
{
    MMU::CRcPtr<UEPI::ICombinedDesign> design(UEPI::IUepMGR::getInstance()->createCombinedDesign());
    auto* stitches = new UEPI::CSimpleStitchIterator();
    UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
    for (const SPoint& point : points)
        stitches->addStitch(point.x, point.y, point.type);
    if (design->addDesignFromStitches(access, 0) == nullptr)
        return std::string();
    std::string out;
    SERI::CBinaryBufferWriter buffer(out);
    SERI::CObj2ByteStream stream(&buffer);
    if (!design->write(stream))
        return std::string();
    stream.flush();
    return out;
}

bool writeFile(const std::string& path, const std::string& data)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << data;
    file.close();
    if (!file || data.empty()) {
        std::fprintf(stderr, "expgen: %s could not be written\n", path.c_str());
        return false;
    }
    return true;
}

// The outline drawn into a square face, ink on paper.
bool writeFace(const std::string& path, const std::vector<SPoint>& points, std::uint32_t paper, std::uint32_t ink)
{
    constexpr int kSide = 64;
    constexpr float kReach = 420.0F; // the outlines' half extent and a margin
    std::vector<std::uint32_t> pixels(kSide * kSide, paper);
    const auto dot = [&](float x, float y) {
        const int px = static_cast<int>((x + kReach) * kSide / (2 * kReach));
        const int py = static_cast<int>((kReach - y) * kSide / (2 * kReach));
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (px + dx >= 0 && px + dx < kSide && py + dy >= 0 && py + dy < kSide)
                    pixels[static_cast<std::size_t>((py + dy) * kSide + px + dx)] = ink;
    };
    for (std::size_t i = 1; i < points.size(); ++i)
        for (int s = 0; s <= 8; ++s) {
            const float t = static_cast<float>(s) / 8.0F;
            dot(points[i - 1].x + (points[i].x - points[i - 1].x) * t,
                points[i - 1].y + (points[i].y - points[i - 1].y) * t);
        }
    if (!platform::gui::writePng(path, pixels.data(), kSide, kSide, kSide)) {
        std::fprintf(stderr, "expgen: %s could not be written\n", path.c_str());
        return false;
    }
    return true;
}

// The machine's own designs, by their place in the run folder; the design
// catalogue's stored objects name the same files.
bool writeDesigns(const std::string& run)
{
    const std::string designs = run + "/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/";
    struct SDesign {
        std::string path;
        std::vector<SPoint> points;
    };
    bool written = true;
    for (const SDesign& design : { SDesign { designs + "Motifs/Flower.exp", flower() },
             SDesign { designs + "Motifs/Star.exp", star() }, SDesign { designs + "Motifs/Cherry.exp", cherry() },
             SDesign { designs + "EbyAlphabets/A.exp", letterA() }, SDesign { designs + "MyDesign/Heart.exp", heart() },
             SDesign { run + "/EBY_PC_CARD/Spiral.exp", spiral() } })
        written = writeFile(design.path, stitchFile(design.points)) && written;
    return written;
}

bool writeAll(const std::string& shapes, const std::string& design, const std::string& run)
{
    UEPExp::CUepExpMGR manager;
    UEPI::IUepMGR::setInstance(&manager);
    struct SShape {
        const char* name;
        std::vector<SPoint> points;
    };
    bool written = true;
    for (const SShape& shape :
        { SShape { "circle", circle() }, SShape { "square", square() }, SShape { "wave", wave() } }) {
        const std::string stem = shapes + "/" + shape.name;
        written = writeFile(stem + ".exp", stitchFile(shape.points)) && written;
        written = writeFace(stem + "normal.png", shape.points, 0xE8E8E8, 0x303030) && written;
        written = writeFace(stem + "pressed.png", shape.points, 0x2060C0, 0xFFFFFF) && written;
    }
    written = writeFile(design, stitchFile(testDesign())) && written;
    if (!run.empty())
        written = writeDesigns(run) && written;
    UEPI::IUepMGR::setInstance(nullptr);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: expgen <shapes folder> <test design file> [<run folder>]\n");
        return 2;
    }
    OSSWin32::COSServiceMGR services;
    return writeAll(argv[1], argv[2], argc == 4 ? argv[3] : "") ? 0 : 1;
}
