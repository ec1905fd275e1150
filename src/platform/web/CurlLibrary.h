// The system's libcurl, opened with dlopen the first time a web request is
// made rather than linked: a run that never talks to the web (headless play,
// the game without the error reporter) then never maps libcurl nor the TLS
// and crypto libraries it pulls in. The library stays open for the rest of
// the process, as libcurl's global state expects.
#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

struct CurlLibrary {
    // Opens `name` once per process (later calls return the same table) and
    // runs its global start. Null, with one log line, when the library is
    // missing, lacks an entry point the client needs, or will not start.
    static const CurlLibrary* Open(const std::string& name);

    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* curl) = nullptr;
    CURLcode (*easyGetinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
    void (*easyCleanup)(CURL* curl) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    char* (*easyEscape)(CURL* curl, const char* text, int length) = nullptr;
    void (*free)(void* p) = nullptr;
    curl_mime* (*mimeInit)(CURL* curl) = nullptr;
    void (*mimeFree)(curl_mime* mime) = nullptr;
    curl_mimepart* (*mimeAddpart)(curl_mime* mime) = nullptr;
    CURLcode (*mimeName)(curl_mimepart* part, const char* name) = nullptr;
    CURLcode (*mimeFilename)(curl_mimepart* part, const char* name) = nullptr;
    CURLcode (*mimeType)(curl_mimepart* part, const char* type) = nullptr;
    CURLcode (*mimeData)(curl_mimepart* part, const char* data, size_t size) = nullptr;
};

}  // namespace platform
