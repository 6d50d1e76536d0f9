#pragma once
// The engine's web requests: one HttpClient polled at the start of every
// frame. Reach it with engine.service<eng::net::HttpService>()->client(), or
// the shortcut eng::net::webGet(engine, url). A routine waits for a request
// with `co_await eng::WaitFor{request}`.
#include <memory>
#include <string>

#include "engine/core/engine_service.hpp"
#include "engine/net/http_client.hpp"

namespace eng {
class Engine;
}

namespace eng::net {

class HttpService : public EngineService {
public:
    HttpClient& client() { return client_; }
    void onFrameBegin(Engine&) override { client_.poll(); }

private:
    HttpClient client_;
};

std::shared_ptr<WebRequest> webGet(Engine& engine, std::string url, RequestOptions options = {});

}  // namespace eng::net
