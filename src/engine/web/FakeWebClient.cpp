/*
 * Records each request and answers it without a network. The three request methods feed Start,
 * which replies with the response set for the URL, leaves the request pending, or gives a 404.
 * Complete and TimeOutPending finish pending requests later, and every answer goes through
 * Deliver, which posts the callback to the current WebDelivery.
 */
#include "engine/web/FakeWebClient.h"

#include "engine/Log.h"
#include "engine/web/WebDelivery.h"

namespace engine {

void FakeWebClient::SetResponse(const std::string& url, WebResponse response) {
    responses_[url] = std::move(response);
}

void FakeWebClient::Get(const std::string& url, double timeoutSeconds, WebCallback done) {
    Start({Method::Get, url, timeoutSeconds, {}, {}, std::move(done)});
}

void FakeWebClient::PostForm(const std::string& url, const std::vector<WebFormField>& fields,
                             double timeoutSeconds, WebCallback done) {
    Start({Method::PostForm, url, timeoutSeconds, fields, {}, std::move(done)});
}

void FakeWebClient::PostMultipart(const std::string& url, const std::vector<WebFormField>& fields,
                                  const WebFilePart& file, double timeoutSeconds, WebCallback done) {
    Start({Method::PostMultipart, url, timeoutSeconds, fields, file, std::move(done)});
}

void FakeWebClient::Start(Request request) {
    requests_.push_back(std::move(request));
    Request& stored = requests_.back();
    // A response set for the URL is used even when requests are otherwise left pending.
    if (auto it = responses_.find(stored.url); it != responses_.end()) {
        Deliver(stored, it->second);
    } else if (!leavePending_) {
        Deliver(stored, WebResponse{404, {}, {}});
    }
}

void FakeWebClient::Complete(size_t index, WebResponse response) {
    // The index counts requests in the order they were made; refusing a completed one keeps its
    // callback from being posted twice.
    if (index >= requests_.size() || requests_[index].completed) {
        Log::Error("[FakeWebClient.Complete] no pending request " + std::to_string(index));
        return;
    }
    Deliver(requests_[index], std::move(response));
}

void FakeWebClient::TimeOutPending() {
    for (Request& r : requests_)
        if (!r.completed) Deliver(r, WebResponse{0, {}, "timed out"});
}

void FakeWebClient::Deliver(Request& request, WebResponse response) {
    // Marked even when there is no delivery or callback, so the request no longer counts as
    // pending.
    request.completed = true;
    WebCallback done = request.done;
    WebDelivery* delivery = WebDelivery::Current();
    if (!delivery || !done) return;
    // The posted function owns copies of the callback and the response and does not need the
    // stored request when it runs.
    delivery->Post([done, response = std::move(response)] { done(response); });
}

std::vector<std::string> FakeWebClient::RequestedUrls() const {
    std::vector<std::string> out;
    for (const Request& r : requests_) out.push_back(r.url);
    return out;
}

}  // namespace engine
