// Cost of applying the advertisement settings document, against a bare XML
// parse of the same text.
//
//  BM_BarePugixmlParse       pugixml parses the shipped document (the floor).
//  BM_ReadShippedDocument    parse + read and check every section (AdSettingsDocument::parse).
//  BM_ApplyShippedDocument   parse + read + apply to the handler, the identifiers record and the ad
//                            layer, with every log line formatted (console output off). Storing the
//                            text is left out: that is a file write, not document work.
//  BM_ApplyLargestDocument   the same for a document at the reader's bounds: 256 events, 64 icons,
//                            texts of 4 KB (about 100 KB): the most one frame can be asked to apply.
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

// A document at the bounds the reader accepts.
std::string largestText() {
    std::string body;
    body += "<AdShowDelay Value=\"60\"/><AdvertisementIcons><DelayPerAd Value=\"5\"/><Icons>";
    for (int i = 0; i < 64; ++i)
        body += "<IconAd><Icon Value=\"https://icons.example/" + std::string(180, 'i') +
                ".png\"/><PlayStoreURL Value=\"https://store.example/" + std::to_string(i) + "\"/></IconAd>";
    body += "</Icons></AdvertisementIcons>";
    for (int i = 0; i < 256; ++i)
        body +=
            "<Advertisement Name=\"GameFail\"><SkipCount>1</SkipCount><AdvertisementType Name=\"Admob\">"
            "<Percentage>50</Percentage></AdvertisementType><AdvertisementType Name=\"Vungle\">"
            "<Percentage>50</Percentage></AdvertisementType></Advertisement>";
    body += "<PrivacyDialogue><Text>" + std::string(4000, 'p') +
            "</Text><PrivacyURL>https://p.example/</PrivacyURL>"
            "</PrivacyDialogue><InformationDialogue><Text>" +
            std::string(4000, 'n') +
            "</Text><InformationVersion>2</InformationVersion></InformationDialogue>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AdvertisementSettings>" + body +
           "</AdvertisementSettings>\n";
}

void BM_ApplyLargestDocument(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    eng::EngineConfig config;
    config.shippedDataPath = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
    config.memoryStore = true;
    eng::Engine engine(config);
    game::AdvertisementHandler handler({}, config.shippedDataPath);
    const std::string text = largestText();
    for (auto _ : state) {
        handler.Apply(game::AdSettingsDocument::parse(text));
        benchmark::DoNotOptimize(handler.AdEvents.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ApplyLargestDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
