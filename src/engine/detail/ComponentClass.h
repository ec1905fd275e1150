// What the engine remembers about each concrete component class: which of the
// per-frame hooks it overrides, and the answers of type lookups already asked
// ("is a Foo a Bar, and where is its Bar part?"). Lookups by type (GetComponent
// and friends) ask the class table first and fall back to dynamic_cast only
// the first time a class meets a target type, so finding components is an
// integer compare and an add once the game has warmed up. Used on the main
// thread only, like the rest of the object model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

namespace detail {

// The per-frame hooks the engine calls on every live component that has them.
enum class FrameHook : uint8_t { Fixed, Update, Late };
constexpr unsigned HookBit(FrameHook hook) {
    return 1u << static_cast<unsigned>(hook);
}
constexpr unsigned kAllFrameHooks =
    HookBit(FrameHook::Fixed) | HookBit(FrameHook::Update) | HookBit(FrameHook::Late);

// A fresh small integer for every type that is ever looked up.
size_t NextLookupId();
template <class T>
size_t LookupId() {
    static const size_t id = NextLookupId();
    return id;
}

class ComponentClass {
  public:
    // Whether the class has `hook` (every hook until the class is described).
    bool Has(FrameHook hook) const { return (hooks_ & HookBit(hook)) != 0; }
    void SetHooks(unsigned hooks) { hooks_ = hooks & kAllFrameHooks; }

    // `c` (of this class) as a T, or null when it is not one.
    template <class T>
    T* Cast(Component* c) {
        const size_t id = LookupId<T>();
        const std::ptrdiff_t offset = id < offsets_.size() ? offsets_[id] : kUnknown;
        if (offset == kNotA) return nullptr;
        if (offset != kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
        T* typed = dynamic_cast<T*>(c);
        Remember(id, typed ? reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(c) : kNotA);
        return typed;
    }

  private:
    // Offsets are those of the complete object, fixed for a class; these two
    // values can never be one.
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN + 1;

    void Remember(size_t id, std::ptrdiff_t offset);

    unsigned hooks_ = kAllFrameHooks;
    std::vector<std::ptrdiff_t> offsets_;  // by lookup id
};

// The table of the class whose complete type is `type` (made on first use; it
// lives as long as the process).
ComponentClass& ClassOf(const std::type_info& type);

// Whether T overrides a hook. Where the name cannot be taken plainly (an
// overload, a private override) the answer is yes: calling an empty hook is
// harmless, skipping a real one is not.
#define ENGINE_OVERRIDES_HOOK(HOOK)                                            \
    template <class T>                                                         \
    constexpr bool Overrides##HOOK() {                                         \
        if constexpr (requires { &T::HOOK; })                                  \
            return !std::is_same_v<decltype(&T::HOOK), void (Component::*)()>; \
        else                                                                   \
            return true;                                                       \
    }
ENGINE_OVERRIDES_HOOK(FixedUpdate)
ENGINE_OVERRIDES_HOOK(Update)
ENGINE_OVERRIDES_HOOK(LateUpdate)
#undef ENGINE_OVERRIDES_HOOK

template <class T>
constexpr unsigned HooksOf() {
    return (OverridesFixedUpdate<T>() ? HookBit(FrameHook::Fixed) : 0u) |
           (OverridesUpdate<T>() ? HookBit(FrameHook::Update) : 0u) |
           (OverridesLateUpdate<T>() ? HookBit(FrameHook::Late) : 0u);
}

// The described table of class T, for code that knows the complete type.
template <class T>
ComponentClass& ClassOf() {
    static ComponentClass& described = []() -> ComponentClass& {
        ComponentClass& cls = ClassOf(typeid(T));
        cls.SetHooks(HooksOf<T>());
        return cls;
    }();
    return described;
}

}  // namespace detail
}  // namespace engine
