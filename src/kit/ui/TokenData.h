// One token of the view-class generator: the field-name prefix a view's element
// carries ("BTN_") and the element type it stands for.
#pragma once

#include <string>

namespace Quillnest::UIv2 {

struct TokenData {
    std::string Key;        // the prefix, e.g. "BTN_"
    std::string ClassName;  // the element's type, e.g. "Button"
    std::string Namespace;  // where that type lives, e.g. "engine"
};

}  // namespace Quillnest::UIv2
