// The engine's HTTP client: GET, form POST and multipart POST with one file,
// each with a time-out and one completion callback. The desktop build
// implements it with libcurl (src/platform); tests use FakeWebClient.
//
// Contract for every implementation: the callback runs exactly once, on the
// main thread, during a later engine frame (never inside the call that started
// the request), through WebDelivery. A request that does not finish within its
// time-out completes with status 0 and an error text.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct WebResponse {
    int status = 0;     // HTTP status; 0 when no answer arrived
    std::string body;   // the answer's bytes (may be empty)
    std::string error;  // why the request failed; empty when an answer arrived

    // An answer arrived with a 2xx status.
    bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

using WebCallback = std::function<void(const WebResponse&)>;

struct WebFormField {
    std::string name;
    std::string value;
};

struct WebFilePart {
    std::string fieldName;    // form field that carries the file
    std::string fileName;     // name the server sees
    std::string contentType;  // "application/octet-stream" when empty
    std::string bytes;
};

class WebClient {
  public:
    virtual ~WebClient() = default;

    virtual void Get(const std::string& url, double timeoutSeconds, WebCallback done) = 0;
    // application/x-www-form-urlencoded; the client encodes names and values.
    virtual void PostForm(const std::string& url, const std::vector<WebFormField>& fields,
                          double timeoutSeconds, WebCallback done) = 0;
    // multipart/form-data with the fields and one file.
    virtual void PostMultipart(const std::string& url, const std::vector<WebFormField>& fields,
                               const WebFilePart& file, double timeoutSeconds, WebCallback done) = 0;
};

}  // namespace engine
