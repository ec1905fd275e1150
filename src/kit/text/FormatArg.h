// One argument of a composite format ("{0}", "{1:n0}"): a number, a flag or a
// text, kept in the kind it was given so integers print exactly and floats print
// with their own shortest form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Quillnest::Util {

class FormatArg {
  public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string>;

    FormatArg(bool v) : value_(v) {}  // NOLINT: implicit so call sites read naturally
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(long double v) : value_(static_cast<double>(v)) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                            !std::is_same_v<I, char> && std::is_signed_v<I>,
                                        int> = 0>
    FormatArg(I v) : value_(static_cast<std::int64_t>(v)) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                            !std::is_same_v<I, char> && std::is_unsigned_v<I>,
                                        int> = 0>
    FormatArg(I v) : value_(static_cast<std::uint64_t>(v)) {}
    FormatArg(char c) : value_(std::string(1, c)) {}
    FormatArg(const char* s) : value_(std::string(s ? s : "")) {}
    FormatArg(std::string_view s) : value_(std::string(s)) {}
    FormatArg(std::string s) : value_(std::move(s)) {}

    const Value& value() const { return value_; }

  private:
    Value value_;
};

}  // namespace Quillnest::Util
