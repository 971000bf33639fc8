// Writes the run folder's stitch files with the design model's own writer:
// expgen <shapes folder> <test design file>. The shapes folder gets each
// outline as "<name>.exp" with its faces "<name>normal.png" and
// "<name>pressed.png".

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

bool writeAll(const std::string& shapes, const std::string& design)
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
    UEPI::IUepMGR::setInstance(nullptr);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: expgen <shapes folder> <test design file>\n");
        return 2;
    }
    OSSWin32::COSServiceMGR services;
    return writeAll(argv[1], argv[2]) ? 0 : 1;
}
