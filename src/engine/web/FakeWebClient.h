// A WebClient for tests: requests are recorded, answered from canned
// responses by URL (or left pending for the test to answer or time out), and
// completed through WebDelivery on a later frame, like a real client.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/web/WebClient.h"

namespace engine {

class FakeWebClient : public WebClient {
  public:
    enum class Method { Get, PostForm, PostMultipart };

    struct Request {
        Method method = Method::Get;
        std::string url;
        double timeoutSeconds = 0;
        std::vector<WebFormField> fields;
        WebFilePart file;
        WebCallback done;
        bool completed = false;
    };

    // Every later request to `url` is answered with `response`.
    void SetResponse(const std::string& url, WebResponse response);
    // Requests to URLs without a response stay pending (true, the default) or
    // are answered 404 (false).
    void SetLeavePending(bool leave) { leavePending_ = leave; }

    void Get(const std::string& url, double timeoutSeconds, WebCallback done) override;
    void PostForm(const std::string& url, const std::vector<WebFormField>& fields, double timeoutSeconds,
                  WebCallback done) override;
    void PostMultipart(const std::string& url, const std::vector<WebFormField>& fields,
                       const WebFilePart& file, double timeoutSeconds, WebCallback done) override;

    // Answers the pending request `index` (delivered on the next frame).
    void Complete(size_t index, WebResponse response);
    // Answers every pending request as timed out, as a real client would.
    void TimeOutPending();

    const std::vector<Request>& requests() const { return requests_; }
    std::vector<std::string> RequestedUrls() const;

  private:
    void Start(Request request);
    void Deliver(Request& request, WebResponse response);

    std::map<std::string, WebResponse> responses_;
    std::vector<Request> requests_;
    bool leavePending_ = true;
};

}  // namespace engine
