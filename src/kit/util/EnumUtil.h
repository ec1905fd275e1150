// A random value of an enumeration, optionally avoiding some values. The
// values are those named for the type with ENGINE_ENUM_NAMES (engine/Reflect.h);
// draws come from the engine's seeded random stream, so seeded runs repeat.
#pragma once

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Reflect.h"

namespace Quillnest::Util {

// Picks a random named value of an enumeration by copying the registered values into a vector and
// drawing an index into it. The variants that avoid values draw again on a hit, up to a fixed
// number of tries, and do not filter the list first. When no value can be given, an error is
// logged and T{} is returned, which is the enumerator with value zero, whether or not one is
// named. No state is kept between calls apart from the engine's random stream.
struct EnumUtil {
    // Rejected draws before giving up on the ignore lists.
    static constexpr int kMaxDraws = 20;

    template <class T>
    static T GetRandomValue() {
        const std::vector<T> values = Values<T>();
        if (values.empty()) {
            ReportNoValue<T>();
            return T{};
        }
        return Draw(values);
    }

    template <class T>
    static T GetRandomValueWithIgnoreValue(T ignoreValue) {
        return GetRandomValueWithIgnoreValues<T>(std::vector<T>{ignoreValue});
    }

    template <class T>
    static T GetRandomValueWithIgnoreValues(const std::vector<T>& ignoreValues) {
        const std::vector<T> values = Values<T>();
        if (!values.empty()) {
            // Each rejected draw also advances the shared random stream, so the ignore list
            // affects what later draws in a seeded run return. Avoiding one of two equally likely
            // values fails all 20 tries about once in a million calls; the more values are
            // ignored, the likelier it gets.
            for (int i = 0; i < kMaxDraws; ++i) {
                const T drawn = Draw(values);
                if (std::find(ignoreValues.begin(), ignoreValues.end(), drawn) == ignoreValues.end())
                    return drawn;
            }
        }
        ReportNoValue<T>();
        return T{};
    }

  private:
    template <class T>
    static std::vector<T> Values() {
        std::vector<T> out;
        // For a type without registered names the loop is discarded at compile time, so Entries()
        // need not exist for it. The list then stays empty, and callers must check for that before
        // drawing.
        if constexpr (engine::EnumNames<T>::defined)
            for (const auto& entry : engine::EnumNames<T>::Entries()) out.push_back(entry.first);
        return out;
    }

    // Needs a non-empty list: with size 0 there is no valid index to return. Both callers check
    // first.
    template <class T>
    static T Draw(const std::vector<T>& values) {
        return values[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
    }

    template <class T>
    static void ReportNoValue() {
        engine::Log::Error("[EnumUtil.GetRandomValue] 해당 enum 은 값이 하나도 없습니다. enum: " +
                           TypeName<T>());
    }

    template <class T>
    static std::string TypeName() {
        int status = 0;
        // __cxa_demangle returns a buffer from malloc, so it must be released with free and not
        // delete. The unique_ptr does that after the name has been copied into the returned
        // string, and skips the call when the pointer is null.
        std::unique_ptr<char, void (*)(void*)> readable(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        // Falls back to the raw type name when demangling fails, so the log line still identifies
        // the type.
        return status == 0 && readable ? std::string(readable.get()) : std::string(typeid(T).name());
    }
};

}  // namespace Quillnest::Util
