// Forgiving conversions of configuration text to values: remote configuration
// values, upgrade prices and table cells arrive as text that may be empty or
// malformed, and the game must keep running with a neutral value. Each parser
// gives the parsed value, or the type's zero when the text does not parse.
// Independent of the machine's locale ("1.5" is one and a half everywhere).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quillnest::Util {

// Optional sign and decimal digits, white space around allowed; no group
// separators; out of range gives 0.
std::int32_t IntValue(std::string_view text);
std::int64_t LongValue(std::string_view text);
// A decimal number, optionally with an exponent. "nan", "inf" and values beyond
// the type's range give 0: a configuration value must stay a usable number.
float FloatValue(std::string_view text);
double DoubleValue(std::string_view text);
// "True" or "False" in any letter case; anything else is false.
bool BoolValue(std::string_view text);
// True for the empty text and for the text "null" (exactly, lower case): a cell
// the table tools wrote for a value nobody filled in.
bool IsNullOrEmpty(std::string_view text);

// The same parses, telling "did not parse" apart from a parsed zero.
std::optional<std::int64_t> TryParseLong(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

}  // namespace Quillnest::Util
