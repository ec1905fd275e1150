/*
 * Reads the machine's details from uname(); if that call fails, all three texts stay empty.
 */
#include "app/core/DeviceInfo.h"

#include <sys/utsname.h>

namespace Quillnest::Core {

DeviceInfo DeviceInfo::Current() {
    DeviceInfo info;
    utsname u{};
    if (uname(&u) != 0) return info;
    info.name = u.nodename;
    info.model = u.machine;
    info.operatingSystem = std::string(u.sysname) + " " + u.release;
    return info;
}

}  // namespace Quillnest::Core
