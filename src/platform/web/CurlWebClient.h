// The engine's HTTP client on libcurl, which is opened at the first request
// (see CurlLibrary.h); without it every request fails with "no web client".
// Each request runs on a worker thread of
// its own with its time-out, and its answer is handed to the engine's
// WebDelivery, so the callback runs on the main thread in a later frame. The
// client waits for its workers when it is destroyed.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WebClient.h"

namespace platform {

class CurlWebClient : public engine::WebClient {
  public:
    struct Options {
        // Certificate authority file to trust besides the system's (tests with
        // a self-signed server); empty uses the system's only.
        std::string caFile;
        // The libcurl to open at the first request.
        std::string library = "libcurl.so.4";
    };

    CurlWebClient();
    explicit CurlWebClient(Options options);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    void Get(const std::string& url, double timeoutSeconds, engine::WebCallback done) override;
    void PostForm(const std::string& url, const std::vector<engine::WebFormField>& fields,
                  double timeoutSeconds, engine::WebCallback done) override;
    void PostMultipart(const std::string& url, const std::vector<engine::WebFormField>& fields,
                       const engine::WebFilePart& file, double timeoutSeconds,
                       engine::WebCallback done) override;

    struct Request;

  private:
    void Start(std::shared_ptr<Request> request);

    Options options_;
    std::mutex mutex_;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> workers_;
};

// Makes a CurlWebClient the engine's default web client.
void InstallCurlWebClient();

}  // namespace platform
