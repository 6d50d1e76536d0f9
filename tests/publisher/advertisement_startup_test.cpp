/*
 * Checks which settings document the ad layer starts from and how a bad one affects the rest of
 * the run. The first GetInstance call of a run tries the stored copy in the data folder, then the
 * shipped asset; with neither, it writes a built-in document for the next start. Tests tell the
 * sources apart by their event counts and by the file left on disk. A restart keeps the data
 * folder, so a file written in one run is read in the next. No server address is set here, so a
 * refresh that starts ends offline.
 */
#include <gtest/gtest.h>

#include "publisher/ad_initializer.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/zelk_settings.hpp"
#include "publisher_fixture.hpp"

namespace game::testing {
namespace {

using E = AdvertisementEventType;

const std::string kShipped = "ZELKAds/ManualXML/com.zelk.offroad.xml";

class AdStartUp : public PublisherTest {
protected:
    // Worked out on use, so nothing calls harness() before a test can pass it another shipped
    // folder.
    std::filesystem::path stored() { return harness().dataDir() / "com.zelk.offroad.xml"; }

    // A new run on the same data folder.
    void restart() {
        harness().restart();
        // Cleared after the restart, so log checks speak only of the new run.
        harness().log().clear();
    }

    // A scene holding the ad layer's component.
    void startAdLayer() {
        harness().build([](eng::Scene& s) { s.create("Ads").add<AdInitializer>(); });
        // Enough for an offline refresh: the first frame starts the component and the next two let
        // its routine end.
        harness().frames(3);
    }
};

TEST_F(AdStartUp, StoredCopyComesFirstThenTheShippedCopyWhichIsStored) {
    auto& h = harness();
    // No stored copy: the shipped one is read and stored.
    AdvertisementHandler& first = AdvertisementHandler::GetInstance();
    EXPECT_EQ(first.AdEvents.size(), 10u);
    EXPECT_TRUE(h.log().has("No File Found At Persistance Storage... Trying To Save Assets File To Storage"));
    EXPECT_TRUE(h.log().has("Trying to Read " + (repoAssets() / kShipped).string()));
    // Reading the shipped copy also writes it to the data folder unchanged, where the next start
    // looks first.
    EXPECT_EQ(readFile(stored()), readFile(repoAssets() / kShipped));
    EXPECT_EQ(h.log().count("Creating Ads Handler Instance"), 1);
    AdvertisementHandler::GetInstance();
    EXPECT_EQ(h.log().count("Creating Ads Handler Instance"), 1);
    // The creating call logs this line as well, so two calls give two lines but only one creation.
    EXPECT_EQ(h.log().count("returning instance"), 2);

    // A stored copy is preferred at the next start.
    writeFile(stored(), document("<Advertisement Name=\"GameFail\"><AdvertisementType Name=\"Vungle\">"
                                 "<Percentage>10</Percentage></AdvertisementType></Advertisement>"));
    restart();
    AdvertisementHandler& second = AdvertisementHandler::GetInstance();
    // One event and not ten: the stored copy was used although the shipped one is still there.
    ASSERT_EQ(second.AdEvents.size(), 1u);
    EXPECT_EQ(second.AdEvents[0].DefinedName, E::GameFail);
    EXPECT_TRUE(h.log().has("Trying to Read Persistance Storage " + stored().string()));
    EXPECT_FALSE(h.log().contains("No File Found"));
    EXPECT_TRUE(h.log().has("Loading Of All Files Done"));

    // A stored copy that is not well-formed, or no settings document at all
    // (a login page stored by an older build), gives way to the shipped one.
    for (const char* text : {"<Advertisement Name=", "<html><body><form action=\"/login\"/></body></html>",
                             "<AdvertisementSettings><FailureStack/></AdvertisementSettings>"}) {
        SCOPED_TRACE(text);
        writeFile(stored(), text);
        restart();
        EXPECT_EQ(AdvertisementHandler::GetInstance().AdEvents.size(), 10u);
        // An unusable stored file is logged just like an absent one, and the shipped copy then
        // overwrites it.
        EXPECT_TRUE(
            h.log().has("No File Found At Persistance Storage... Trying To Save Assets File To Storage"));
        // Falling back is not a failure; only a settings document refused for its content stops
        // the ad layer, as RefusedStoredCopyStopsTheAdLayerForThisRunOnly shows.
        EXPECT_FALSE(AdvertisementHandler::GetInstance().StartUpFailed());
        EXPECT_EQ(readFile(stored()), readFile(repoAssets() / kShipped));
    }
}

TEST_F(AdStartUp, WithoutAnyCopyTheBuiltInDocumentIsReadAtTheNextStart) {
    auto& h = harness(emptyShippedFolder());
    const auto storedPath = h.dataDir() / "ANDROID_PACKAGE.xml";  // no identifiers record
    // The built-in document is only written in this run, not applied, so the handler stays without
    // events until the restart.
    EXPECT_TRUE(AdvertisementHandler::GetInstance().AdEvents.empty());
    EXPECT_TRUE(h.log().has("No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage"));
    EXPECT_EQ(readFile(storedPath), AdvertisementHandler::GetFileXMLData());

    restart();
    const auto& events = AdvertisementHandler::GetInstance().AdEvents;
    ASSERT_EQ(events.size(), 4u);
    const E names[] = {E::GameComplete, E::GameFail, E::PlayButtonPress, E::GameplayHome};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].DefinedName, names[i]);
        EXPECT_EQ(events[i].SkipCount, 0);
    }
    EXPECT_EQ(events[0].MaximumPercentage, 100);
    // The first network's range ends at 50 while the event's total is 100, so it covers only part
    // of the draw.
    EXPECT_EQ(events[0].Advertisements[0].RandomRangeEnd, 50);
    EXPECT_EQ(events[2].Advertisements[0].Type, AdvertisementType::Chartboost);
}

TEST_F(AdStartUp, RefusedStoredCopyStopsTheAdLayerForThisRunOnly) {
    auto& h = harness();
    // Well-formed and with an event, but its AdvertisementType has no Percentage. That gets the
    // document refused, where text that is no settings document would give way to the shipped
    // copy.
    writeFile(stored(), document("<Advertisement Name=\"GameFail\"><AdvertisementType Name=\"Vungle\"/>"
                                 "</Advertisement>"));
    startAdLayer();
    EXPECT_TRUE(h.log().has("Error Initializing Ads"));
    // Neither line may appear: the component stops before it starts the online refresh, so the
    // count below stays 0.
    EXPECT_FALSE(h.log().has("Tryng Onlien File Read"));
    EXPECT_FALSE(h.log().has("Requesting For Online File"));
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 0);
    EXPECT_FALSE(AdInitializer::initialized());
    EXPECT_TRUE(AdvertisementHandler::GetInstance().AdEvents.empty());
    // A second ad layer component in this run stays off as well.
    h.log().clear();
    startAdLayer();
    // The failure holds for the whole run, even though a new component was built.
    EXPECT_TRUE(h.log().has("Error Initializing Ads"));

    // The refused copy was moved aside, so the next start recovers.
    EXPECT_FALSE(std::filesystem::exists(stored()));
    // The suffix is added to the full name, giving com.zelk.offroad.xml.rejected, which the next
    // start does not look for.
    EXPECT_TRUE(std::filesystem::exists(stored().string() + ".rejected"));
    restart();
    startAdLayer();
    EXPECT_FALSE(h.log().has("Error Initializing Ads"));
    EXPECT_EQ(AdvertisementHandler::GetInstance().AdEvents.size(), 10u);
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
}

TEST_F(AdStartUp, PackageIdThatIsNotAFileNameIsNeverUsedForFiles) {
    auto& h = harness();
    // Path separators of both kinds, the parent folder and an empty name.
    for (const char* id : {"../escaped", "a/b", "..", "x\\y", ""}) {
        SCOPED_TRACE(id);
        restart();
        // Set after the restart and before GetInstance, because the first call of a run already
        // builds the file path from it.
        ZELKSettings::SetANDROID_PACKAGE(id);
        EXPECT_TRUE(AdvertisementHandler::GetInstance().AdEvents.empty());
        EXPECT_TRUE(h.log().contains("cannot name a file"));
        // Only file access is refused; text handed over in memory is still read. An event without
        // networks is accepted.
        EXPECT_TRUE(AdvertisementHandler::GetInstance().ReadFileFromXMLData(
            document("<Advertisement Name=\"GameFail\"/>")));
    }
    // The {} stands for the default-built directory_iterator, which marks the end of the folder.
    EXPECT_TRUE(std::filesystem::is_empty(h.dataDir()) ||
                std::none_of(std::filesystem::directory_iterator(h.dataDir()), {},
                             [](const auto& e) { return e.path().extension() == ".xml"; }));
    // Where "../escaped" would have landed had it been joined to the data folder.
    EXPECT_FALSE(std::filesystem::exists(h.dataDir().parent_path() / "escaped.xml"));
}

TEST_F(AdStartUp, OfflineAdLayerEndsTheRefreshOnTheNextFrame) {
    auto& h = harness();
    h.build([](eng::Scene& s) { s.create("Ads").add<AdInitializer>(); });
    // This frame runs the component's start, which registers the instance; the refresh has not
    // ended yet.
    h.frame();
    EXPECT_EQ(AdInitializer::intance(), h.engine().find("Ads")->get<AdInitializer>());
    EXPECT_EQ(AdInitializer::ApplicationUploadBrand(), Brand::ZELK);
    EXPECT_TRUE(h.log().has("Ads Are Initialized False"));
    h.frames(2);
    // Counts as loaded although nothing was fetched, so code waiting for the refresh is not held
    // up offline.
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
    EXPECT_TRUE(AdInitializer::initialized());
    EXPECT_TRUE(h.log().contains("No settings server configured"));

    // A later component only takes over as the instance.
    h.log().clear();
    h.build([](eng::Scene& s) { s.create("Ads2").add<AdInitializer>(); });
    h.frames(3);
    EXPECT_EQ(AdInitializer::intance(), h.engine().find("Ads2")->get<AdInitializer>());
    EXPECT_FALSE(h.log().has("Requesting For Online File"));
    // Still 1: the second component did not run a refresh of its own.
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);

    // Message-based callers reach the class-wide entry points.
    EXPECT_EQ(h.engine().find("Ads2")->sendMessage("ShowGamePausedAddNonStatic"), 1);
    EXPECT_TRUE(h.log().has("Trying To Show AdGamePause"));
}

}  // namespace
}  // namespace game::testing
