/*
 * Checks a printf format once and then applies it to numbers. The constructor scans the text and
 * sorts it into a kind and a length modifier; the two format overloads pass the value on in the
 * type those call for, handing over to each other when value and conversion differ. An unusable
 * format never reaches snprintf: it yields an empty text and, if the error level is on, a trace
 * line at each use.
 */
#include "ui/uici/cuivalueformat.h"

#include "trace/tcsi/ctracearea.h"
#include "ui/uici/uicitrace.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace UICI {

namespace {

    void reportUnusable(const std::string& format)
    {
        TCSI::CTraceArea& area = getTraceArea();
        if (!area.isEnabled(TCSI::eTraceError))
            return;
        TCSI::TTraceLine line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
        const std::string text = "Value format not usable: \"" + format + "\"";
        line->writeText(text.c_str());
    }

// The format is checked before it is used: it holds exactly the one
// conversion whose argument is passed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    template <class T> std::string print(const std::string& format, T value)
    {
        char buffer[CUIValueFormat::kBufferSize];
        const int written = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
        return written < 0 ? std::string() : std::string(buffer);
    }

    // Still goes through snprintf, which turns %% into a single %.
    std::string printText(const std::string& format)
    {
        char buffer[CUIValueFormat::kBufferSize];
        const int written = std::snprintf(buffer, sizeof buffer, format.c_str());
        return written < 0 ? std::string() : std::string(buffer);
    }
#pragma GCC diagnostic pop

} // namespace

// For "%.1f dB" the scan passes over .1, finds no length and takes f: a real value. "100%%" counts
// no conversion and stays text.
CUIValueFormat::CUIValueFormat(std::string format)
    : mFormat(std::move(format))
{
    int conversions = 0;
    for (std::size_t i = 0; i < mFormat.size(); ++i) {
        if (mFormat[i] != '%')
            continue;
        ++i;
        if (i < mFormat.size() && mFormat[i] == '%')
            continue;
        while (i < mFormat.size() && std::strchr("-+ #0", mFormat[i]) != nullptr)
            ++i;
        bool star = false;
        while (i < mFormat.size() && (std::strchr("0123456789.", mFormat[i]) != nullptr || mFormat[i] == '*')) {
            star = star || mFormat[i] == '*';
            ++i;
        }
        char length = 0;
        if (i < mFormat.size() && std::strchr("hlL", mFormat[i]) != nullptr) {
            length = mFormat[i++];
            // A doubled h or l is folded into one letter, H or q, so that a single char tells the
            // lengths apart.
            if (i < mFormat.size() && mFormat[i] == length && length != 'L') {
                length = length == 'h' ? 'H' : 'q';
                ++i;
            }
        }
        const char conversion = i < mFormat.size() ? mFormat[i] : '\0';
        ++conversions;
        mLength = length;
        // The end of the text is caught before the strchr calls below, which would find '\0' as
        // the terminator of their lists.
        if (star || conversion == '\0') {
            mKind = eUnusable;
        } else if (std::strchr("diuxXoc", conversion) != nullptr && length != 'L') {
            // With a length, as in %lc, c wants a wide character and not an int, so it is refused.
            if (mKind != eUnusable)
                mKind = conversion == 'c' && length != 0 ? eUnusable : eInteger;
        } else if (std::strchr("fFeEgGaA", conversion) != nullptr && (length == 0 || length == 'l' || length == 'L')) {
            if (mKind != eUnusable)
                mKind = eReal;
        } else {
            mKind = eUnusable;
        }
    }
    if (conversions > 1)
        mKind = eUnusable;
}

std::string CUIValueFormat::format(long long value) const
{
    switch (mKind) {
    case eText:
        return printText(mFormat);
    case eReal:
        // The hand-over ends there, since the other overload prints a real kind itself.
        return format(static_cast<double>(value));
    case eInteger:
        switch (mLength) {
        case 'l':
            return print(mFormat, static_cast<long>(value));
        case 'q':
            return print(mFormat, value);
        default:
            // The h and hh lengths land here too, because arguments shorter than int pass through
            // the ellipsis as int.
            return print(mFormat, static_cast<int>(value));
        }
    case eUnusable:
        break;
    }
    reportUnusable(mFormat);
    return {};
}

std::string CUIValueFormat::format(double value) const
{
    switch (mKind) {
    case eText:
        return printText(mFormat);
    // The bound lies below 2^63, about 9.22e18, so the cast is defined for what passes it; 7.9
    // becomes 7.
    case eInteger:
        // Truncated; what no integer holds becomes 0.
        return format(std::isfinite(value) && std::fabs(value) < 9.0e18 ? static_cast<long long>(value) : 0LL);
    case eReal:
        return mLength == 'L' ? print(mFormat, static_cast<long double>(value)) : print(mFormat, value);
    case eUnusable:
        break;
    }
    reportUnusable(mFormat);
    return {};
}

} // namespace UICI
