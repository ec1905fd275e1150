/*
 * Copies the arguments of a call into one Request and hands it to Start, which finds the queue for
 * the answer, opens libcurl and spawns the worker. The worker goes through Run and Perform, which
 * makes one blocking transfer on a handle of its own, and then posts the callback with the
 * response to the queue. The mutex guards only the list of workers, since a Request belongs to its
 * worker once the thread runs. An engine WebDelivery has to be current when a request starts,
 * otherwise its callback never runs.
 */
#include "platform/web/CurlWebClient.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/web/DefaultWebClient.h"
#include "engine/web/WebDelivery.h"
#include "platform/web/CurlLibrary.h"

namespace platform {

// Owns copies of what the worker reads, so neither the caller's arguments nor the client's options
// are touched from the worker. The kind decides what is sent: Get uses neither fields nor file,
// Form the fields, Multipart both.
struct CurlWebClient::Request {
    enum class Kind { Get, Form, Multipart } kind = Kind::Get;
    std::string url;
    std::vector<engine::WebFormField> fields;
    engine::WebFilePart file;
    long timeoutMs = 0;
    std::string caFile;
    const CurlLibrary* curl = nullptr;
    engine::WebCallback done;
    std::shared_ptr<engine::WebCompletionQueue> queue;
};

namespace {

// libcurl may call this many times for one body, so the bytes are appended. Returning any other
// count than the one it passed makes libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

long TimeoutMs(double seconds) {
    // Written as a negation so that NaN also ends up here.
    if (!(seconds > 0)) return 0;  // no limit
    // Rounded up with a floor of 1, as 0 means no limit to libcurl: 0.0004 seconds gives 1 ms and
    // 1.5 gives 1500. The upper bound, 24 hours, keeps the cast in range for huge or infinite
    // values.
    return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 86400000.0));
}

std::string FormBody(const CurlLibrary& lib, CURL* curl, const std::vector<engine::WebFormField>& fields) {
    std::string body;
    for (const auto& f : fields) {
        // The equals sign is added even for an empty name and value, so a non-empty body means a
        // field came before. Fields a = 1 and b = x y give a=1&b=x%20y.
        if (!body.empty()) body += '&';
        char* name = lib.easyEscape(curl, f.name.data(), static_cast<int>(f.name.size()));
        char* value = lib.easyEscape(curl, f.value.data(), static_cast<int>(f.value.size()));
        body += name ? name : "";
        body += '=';
        body += value ? value : "";
        lib.free(name);
        lib.free(value);
    }
    return body;
}

engine::WebResponse Perform(const CurlWebClient::Request& r) {
    const CurlLibrary& lib = *r.curl;
    engine::WebResponse response;
    CURL* curl = lib.easyInit();
    if (!curl) {
        response.error = "libcurl could not make a request";
        return response;
    }
    std::string body;
    curl_mime* mime = nullptr;
    lib.easySetopt(curl, CURLOPT_URL, r.url.c_str());
    // Only the web's own schemes; a redirect may not leave them either.
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Without this libcurl may use signals to time out name lookups, which does not work with
    // several threads.
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, r.timeoutMs);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &response.body);
    if (!r.caFile.empty()) lib.easySetopt(curl, CURLOPT_CAINFO, r.caFile.c_str());
    switch (r.kind) {
        case CurlWebClient::Request::Kind::Get:
            lib.easySetopt(curl, CURLOPT_HTTPGET, 1L);
            break;
        case CurlWebClient::Request::Kind::Form:
            body = FormBody(lib, curl, r.fields);
            lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            // libcurl keeps this pointer without copying, so body is declared outside the switch
            // and stays unchanged until the transfer ends.
            lib.easySetopt(curl, CURLOPT_POSTFIELDS, body.c_str());
            break;
        case CurlWebClient::Request::Kind::Multipart: {
            mime = lib.mimeInit(curl);
            for (const auto& f : r.fields) {
                curl_mimepart* part = lib.mimeAddpart(mime);
                lib.mimeName(part, f.name.c_str());
                lib.mimeData(part, f.value.data(), f.value.size());
            }
            curl_mimepart* part = lib.mimeAddpart(mime);
            lib.mimeName(part, r.file.fieldName.c_str());
            lib.mimeFilename(part, r.file.fileName.c_str());
            lib.mimeType(
                part, r.file.contentType.empty() ? "application/octet-stream" : r.file.contentType.c_str());
            lib.mimeData(part, r.file.bytes.data(), r.file.bytes.size());
            lib.easySetopt(curl, CURLOPT_MIMEPOST, mime);
            break;
        }
    }
    const CURLcode code = lib.easyPerform(curl);
    // An HTTP error such as 404 still counts as a completed transfer: it keeps its status and
    // body, and error is not set.
    if (code == CURLE_OK) {
        long status = 0;
        lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.status = 0;
        response.body.clear();
        response.error = code == CURLE_OPERATION_TIMEDOUT ? std::string("timed out") : lib.easyStrerror(code);
    }
    lib.mimeFree(mime);
    lib.easyCleanup(curl);
    return response;
}

void Run(std::shared_ptr<CurlWebClient::Request> request) {
    engine::WebResponse response = Perform(*request);
    // A request without a callback is still sent; only its answer is dropped.
    if (!request->queue || !request->done) return;
    engine::WebCallback done = std::move(request->done);
    request->queue->Post([done = std::move(done), response = std::move(response)] { done(response); });
}

}  // namespace

CurlWebClient::CurlWebClient() : CurlWebClient(Options{}) {}

CurlWebClient::CurlWebClient(Options options) : options_(std::move(options)) {}

CurlWebClient::~CurlWebClient() {
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock but joined outside it; the wait lasts until the slowest
        // transfer ends.
        workers.swap(workers_);
    }
    for (auto& w : workers)
        if (w.thread.joinable()) w.thread.join();
}

void CurlWebClient::Start(std::shared_ptr<Request> request) {
    request->caFile = options_.caFile;
    engine::WebDelivery* delivery = engine::WebDelivery::Current();
    if (!delivery) {
        engine::Log::Error("[CurlWebClient] no engine to deliver the answer to: " + request->url);
        return;
    }
    request->queue = delivery->queue();
    request->curl = CurlLibrary::Open(options_.library);
    if (!request->curl) {
        // Still answered in a later frame, as a failure, like any request that cannot reach its server.
        engine::WebResponse response;
        response.error = "no web client";
        if (request->done)
            request->queue->Post(
                [done = std::move(request->done), response = std::move(response)] { done(response); });
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Workers that have answered are joined as new ones start.
    std::erase_if(workers_, [](Worker& w) {
        if (!w.finished->load()) return false;
        // A joinable std::thread must be joined before it is erased, or its destructor ends the
        // program. The flag is set after Run, so this wait is short.
        w.thread.join();
        return true;
    });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back(Worker{std::thread([request = std::move(request), finished] {
                                  Run(request);
                                  finished->store(true);
                              }),
                              finished});
}

void CurlWebClient::Get(const std::string& url, double timeoutSeconds, engine::WebCallback done) {
    auto r = std::make_shared<Request>();
    r->kind = Request::Kind::Get;
    r->url = url;
    r->timeoutMs = TimeoutMs(timeoutSeconds);
    r->done = std::move(done);
    Start(std::move(r));
}

void CurlWebClient::PostForm(const std::string& url, const std::vector<engine::WebFormField>& fields,
                             double timeoutSeconds, engine::WebCallback done) {
    auto r = std::make_shared<Request>();
    r->kind = Request::Kind::Form;
    r->url = url;
    r->fields = fields;
    r->timeoutMs = TimeoutMs(timeoutSeconds);
    r->done = std::move(done);
    Start(std::move(r));
}

void CurlWebClient::PostMultipart(const std::string& url, const std::vector<engine::WebFormField>& fields,
                                  const engine::WebFilePart& file, double timeoutSeconds,
                                  engine::WebCallback done) {
    auto r = std::make_shared<Request>();
    r->kind = Request::Kind::Multipart;
    r->url = url;
    r->fields = fields;
    r->file = file;
    r->timeoutMs = TimeoutMs(timeoutSeconds);
    r->done = std::move(done);
    Start(std::move(r));
}

void InstallCurlWebClient() {
    engine::SetDefaultWebClient(std::make_shared<CurlWebClient>());
}

}  // namespace platform
