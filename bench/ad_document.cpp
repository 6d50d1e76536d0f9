// Cost of applying the advertisement settings document, against a bare XML
// parse of the same text.
//
//  BM_BarePugixmlParse       pugixml parses the shipped document (the floor).
//  BM_ReadShippedDocument    parse + read and check every section (AdSettingsDocument::parse).
//  BM_ApplyShippedDocument   parse + read + apply to the handler, the identifiers record and the ad
//                            layer, with every log line formatted (console output off). Storing the
//                            text is left out: that is a file write, not document work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "publisher/advertisement_handler.hpp"

namespace {

std::string shippedText() {
    const auto path =
        std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets/ZELKAds/ManualXML/com.zelk.offroad.xml";
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_BarePugixmlParse(benchmark::State& state) {
    const std::string text = shippedText();
    for (auto _ : state) {
        pugi::xml_document xml;
        benchmark::DoNotOptimize(xml.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BarePugixmlParse);

void BM_ReadShippedDocument(benchmark::State& state) {
    const std::string text = shippedText();
    for (auto _ : state) benchmark::DoNotOptimize(game::AdSettingsDocument::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadShippedDocument);

void BM_ApplyShippedDocument(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    eng::EngineConfig config;
    config.shippedDataPath = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
    config.memoryStore = true;
    eng::Engine engine(config);  // a fresh engine: a fresh run of the publisher state
    game::AdvertisementHandler handler({}, config.shippedDataPath);
    const std::string text = shippedText();
    for (auto _ : state) {
        handler.Apply(game::AdSettingsDocument::parse(text));
        benchmark::DoNotOptimize(handler.AdEvents.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ApplyShippedDocument);

}  // namespace
