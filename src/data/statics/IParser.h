// Hands one table's JSON text to the record type its name stands for.
#pragma once

#include <string_view>

namespace Quillnest::Statics {

class IParser {
  public:
    virtual ~IParser() = default;
    // Parses `jsonString` as the table `key`; an unknown name is ignored.
    virtual void ParseStatic(std::string_view key, std::string_view jsonString) = 0;
    // Whether `key` names a table this parser reads. Loaders check names that
    // come from outside (a content server) before they build paths from them.
    virtual bool KnowsTable(std::string_view key) const = 0;
};

}  // namespace Quillnest::Statics
