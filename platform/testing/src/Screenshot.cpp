/*
 * Compares a screen's shown pixels with a stored PNG and, on a mismatch, leaves pictures that help
 * explain it. The rectangle is clipped to the screen and copied out, and the reference is accepted
 * only if size, pixels and font digest all agree. Update mode returns before any failure picture
 * is written; otherwise the causes are told apart in order: missing reference, fonts, size,
 * pixels.
 */
#include "platform/testing/Screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "peg/PngFile.h"

namespace platform::testing {

namespace {

    constexpr const char* digestKey = "Font digest";

    bool updating()
    {
        const char* v = std::getenv("ZEL_UPDATE_REFERENCES");
        return v && std::string(v) == "1";
    }

    std::string digestOf(const platform::gui::PngText& text)
    {
        for (const auto& [key, value] : text)
            if (key == digestKey)
                return value;
        // Differs from fontDigest's fallback "unknown", so a reference without a digest does not
        // match even when the digest file cannot be read.
        return "none";
    }

    std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

    std::string hex(std::uint32_t v)
    {
        char b[16];
        std::snprintf(b, sizeof b, "%06X", v & 0xFFFFFFu);
        return b;
    }

} // namespace

std::string fontDigest()
{
    // The last line of the digest file: "<sha256>  all".
    std::ifstream in(ZEL_FONT_DIGEST_FILE);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    // A last line "ab12  all" gives "ab12"; a missing or empty file, or a last line without a
    // space, gives "unknown".
    const auto space = last.find(' ');
    return space == std::string::npos ? std::string("unknown") : last.substr(0, space);
}

std::string screenshotOutputDir() { return ZEL_SCREENSHOT_OUTPUT_DIR; }

::testing::AssertionResult matchesReference(
    const L32Screen& screen, const PegRect& rect, const std::string& name, const std::string& referenceDir)
{
    const PegRect r = rect & screen.screenRect();
    if (r.isEmpty())
        return ::testing::AssertionFailure() << name << ": the rectangle lies outside the screen";
    const int w = r.width();
    const int h = r.height();
    std::vector<std::uint32_t> actual(static_cast<std::size_t>(w) * h);
    // Stride w packs the rows without gaps, so pixel (x, y) of the rectangle lies at y * w + x.
    screen.copyShown(r, actual.data(), w);
    const std::string digest = fontDigest();
    const std::string reference = referenceDir + "/" + name + ".png";
    const auto ref = platform::gui::readPng(reference);

    // ref is tested first because the other terms dereference it. Equal pixels under another font
    // digest still count as a mismatch, so update mode rewrites the reference then too.
    const bool same
        = ref && ref->width == w && ref->height == h && ref->pixels == actual && digestOf(ref->text) == digest;
    if (updating()) {
        if (same)
            return ::testing::AssertionSuccess();
        if (!platform::gui::writePng(reference, actual.data(), w, h, w, { { digestKey, digest } }))
            return ::testing::AssertionFailure() << name << ": could not write " << reference;
        std::printf("reference updated: %s\n", reference.c_str());
        return ::testing::AssertionSuccess();
    }
    if (same)
        return ::testing::AssertionSuccess();

    std::error_code ec;
    const std::filesystem::path out = screenshotOutputDir();
    std::filesystem::create_directories(out, ec);
    const std::string actualFile = (out / (name + ".actual.png")).string();
    platform::gui::writePng(actualFile, actual.data(), w, h, w, { { digestKey, digest } });
    if (!ref) {
        return ::testing::AssertionFailure() << name << ": no reference " << reference << " (the picture is in "
                                             << actualFile << "; scripts/update-references makes it)";
    }
    // Comes before size and pixels because other fonts can change both, and a pixel count would
    // hide the cause.
    if (digestOf(ref->text) != digest) {
        return ::testing::AssertionFailure()
            << name << ": the fonts changed (reference made with fonts " << digestOf(ref->text) << ", the build's are "
            << digest << "): the references must be regenerated with scripts/update-references";
    }
    // Past this check both pictures have the same width and height, so one index addresses the
    // same pixel in both.
    if (ref->width != w || ref->height != h) {
        return ::testing::AssertionFailure() << name << ": the picture is " << w << " x " << h << ", the reference "
                                             << ref->width << " x " << ref->height << " (see " << actualFile << ")";
    }
    std::vector<std::uint32_t> diff(actual.size());
    std::size_t count = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const std::uint32_t a = actual[i] & 0xFFFFFFu;
        if (a != (ref->pixels[i] & 0xFFFFFFu)) {
            if (count++ == 0)
                first = i;
            diff[i] = 0xFF0000;
        } else {
            // Faded towards white, so the red stands out.
            std::uint32_t c = 0;
            // Handles blue, green and red in turn, each mixed as one part colour to three parts
            // white: 0 becomes 765 / 4 = 191, 64 becomes 829 / 4 = 207, and 255 stays 255.
            for (int s = 0; s <= 16; s += 8)
                c |= ((((a >> s) & 0xFF) + 3 * 255) / 4) << s;
            diff[i] = c;
        }
    }
    const std::string diffFile = (out / (name + ".diff.png")).string();
    platform::gui::writePng(diffFile, diff.data(), w, h, w);
    // Turns the index back into a column and row, which the message shifts to screen coordinates:
    // with w = 100, first = 250 is (50, 2), reported as (60, 22) for a rectangle starting at (10,
    // 20).
    const int fx = static_cast<int>(first % static_cast<std::size_t>(w));
    const int fy = static_cast<int>(first / static_cast<std::size_t>(w));
    return ::testing::AssertionFailure() << name << ": " << count << " pixels differ from " << reference
                                         << "; the first at " << at(fx + r.left, fy + r.top) << " is "
                                         << hex(actual[first]) << ", the reference has " << hex(ref->pixels[first])
                                         << " (see " << actualFile << " and " << diffFile << ")";
}

} // namespace platform::testing
