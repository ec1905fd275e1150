#include "platform/web/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "engine/Log.h"

namespace platform {

namespace {

template <typename Fn>
bool Bind(void* handle, const char* symbol, Fn& out, std::string& missing) {
    out = reinterpret_cast<Fn>(dlsym(handle, symbol));
    if (!out && missing.empty()) missing = symbol;
    return out != nullptr;
}

struct Loaded {
    std::unique_ptr<CurlLibrary> library;
    std::string logLine;  // why it failed, or what was loaded
};

Loaded Load(const std::string& name) {
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return {nullptr, "[CurlWebClient] " + name + " could not be loaded (" + (why ? why : "unknown") +
                             "): no web client, web requests fail"};
    }
    auto lib = std::make_unique<CurlLibrary>();
    std::string missing;
    Bind(handle, "curl_global_init", lib->globalInit, missing);
    Bind(handle, "curl_easy_init", lib->easyInit, missing);
    Bind(handle, "curl_easy_setopt", lib->easySetopt, missing);
    Bind(handle, "curl_easy_perform", lib->easyPerform, missing);
    Bind(handle, "curl_easy_getinfo", lib->easyGetinfo, missing);
    Bind(handle, "curl_easy_cleanup", lib->easyCleanup, missing);
    Bind(handle, "curl_easy_strerror", lib->easyStrerror, missing);
    Bind(handle, "curl_easy_escape", lib->easyEscape, missing);
    Bind(handle, "curl_free", lib->free, missing);
    Bind(handle, "curl_mime_init", lib->mimeInit, missing);
    Bind(handle, "curl_mime_free", lib->mimeFree, missing);
    Bind(handle, "curl_mime_addpart", lib->mimeAddpart, missing);
    Bind(handle, "curl_mime_name", lib->mimeName, missing);
    Bind(handle, "curl_mime_filename", lib->mimeFilename, missing);
    Bind(handle, "curl_mime_type", lib->mimeType, missing);
    Bind(handle, "curl_mime_data", lib->mimeData, missing);
    if (!missing.empty()) {
        dlclose(handle);
        return {nullptr,
                "[CurlWebClient] " + name + " lacks " + missing + ": no web client, web requests fail"};
    }
    if (lib->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        // The library stays mapped: a failed start may have left state behind.
        return {nullptr, "[CurlWebClient] " + name + " could not start: no web client, web requests fail"};
    }
    return {std::move(lib), "[CurlWebClient] loaded " + name + " for web requests"};
}

}  // namespace

const CurlLibrary* CurlLibrary::Open(const std::string& name) {
    // A name is tried once: a missing library is not looked for again on every
    // request. The outcome is logged after the lock is let go, so a log sink
    // that itself makes a web request finds the settled entry.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<CurlLibrary>> opened;
    Loaded loaded;
    const CurlLibrary* library = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = opened.find(name);
        if (it != opened.end()) return it->second.get();
        loaded = Load(name);
        library = loaded.library.get();
        opened.emplace(name, std::move(loaded.library));
    }
    if (library)
        engine::Log::Info(loaded.logLine);
    else
        engine::Log::Warning(loaded.logLine);
    return library;
}

}  // namespace platform
