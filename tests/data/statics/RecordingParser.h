// The game's parser, also noting which tables it was handed, in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/statics/Parser.h"

namespace statics_test {

class RecordingParser : public Quillnest::Statics::Parser {
  public:
    void ParseStatic(std::string_view key, std::string_view jsonString) override {
        parsed.emplace_back(key);
        Parser::ParseStatic(key, jsonString);
    }
    std::vector<std::string> parsed;
};

}  // namespace statics_test
