/*
 * Records how a request ended; finish() sets the outcome, and cancel() detaches a running transfer
 * before calling it.
 */
#include "engine/net/web_request.hpp"

#include <utility>

#include "engine/net/http_client.hpp"

namespace eng::net {

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

void WebRequest::cancel() {
    if (done_) return;
    // The client may hold the last reference, so keep stops this object from being destroyed
    // before finish() has run.
    std::shared_ptr<WebRequest> keep;
    if (client_ != nullptr) keep = client_->release(*this);
    finish(false, status_, "cancelled", false);
}

void WebRequest::finish(bool succeeded, int status, std::string error, bool keepBody) {
    done_ = true;
    succeeded_ = succeeded;
    status_ = status;
    error_ = std::move(error);
    if (!keepBody) {
        body_.clear();
        body_.shrink_to_fit();
    }
    curlError_.clear();
    curlError_.shrink_to_fit();
}

}  // namespace eng::net
