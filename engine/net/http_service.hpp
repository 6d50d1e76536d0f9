#pragma once
// The engine's web requests: one HttpClient polled at the start of every
// frame. The engine core knows nothing of the network: whoever makes the
// engine adds this service (the game does, in content/install_services.cpp),
// and eng::net::webGet(engine, url) adds it on first use otherwise. Reach
// the client with engine.service<eng::net::HttpService>()->client(). A
// routine waits for a request with `co_await eng::WaitFor{request}`.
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
