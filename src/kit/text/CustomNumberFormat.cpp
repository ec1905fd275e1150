#include "kit/text/CustomNumberFormat.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Quillnest::Util {
namespace {

constexpr std::string_view kPerMille = "\xE2\x80\xB0";
constexpr int kMaxExponentDigits = 10;

bool PerMilleAt(std::string_view text, size_t i) {
    return text.substr(i, kPerMille.size()) == kPerMille;
}

// Where section `index` (0 positive, 1 negative, 2 zero) starts; 0 (the first
// section) when the pattern has no such section or it is empty.
size_t FindSection(std::string_view f, int index) {
    if (index == 0) return 0;
    size_t src = 0;
    while (src < f.size()) {
        const char ch = f[src++];
        if (ch == '\'' || ch == '"') {
            while (src < f.size() && f[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < f.size()) ++src;
        } else if (ch == ';') {
            if (--index != 0) continue;
            return src < f.size() && f[src] != ';' ? src : 0;
        }
    }
    return 0;
}

// True when the 'E' or 'e' just read (src is the character after it) starts an
// exponent: a zero, or a sign and a zero, follows.
bool ExponentFollows(std::string_view f, size_t src) {
    return (src < f.size() && f[src] == '0') ||
           (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0');
}

// One section measured before it is written. Positions count digit placeholders
// from the left.
struct Shape {
    std::int64_t digitCount = 0;
    std::int64_t decimalPos = -1;
    std::int64_t firstZero = INT64_MAX;  // position of the first '0'
    std::int64_t lastZero = 0;           // position just after the last '0'
    std::int64_t scaleAdjust = 0;        // powers of ten from %, ‰ and scaling commas
    bool grouping = false;
    bool scientific = false;
};

Shape Measure(std::string_view f, size_t src) {
    Shape s;
    std::int64_t thousandPos = -1;
    std::int64_t thousandCount = 0;
    while (src < f.size()) {
        const char ch = f[src++];
        if (ch == ';') break;
        switch (ch) {
            case '#':
                ++s.digitCount;
                break;
            case '0':
                if (s.firstZero == INT64_MAX) s.firstZero = s.digitCount;
                s.lastZero = ++s.digitCount;
                break;
            case '.':
                if (s.decimalPos < 0) s.decimalPos = s.digitCount;
                break;
            case ',':
                if (s.digitCount > 0 && s.decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == s.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        s.grouping = true;
                    }
                    thousandPos = s.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                s.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < f.size() && f[src++] != ch) {
                }
                break;
            case '\\':
                if (src < f.size()) ++src;
                break;
            case 'E':
            case 'e':
                if (ExponentFollows(f, src)) {
                    while (++src < f.size() && f[src] == '0') {
                    }
                    s.scientific = true;
                }
                break;
            default:
                if (PerMilleAt(f, src - 1)) {
                    s.scaleAdjust += 3;
                    src += kPerMille.size() - 1;
                }
                break;
        }
    }
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    if (thousandPos >= 0) {
        if (thousandPos == s.decimalPos)
            s.scaleAdjust -= 3 * thousandCount;
        else
            s.grouping = true;
    }
    return s;
}

void AppendExponent(std::string& out, char letter, std::int64_t exponent, int minDigits, bool alwaysSign) {
    out += letter;
    if (exponent < 0)
        out += '-';
    else if (alwaysSign)
        out += '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    out += digits;
}

}  // namespace

std::string FormatCustomNumber(DecimalDigits value, std::string_view f) {
    size_t section = FindSection(f, value.IsZero() ? 2 : value.negative ? 1 : 0);
    Shape s;
    while (true) {
        s = Measure(f, section);
        if (value.IsZero()) break;
        value.Shift(s.scaleAdjust);
        value.RoundToDigits(s.scientific ? s.digitCount : value.scale + s.digitCount - s.decimalPos);
        if (!value.IsZero()) break;
        // Rounded away to nothing: the zero section shows it, or the first when
        // there is none (a negative zero is no reason for the brackets).
        const size_t zero = FindSection(f, 2);
        if (zero == section) break;
        section = zero;
    }

    // Placeholders are walked with digPos counting down to the point: positive
    // before it, zero or negative after it.
    const std::int64_t firstDigit = s.firstZero < s.decimalPos ? s.decimalPos - s.firstZero : 0;
    const std::int64_t lastDigit = s.lastZero > s.decimalPos ? s.decimalPos - s.lastZero : 0;
    std::int64_t digPos = s.scientific ? s.decimalPos : std::max<std::int64_t>(value.scale, s.decimalPos);
    std::int64_t adjust = s.scientific ? 0 : value.scale - s.decimalPos;
    // Integer digits the text shows, which bounds where group commas go.
    const std::int64_t shownDigits = std::max(firstDigit, digPos + std::min<std::int64_t>(adjust, 0));

    std::string out;
    if (value.negative && section == 0 && !value.IsZero()) out += '-';
    const std::string& digits = value.digits;
    size_t cur = 0;
    auto writeDigit = [&](char c) {
        out += c;
        const std::int64_t after = digPos - 1;  // integer digits still to come
        if (s.grouping && after > 0 && after % 3 == 0 && after < shownDigits) out += ',';
    };
    bool decimalWritten = false;
    bool scientific = s.scientific;
    size_t src = section;
    while (src < f.size()) {
        const char ch = f[src++];
        if (ch == ';') break;
        // More integer digits than placeholders: the extra ones go before the first.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            for (; adjust > 0; --adjust, --digPos) writeDigit(cur < digits.size() ? digits[cur++] : '0');
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = 0;
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : 0;
                } else {
                    c = cur < digits.size() ? digits[cur++] : digPos > lastDigit ? '0' : 0;
                }
                if (c) writeDigit(c);
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                if (lastDigit < 0 || (s.decimalPos < s.digitCount && cur < digits.size())) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case '%':
                out += '%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < f.size() && f[src] != ch) out += f[src++];
                if (src < f.size()) ++src;
                break;
            case '\\':
                if (src < f.size()) out += f[src++];
                break;
            case 'E':
            case 'e': {
                if (!scientific || !ExponentFollows(f, src)) {
                    // Not (or no longer) an exponent: the letter, its sign and zeros as text.
                    out += ch;
                    if (!scientific && src < f.size()) {
                        if (f[src] == '+' || f[src] == '-') out += f[src++];
                        while (src < f.size() && f[src] == '0') out += f[src++];
                    }
                    break;
                }
                const bool alwaysSign = f[src] == '+';
                if (f[src] != '0') ++src;
                int zeros = 0;
                while (src < f.size() && f[src] == '0') {
                    ++zeros;
                    ++src;
                }
                const std::int64_t exponent = value.IsZero() ? 0 : value.scale - s.decimalPos;
                AppendExponent(out, ch, exponent, std::min(zeros, kMaxExponentDigits), alwaysSign);
                scientific = false;
                break;
            }
            default:
                if (PerMilleAt(f, src - 1)) {
                    out += kPerMille;
                    src += kPerMille.size() - 1;
                } else {
                    out += ch;
                }
                break;
        }
    }
    return out;
}

}  // namespace Quillnest::Util
