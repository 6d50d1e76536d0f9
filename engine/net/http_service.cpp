/*
 * Finds the engine's HttpService, adding one if there is none, and starts the request on that
 * service's client.
 */
#include "engine/net/http_service.hpp"

#include "engine/core/engine.hpp"

namespace eng::net {

std::shared_ptr<WebRequest> webGet(Engine& engine, std::string url, RequestOptions options) {
    auto* service = engine.service<HttpService>();
    if (!service) service = &engine.addService<HttpService>();
    return service->client().get(std::move(url), options);
}

}  // namespace eng::net
