#pragma once

// The pictures of the machine's own stitches in the pattern lists, drawn
// from each stitch's own needle points: the seam in dark lines with its
// needle holes, on white, which the lists show as see-through. A picture is
// stored as a catalogue entry's thumbnail: "bmp" and a BMP file.

#include "tools/usdgen/catalogue.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <peg/PegBitmap.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace USDGEN {

// A pattern button is 70 x 80 and shows its picture 23 px below its top.
inline constexpr int kThumbnailWidth = 64;
inline constexpr int kThumbnailHeight = 54;

inline constexpr std::uint32_t kThumbnailBackground = 0xFFFFFF;
inline constexpr std::uint32_t kThumbnailThread = 0x505050;
inline constexpr std::uint32_t kThumbnailHole = 0x000000;

// A letter is read along the seam, so its picture lies across the seam;
// every other stitch is shown as it is sewn, the seam running up.
inline bool liesAlongThePicture(const CStitch& stitch) { return stitch.folder == &kAlphabets; }

// A buttonhole and a letter are sewn once; the others are shown repeated
// until they fill their picture.
inline bool repeatsOnThePicture(const CStitch& stitch)
{
    return stitch.folder != &kAlphabets && stitch.folder != &kButtonholes;
}

// The needle holes of the seam, absolute (x across, y along), as the
// machine sews the stitch `times` times, up to the first hole of the repeat
// after.
inline std::vector<std::pair<float, float>> seamPoints(const CStitch& stitch, int times)
{
    std::vector<std::pair<float, float>> points;
    float y = 0.0F;
    auto hole = [&](float x) {
        if (points.empty() || points.back() != std::pair<float, float> { x, y })
            points.emplace_back(x, y);
    };
    for (int t = 0; t < times; ++t) {
        for (const auto& [x, feed] : stitch.holes) {
            hole(x);
            y += feed;
        }
    }
    hole(stitch.holes.front().first);
    return points;
}

// The picture's pixels, rows from the top, 0x00RRGGBB.
struct CThumbnailPixels {
    int width = kThumbnailWidth;
    int height = kThumbnailHeight;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(size(), kThumbnailBackground);

    static constexpr std::size_t size() { return static_cast<std::size_t>(kThumbnailWidth) * kThumbnailHeight; }

    void dot(int x, int y, std::uint32_t colour)
    {
        plot(x, y, [&](std::size_t at) { pixels[at] = colour; });
    }

    // Thread sewn over thread again shows darker: a triple stitch is not
    // a straight one.
    void thread(const std::vector<std::pair<int, int>>& points)
    {
        std::vector<int> passes(size(), 0);
        std::vector<std::size_t> stamp(size(), 0);
        for (std::size_t i = 1; i < points.size(); ++i) {
            line(points[i - 1], points[i], [&](std::size_t at) {
                if (stamp[at] != i) {
                    stamp[at] = i;
                    ++passes[at];
                }
            });
        }
        constexpr std::uint32_t kShades[] = { kThumbnailThread, 0x282828, 0x000000 };
        for (std::size_t at = 0; at < size(); ++at) {
            if (passes[at] > 0)
                pixels[at] = kShades[std::min(passes[at], 3) - 1];
        }
    }

private:
    // A point of the 2 x 2 pen, its top left at (x, y).
    template <class TPut> void plot(int x, int y, TPut put)
    {
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                if (x + i >= 0 && x + i < width && y + j >= 0 && y + j < height)
                    put(static_cast<std::size_t>(y + j) * static_cast<std::size_t>(width)
                        + static_cast<std::size_t>(x + i));
            }
        }
    }

    template <class TPut> void line(std::pair<int, int> from, std::pair<int, int> to, TPut put)
    {
        auto [x, y] = from;
        const int dx = std::abs(to.first - x);
        const int dy = -std::abs(to.second - y);
        const int sx = x < to.first ? 1 : -1;
        const int sy = y < to.second ? 1 : -1;
        int error = dx + dy;
        while (true) {
            plot(x, y, put);
            if (x == to.first && y == to.second)
                return;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }
};

inline CThumbnailPixels drawThumbnail(const CStitch& stitch)
{
    constexpr float kMargin = 3.0F;
    // A narrower shape keeps this room, so a straight stitch stays a line
    // and does not grow to fill the picture.
    constexpr float kLeastExtent = 6.0F;
    CThumbnailPixels picture;
    const float roomAcross = static_cast<float>(picture.width) - 2.0F * kMargin;
    const float roomDown = static_cast<float>(picture.height) - 2.0F * kMargin;
    const bool along = liesAlongThePicture(stitch);
    // The seam in picture millimetres, u to the right and v down.
    auto placed = [&](int times) {
        std::vector<std::pair<float, float>> points;
        for (const auto& [x, y] : seamPoints(stitch, times))
            points.push_back(along ? std::pair<float, float> { y, -x } : std::pair<float, float> { x, -y });
        return points;
    };
    struct SBox {
        float minU, maxU, minV, maxV;
    };
    auto boxOf = [](const std::vector<std::pair<float, float>>& points) {
        SBox box { points.front().first, points.front().first, points.front().second, points.front().second };
        for (const auto& [u, v] : points) {
            box.minU = std::min(box.minU, u);
            box.maxU = std::max(box.maxU, u);
            box.minV = std::min(box.minV, v);
            box.maxV = std::max(box.maxV, v);
        }
        return box;
    };
    std::vector<std::pair<float, float>> points = placed(1);
    SBox box = boxOf(points);
    if (repeatsOnThePicture(stitch) && !along) {
        const float fill = std::max(kLeastExtent, box.maxU - box.minU) * roomDown / roomAcross;
        const float length = box.maxV - box.minV;
        if (length > 0.0F && length < fill) {
            points = placed(static_cast<int>(std::ceil(fill / length - 0.001F)));
            box = boxOf(points);
        }
    }
    const float scale = std::min(roomAcross / std::max(kLeastExtent, box.maxU - box.minU),
        roomDown / std::max(kLeastExtent, box.maxV - box.minV));
    auto pixel = [&](const std::pair<float, float>& point) {
        const float u = static_cast<float>(picture.width) / 2.0F + (point.first - (box.minU + box.maxU) / 2.0F) * scale;
        const float v
            = static_cast<float>(picture.height) / 2.0F + (point.second - (box.minV + box.maxV) / 2.0F) * scale;
        return std::pair<int, int> { static_cast<int>(std::lround(u)) - 1, static_cast<int>(std::lround(v)) - 1 };
    };
    std::vector<std::pair<int, int>> pixels;
    for (const auto& point : points)
        pixels.push_back(pixel(point));
    picture.thread(pixels);
    for (const auto& [x, y] : pixels)
        picture.dot(x, y, kThumbnailHole);
    return picture;
}

// The stored thumbnail: "bmp" and the picture as a BMP file.
inline std::vector<std::uint8_t> thumbnailBytes(const CStitch& stitch)
{
    const CThumbnailPixels picture = drawThumbnail(stitch);
    PegBitmap* bitmap = PegBitmap::create(32, picture.width, picture.height, PegBitmap::Storage::heap);
    if (bitmap == nullptr)
        return {};
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(
            picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width, picture.width, bitmap->row32(y));
    std::uint32_t length = 0;
    std::unique_ptr<std::uint8_t[]> stream(UIF::CUIFStreamedBitmapProvider::toBmpStream(bitmap, length));
    PegBitmap::destroy(bitmap);
    if (!stream)
        return {};
    return std::vector<std::uint8_t>(stream.get(), stream.get() + length);
}

} // namespace USDGEN
