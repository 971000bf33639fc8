#pragma once

// The value texts of the generic adapters: a layout's format applied to a
// value in the type its one conversion expects.

#include <cstddef>
#include <string>

namespace UICI {

class CUIValueFormat {
public:
    // Formatting works in a buffer of this size: at most 29 characters.
    static constexpr std::size_t kBufferSize = 30;

    enum EKind {
        // No conversion: the format prints as it stands.
        eText,
        // d, i, u, x, X, o, c: an integer.
        eInteger,
        // f, F, e, E, g, G, a, A: a double.
        eReal,
        // Two conversions, another conversion, "%n" or "*": no text.
        eUnusable,
    };

    explicit CUIValueFormat(std::string format);

    EKind getKind() const { return mKind; }
    const std::string& getFormat() const { return mFormat; }

    // The text of an integer or a real value, cut at 29 characters; an
    // unusable format gives the empty text and a warning.
    std::string format(long long value) const;
    std::string format(double value) const;

private:
    std::string mFormat;
    EKind mKind = eText;
    // The conversion's length modifier: 0, 'h', 'H' (hh), 'l', 'q' (ll), 'L'.
    char mLength = 0;
};

} // namespace UICI
