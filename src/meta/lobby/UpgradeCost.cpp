/*
 * Turns the cost text of upgrade rows into 64-bit prices and shortens prices for display. PriceOf
 * finds the row through RowOf and hands its text to ParseCost; GetCostString stands apart,
 * choosing a unit by size and leaving the decimals to ThreeDecimals. Nothing is kept between
 * calls, and a missing row and unreadable text both come out as 0.
 */
#include "meta/lobby/UpgradeCost.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/statics/Upgrade.h"

namespace Kestrun::Lobby::UI::UpgradeCost {
namespace {

// Up to three decimals, trailing zeros and a bare point dropped.
std::string ThreeDecimals(double value) {
    char buffer[64];
    // The format rounds: 1.234567 becomes "1.235". The zeros go first and the point after them, so
    // 1 passes through "1.000" and "1." to "1".
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string Grouped(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace

int64_t ParseCost(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    int64_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // Parsing stops at the first character that does not fit, so "12a" leaves ptr short of the end
    // and gives 0, as does a number too large for 64 bits.
    if (ec != std::errc() || ptr != end || digits.empty()) return 0;
    return value;
}

const Quillnest::Statics::Upgrade* RowOf(const std::vector<const Quillnest::Statics::Upgrade*>& rows,
                                         int32_t level) {
    for (const Quillnest::Statics::Upgrade* row : rows)
        if (row && row->level == level) return row;
    return nullptr;
}

int64_t PriceOf(const std::vector<const Quillnest::Statics::Upgrade*>& rows, int32_t level) {
    const Quillnest::Statics::Upgrade* row = RowOf(rows, level);
    return row ? ParseCost(row->cost) : 0;
}

std::string GetCostString(int64_t cost) {
    if (cost < 1000) return Grouped(cost);
    const double c = static_cast<double>(cost);
    if (cost <= 999999) return ThreeDecimals(c / 1000.0) + "K";
    if (cost <= 999999999) return ThreeDecimals(c / 1000000.0) + "M";
    if (cost <= 999999999999) return ThreeDecimals(c / 1000000000.0) + "B";
    return ThreeDecimals(c / 1000000000000.0) + "T";
}

}  // namespace Kestrun::Lobby::UI::UpgradeCost
