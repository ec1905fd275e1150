// What the error reports say about the machine: its name, model and
// operating system (empty text when the system does not tell).
#pragma once

#include <string>

namespace Quillnest::Core {

struct DeviceInfo {
    std::string name;
    std::string model;
    std::string operatingSystem;

    static DeviceInfo Current();
};

}  // namespace Quillnest::Core
