/*
 * Turns marked-up text into a list of styled runs in a single pass over the characters. Each
 * `<...>` is offered to the parser as a tag: an accepted one changes the current style, a refused
 * one is copied out as plain characters. Open tags are kept in order in a list, and the current
 * style is rebuilt from that list whenever one closes. Stripping uses the same parser and joins
 * the run texts, so both agree on what counts as markup.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace engine {
namespace {

struct Style {
    Color color;
    float size;
    bool bold;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Accepts a plain number or a percentage of `current`: with 20 in force, "150%" gives 30. `out` is
// written only on success.
bool ParseSize(std::string_view v, float current, float& out) {
    v = Unquote(v);
    bool percent = false;
    if (!v.empty() && v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    }
    if (v.empty()) return false;
    float value = 0.f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text has to be a number, so "12px" fails. Writing the test as !(value >= 0) also
    // turns away NaN, and the upper limit turns away infinity. For a percentage the limit applies
    // to the number before it is scaled.
    if (ec != std::errc() || end != v.data() + v.size() || !(value >= 0.f) || value > 10000.f) return false;
    out = percent ? current * value / 100.f : value;
    return true;
}

bool ParseColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (!v.empty() && v.front() == '#') {
        // With the '#' counted, these lengths are six or eight digits.
        if (v.size() != 7 && v.size() != 9) return false;
        auto c = Color::FromHtml(v);
        if (!c) return false;
        out = *c;
        return true;
    }
    return NamedTextColor(Lower(v), out);
}

class Parser {
  public:
    Parser(Color color, float size, bool bold) : base_{color, size, bold}, current_(base_) {}

    std::vector<TextRun> Run(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '<') {
                const size_t close = s.find('>', i + 1);
                if (close != std::string_view::npos && TryTag(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Only the '<' of a refused tag is copied before scanning resumes right behind it, so
            // a real tag inside is still found: "<<b>" shows one '<' and then turns bold.
            Append(s[i]);
            ++i;
        }
        // The runs are moved out of the member, so a Parser is good for one Run.
        return std::move(runs_);
    }

  private:
    enum class Kind { Color, Size, Bold };
    struct OpenTag {
        Kind kind;
        Style value;  // only the member of `kind` is meaningful
    };

    bool TryTag(std::string_view tag) {
        if (tag.empty()) return false;
        if (tag.front() == '/') {
            const std::string name = Lower(tag.substr(1));
            Kind kind;
            if (name == "color")
                kind = Kind::Color;
            else if (name == "size")
                kind = Kind::Size;
            else if (name == "b")
                kind = Kind::Bold;
            else
                return false;
            // Searches from the newest tag back, so with two sizes open, </size> ends the inner
            // one. Tags of other kinds opened later stay open.
            for (size_t k = open_.size(); k-- > 0;) {
                if (open_[k].kind != kind) continue;
                open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
                Recompute();
                return true;
            }
            return false;  // nothing of that kind is open: the text shows it
        }
        const size_t eq = tag.find('=');
        const std::string name = Lower(tag.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1);
        // Values are parsed into a copy, so a tag that fails leaves the current style untouched.
        Style next = current_;
        if (name == "b" && eq == std::string_view::npos) {
            next.bold = true;
            return Open(Kind::Bold, next);
        }
        if (name == "color" && eq != std::string_view::npos && ParseColor(value, next.color))
            return Open(Kind::Color, next);
        // A percentage is resolved here, against the size in force, and stored as an absolute
        // size. Nested ones therefore multiply: from 20, two <size=50%> give 10 and then 5, and
        // closing the outer one later does not change the inner 5.
        if (name == "size" && eq != std::string_view::npos && ParseSize(value, current_.size, next.size))
            return Open(Kind::Size, next);
        return false;
    }

    bool Open(Kind kind, const Style& value) {
        open_.push_back({kind, value});
        current_ = value;
        return true;
    }

    // The style is folded from the open tags, so closing one tag out of order
    // undoes exactly that tag and leaves the others in force.
    void Recompute() {
        current_ = base_;
        // Goes from oldest to newest so that the latest colour or size wins; erasing a tag must
        // keep this order.
        for (const OpenTag& t : open_) {
            if (t.kind == Kind::Color)
                current_.color = t.value.color;
            else if (t.kind == Kind::Size)
                current_.size = t.value.size;
            else
                current_.bold = true;
        }
    }

    // Runs are created only when a character arrives, so tags with nothing between them leave no
    // empty run.
    void Append(char c) {
        if (!runs_.empty() && runs_.back().color == current_.color && runs_.back().size == current_.size &&
            runs_.back().bold == current_.bold) {
            runs_.back().text += c;
            return;
        }
        runs_.push_back({std::string(1, c), current_.color, current_.size, current_.bold});
    }

    Style base_;
    Style current_;
    std::vector<OpenTag> open_;
    std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup, Color baseColor, float baseSize, bool baseBold) {
    return Parser(baseColor, baseSize, baseBold).Run(markup);
}

std::string StripRichText(std::string_view markup) {
    std::string out;
    // The base colour and size are arbitrary, since they never decide whether a tag is accepted.
    for (const TextRun& r : ParseRichText(markup, Color::White(), 1.f)) out += r.text;
    return out;
}

// The comparison is exact and the table is lower case, so callers lower the name first, as
// ParseColor does. `out` is unchanged when nothing matches.
bool NamedTextColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        const char* hex;
    };
    static constexpr Named kNames[] = {
        {"black", "000000"},  {"blue", "0000FF"},     {"green", "008000"},     {"orange", "FFA500"},
        {"purple", "A020F0"}, {"red", "FF0000"},      {"white", "FFFFFF"},     {"yellow", "FFFF00"},
        {"cyan", "00FFFF"},   {"aqua", "00FFFF"},     {"magenta", "FF00FF"},   {"grey", "808080"},
        {"gray", "808080"},   {"brown", "A52A2A"},    {"lightblue", "ADD8E6"}, {"lime", "00FF00"},
        {"maroon", "800000"}, {"navy", "000080"},     {"olive", "808000"},     {"silver", "C0C0C0"},
        {"teal", "008080"},   {"darkblue", "0000A0"}, {"fuchsia", "FF00FF"},
    };
    for (const Named& n : kNames) {
        if (name == n.name) {
            // The result is dereferenced unchecked, so every hex string in the table must be one
            // that FromHtml accepts.
            out = *Color::FromHtml(n.hex);
            return true;
        }
    }
    return false;
}

}  // namespace engine
