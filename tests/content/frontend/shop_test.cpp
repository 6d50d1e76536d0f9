// The garage, the mode panel and the store in the real scenes, clicked
// through the automation driver as a player would.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/mode_registry.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/register_scenes.hpp"
#include "engine/testing/harness.hpp"
#include "frontend/products_purchase_handler.hpp"
#include "publisher/rating_system.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "tests/support/driven_game.hpp"

namespace {

namespace fs = std::filesystem;

// These prefixes end in a slash because the tests append a child's name to them. The first belongs
// to the garage scene of its own, the other two to panels opened from the main menu.
constexpr const char* kGarage = "Canvas/VehicleSelection/";
constexpr const char* kPanel = "Canvas/GarageScreen/Panel/Content/Garage/";
constexpr const char* kModes = "Canvas/ModeSelectionScreen/Panel/Content/Modes/";

// Each test gets a fresh fixture. Actions go through the driver's script lines, and results are
// read both from the screen and from the store, so a label that agrees with a wrong saved value
// still fails.
class Shop : public testsupport::DrivenGame {
protected:
    // The default argument lets the plain tests be constructed without options, while ShopSettings
    // passes options that point at its own data.
    explicit Shop(eng::testing::HarnessOptions options = {}) : DrivenGame(std::move(options)) {}

    // Opens a scene directly, with the given balance.
    void open(const std::string& scene, int coins, int diamonds = 0) {
        // Both balances are saved before the load, so whatever the scene reads as it starts
        // already sees them.
        h.store().setInt(game::keys::TotalCoins, coins);
        h.store().setInt(game::keys::TotalDiamonds, diamonds);
        h.engine().scenes().load(scene);
        h.frames(3);
    }
    // Opens the main menu with the panels under test in reach: the pop-ups a
    // showing of the menu may open first (rate us, the daily reward) are closed.
    void openMainMenu() {
        h.engine().scenes().load("MainMenu");
        h.frames(2);
        // The search also finds inactive objects, and a pop-up that is absent is skipped. One left
        // open could stand in the way of the panel buttons.
        for (const char* popUp : {"Canvas/RateUsDialogue", "Canvas/DailyRewardDialogue"})
            if (auto* o = h.engine().findPathAnyState(popUp)) o->setActive(false);
    }
    // Reads the store and not the screen. The tests count on a key that was never written reading
    // as 0, which is how "not owned" looks.
    int saved(std::string_view key) { return h.store().getInt(key); }
    // Takes a position in the vehicle table, which must be in range. The key itself is made of the
    // entry's lock prefix and lock id, so the position never appears in it as such.
    std::string vehicleKey(int i) {
        const auto& v = game::vehicleTable()[i];
        return game::keys::lockKey(v.lockPrefix, v.lockId);
    }
    std::string modeKey(int i) {
        const auto& m = game::modeRegistry()[i];
        return game::keys::lockKey(m.lockPrefix, m.lockId);
    }
};

// The first vehicle that costs something, and its price.
int firstPricedVehicle() {
    const auto table = game::vehicleTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].price > 0) return static_cast<int>(i);
    // With nothing but free vehicles there is no index to give; the caller asserts on a result of
    // at least 0 before it indexes the table.
    return -1;
}

TEST_F(Shop, GarageShowsEveryVehicleOfTheTableAndStopsAtTheEnds) {
    open("BikeSelection", 0);
    const auto table = game::vehicleTable();
    // With a single entry both arrows would be hidden at once and the checks at the two ends would
    // prove nothing.
    ASSERT_GE(table.size(), 2u);
    run(std::string("expect active ") + kGarage + "PrevButton = false");
    // Each pass checks entry i and then moves on, except the last, so the loop leaves the garage
    // standing on the last vehicle for the checks below.
    for (size_t i = 0; i < table.size(); ++i) {
        run(std::string("expect text ") + kGarage + "Name = " + std::string(table[i].name));
        // A free vehicle is owned once shown; a priced one shows its price to buy.
        if (table[i].price <= 0) {
            // Nothing was bought here: showing the free vehicle is what writes its lock key.
            EXPECT_EQ(saved(vehicleKey(static_cast<int>(i))), 1) << table[i].name;
            run(std::string("expect active ") + kGarage + "PlayButton = true");
        } else {
            run(std::string("expect text ") + kGarage + "BuyButton = BUY " + std::to_string(table[i].price));
            run(std::string("expect text ") + kGarage + "Price = 0/" + std::to_string(table[i].price));
        }
        if (i + 1 < table.size()) run(std::string("click ") + kGarage + "NextButton");
    }
    run(std::string("expect active ") + kGarage + "NextButton = false");
    // At the last vehicle next leaves the index; at the first, previous does.
    eng::SceneObject* garage = h.engine().findPathAnyState("Garage");
    // The arrow is inactive at the end of the table, so the message goes straight to the garage
    // object to reach the index handling behind the button.
    ASSERT_NE(garage, nullptr);
    ASSERT_EQ(garage->sendMessage("Nextclick"), 1);
    run("frames 1");
    run(std::string("expect text ") + kGarage + "Name = " + std::string(table.back().name));
    // Sends one message more than the way back needs. With three vehicles the index goes 2, 1, 0
    // and the third message must leave it at 0.
    for (size_t i = 0; i < table.size(); ++i) garage->sendMessage("PrevClick");
    run("frames 1");
    run(std::string("expect text ") + kGarage + "Name = " + std::string(table.front().name));
    run(std::string("expect active ") + kGarage + "PrevButton = false");
    run(std::string("expect active ") + kGarage + "NextButton = true");
}

TEST_F(Shop, GarageRefusesOneCoinShortAndBuysWithExactlyThePrice) {
    const int v = firstPricedVehicle();
    ASSERT_GE(v, 0);
    const int price = game::vehicleTable()[v].price;
    // Saved before the scene opens, so the garage starts on the priced vehicle and no arrow clicks
    // are needed.
    h.store().setInt(game::keys::SelectedVehicleNum, v);
    open("BikeSelection", price - 1);
    const std::string short_ = std::to_string(price - 1) + "/" + std::to_string(price);
    run(std::string("expect text ") + kGarage + "Price = " + short_);
    run(std::string("click ") + kGarage + "BuyButton");
    run("expect active Canvas/NotCoinsDialog = true");
    run("expect active Canvas/PurchaseDialog = false");
    run("click Canvas/NotCoinsDialog/Panel/OkButton");
    EXPECT_EQ(saved(game::keys::TotalCoins), price - 1) << "nothing is charged";
    EXPECT_EQ(saved(vehicleKey(v)), 0);

    // The balance changes while the garage is open, so the next click on buy must compare against
    // the saved coins and not against a figure kept since the scene opened.
    run("save int TotalCoins " + std::to_string(price));
    run(std::string("click ") + kGarage + "BuyButton");
    // The doubled spaces belong to the dialog's text; the expected string has to match them.
    run("expect text Canvas/PurchaseDialog/Panel/Heading = Are  you  sure  you  want  to  buy  this  for  " +
        std::to_string(price) + " gems ?");
    run("click Canvas/PurchaseDialog/Panel/YesButton");
    run("expect log prefix " + std::string(game::vehicleTable()[v].lockPrefix) + " id " +
        std::to_string(game::vehicleTable()[v].lockId));
    // A balance equal to the price is enough and is used up completely, the other side of the
    // one-coin-short refusal above.
    EXPECT_EQ(saved(game::keys::TotalCoins), 0);
    EXPECT_EQ(saved(vehicleKey(v)), 1);
    run(std::string("expect active ") + kGarage + "PlayButton = true");
    run(std::string("expect active ") + kGarage + "BuyButton = false");

    // Play goes on to the gameplay scene with the vehicle on show.
    run(std::string("click ") + kGarage + "PlayButton");
    ASSERT_TRUE(run("until active GameController = true 30"));
    EXPECT_EQ(saved(game::keys::SelectedVehicleNum), v);
}

TEST_F(Shop, GarageBackAndADamagedSavedVehicleIndex) {
    // An index far beyond the table must fall back to the first vehicle instead of being used to
    // look one up.
    h.store().setInt(game::keys::SelectedVehicleNum, 9999);
    open("BikeSelection", 0);
    run(std::string("expect text ") + kGarage + "Name = " + std::string(game::vehicleTable()[0].name));
    run("click Canvas/BackButton");
    ASSERT_TRUE(run("until active MainMenu = true 20"));
}

TEST_F(Shop, MainMenuGarageBuysTwiceAgainstTheBalanceLeftAndHandsOverToTheLevelChoice) {
    openMainMenu();
    const auto table = game::vehicleTable();
    // Entries 1 and 2 are both offered below, so the table needs at least three.
    ASSERT_GE(table.size(), 3u);
    const int first = table[1].price, second = table[2].price;
    // Enough for either vehicle alone but one coin short of both. With prices of 1000 and 2000 the
    // start would be 2999, and the first purchase would leave 1999.
    run("save int TotalCoins " + std::to_string(first + second - 1));
    run("click Canvas/GarageButton");
    run(std::string("expect text ") + kPanel + "SelectButton = Select");
    run(std::string("click ") + kPanel + "NextButton");
    // The same button carries the price while the vehicle is locked and "Select" once it is owned,
    // so its text shows which of the two a click will do.
    run(std::string("expect text ") + kPanel + "SelectButton = " + std::to_string(first));
    run(std::string("expect active ") + kPanel + "LockIcon = true");
    run(std::string("click ") + kPanel + "SelectButton");  // a locked vehicle: the offer
    run("expect text Canvas/GaragePurchaseDialog/Body/Question = Are  you  sure  you  want  to  buy  this  "
        "for  " +
        std::to_string(first) + "?");
    run("click Canvas/GaragePurchaseDialog/Panel/YesButton");
    EXPECT_EQ(saved(game::keys::TotalCoins), second - 1);
    EXPECT_EQ(saved(vehicleKey(1)), 1);
    run(std::string("expect text ") + kPanel + "SelectButton = Select");
    run(std::string("expect active ") + kPanel + "LockIcon = false");
    // The second offer compares against what the first left: one coin short.
    run(std::string("click ") + kPanel + "NextButton");
    run(std::string("click ") + kPanel + "SelectButton");
    run("expect active Canvas/GarageNotCoinsDialog = true");
    run("click Canvas/GarageNotCoinsDialog/Panel/OkButton");
    EXPECT_EQ(saved(game::keys::TotalCoins), second - 1);
    EXPECT_EQ(saved(vehicleKey(2)), 0);
    // Choosing the owned one hands over to the level choice.
    run(std::string("click ") + kPanel + "PrevButton");
    // The click that opened an offer for this vehicle earlier now selects it, because its lock key
    // is 1.
    run(std::string("click ") + kPanel + "SelectButton");
    EXPECT_EQ(saved(game::keys::SelectedVehicleNum), 1);
    run("expect active Canvas/GarageScreen/Panel/Content/LevelChoice = true");
    run("expect active Canvas/GarageScreen/Panel/Content/Garage = false");
    // The two views share the panel: going back from the level choice must bring the garage view
    // up again.
    run("click Canvas/GarageScreen/Panel/Content/LevelChoice/BackButton");
    run("expect active Canvas/GarageScreen/Panel/Content/Garage = true");
}

// The automatic unlock when the mode panel starts, for several balances.
TEST_F(Shop, ModePanelUnlocksWhatTheBalanceCoversInOrder) {
    const auto modes = game::modeRegistry();
    // The balances in the cases are worked out from these prices. A change to the registry stops
    // the test here instead of giving puzzling failures further down.
    ASSERT_EQ(modes.size(), 4u);
    ASSERT_EQ(modes[1].price, 500);
    ASSERT_EQ(modes[2].price, 1000);
    struct Case {
        int coins;
        int left;
        std::vector<int> owned;  // lock keys of entries 0..3
    };
    // From 1200 the mode at 500 is bought and 700 is left, too little for the one at 1000. 500 is
    // spent to the last coin, 499 buys nothing, and a negative balance is kept as it is. Entry 0
    // is owned in each case, whatever the balance.
    for (const Case& c : {Case{1200, 700, {1, 1, 0, 0}}, Case{500, 0, {1, 1, 0, 0}},
                          Case{499, 499, {1, 0, 0, 0}}, Case{-1000, -1000, {1, 0, 0, 0}}}) {
        SCOPED_TRACE(c.coins);
        // All cases share one store, so the unlocks of the case before have to go, or they would
        // count as owned here.
        for (int i = 0; i < 4; ++i) h.store().deleteKey(modeKey(i));
        // Loading the menu again gives each case a panel that has not started yet. The balance is
        // saved after that and before the click, because the unlock is done when the panel opens.
        openMainMenu();
        run("save int TotalCoins " + std::to_string(c.coins));
        run("click Canvas/ModesButton");
        EXPECT_EQ(saved(game::keys::TotalCoins), c.left);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(saved(modeKey(i)), c.owned[i]) << "mode " << i;
        run(std::string("expect active ") + kModes + "Hover0 = true");
        // Only the display stops at zero: for -1000 the label reads 0 while the saved balance
        // stays -1000.
        run(std::string("expect text ") + kModes + "Coins/Count = " + std::to_string(std::max(c.left, 0)));
    }
}

TEST_F(Shop, ModePanelOneCoinShortThenSelectingAndBuying) {
    openMainMenu();
    // One coin below the price also keeps the automatic unlock from taking the mode when the panel
    // opens, so it is still locked for the clicks below.
    run("save int TotalCoins 499");
    run("click Canvas/ModesButton");
    run(std::string("expect text ") + kModes + "Mode1/Price = 499/500");
    run(std::string("click ") + kModes + "Mode1/Lock/BuyButton");
    run("expect active Canvas/ModeNotCoinsDialog = true");
    run("click Canvas/ModeNotCoinsDialog/Panel/OkButton");
    EXPECT_EQ(saved(game::keys::TotalCoins), 499);
    // Pressing a locked mode writes and logs nothing.
    run(std::string("click ") + kModes + "Mode1");
    // Looks through the log as a whole, so this has to come before the first successful selection
    // further down.
    EXPECT_FALSE(h.log().contains("Selected mode"));
    EXPECT_EQ(saved(game::keys::SelectedMode), 0);

    // The panel is already open, so the automatic unlock has had its turn and the mode must be
    // bought by hand.
    run("save int TotalCoins 500");
    run(std::string("click ") + kModes + "Mode1/Lock/BuyButton");
    run("expect active Canvas/ModePurchaseDialog = true");
    run("click Canvas/ModePurchaseDialog/Panel/YesButton");
    EXPECT_EQ(saved(game::keys::TotalCoins), 0);
    EXPECT_EQ(saved(modeKey(1)), 1);
    EXPECT_EQ(saved(game::keys::SelectedMode), 0) << "buying does not select";
    run(std::string("expect active ") + kModes + "Mode1/Lock = false");
    // The label has to follow the purchase: it shows the balance left over the price, not the 500
    // there was before.
    run(std::string("expect text ") + kModes + "Mode1/Price = 0/500");
    run(std::string("click ") + kModes + "Mode1");
    run("expect log Selected mode1");
    EXPECT_EQ(saved(game::keys::SelectedMode), 1);
    run(std::string("expect active ") + kModes + "Hover1 = true");
    run(std::string("expect active ") + kModes + "Hover0 = false");
}

TEST_F(Shop, StoreSellsForExactlyThePriceAndANonConsumableOnce) {
    const auto& products = game::ZELKGameplaySettings::getProducts();
    ASSERT_EQ(products.size(), 3u);
    ASSERT_TRUE(products[0].Consumeable);
    ASSERT_FALSE(products[2].Consumeable);
    const std::string count0 = game::keys::productKey(products[0].ProductId);
    const std::string count2 = game::keys::productKey(products[2].ProductId);
    // One coin too few for product 0, but diamonds for two of product 2. The second attempt on
    // product 2 can then only be refused because it is owned, not for lack of diamonds.
    open("ProductPurchase", products[0].PriceInCoins - 1, products[2].PriceInDiamonds * 2);
    run("click Canvas/Store/Product0/BuyWithCoins");
    // This is the refusal for too few coins; the other numbers checked below stand for other
    // reasons.
    run("expect log Out 2");
    EXPECT_EQ(saved(count0), 0);

    run("save int TotalCoins " + std::to_string(products[0].PriceInCoins));
    run("click Canvas/Store/Product0/BuyWithCoins");
    run("expect log Trying To Purchase " + std::to_string(products[0].ProductId) + " Price  " +
        std::to_string(products[0].PriceInCoins) + " Total Coins " +
        std::to_string(products[0].PriceInCoins));
    // The log line has the product's key and the amount added side by side with no space between
    // them, and so does the expected text.
    run("expect log Updating Product " + count0 + std::to_string(products[0].AmmountToAddWhenPurchased));
    EXPECT_EQ(saved(game::keys::TotalCoins), 0);
    EXPECT_EQ(saved(count0), products[0].AmmountToAddWhenPurchased);
    // The saved values change with the click, while the labels are given a frame to catch up.
    run("frames 1");
    run("expect text Canvas/Coins/Count = 0");
    run("expect text Canvas/Store/Product0/Count = " + std::to_string(products[0].AmmountToAddWhenPurchased));

    // Diamonds only: no coin button, and its coin purchase says "Out 1".
    run("expect active Canvas/Store/Product2/BuyWithCoins = false");
    // The argument is a position in the product list, not a ProductId, whatever the message's name
    // says. It is sent directly because there is no active coin button to click.
    h.engine().findPathAnyState("Canvas/Store")->sendMessage("PurchaseProductWithCoinsWithProductId", 2);
    EXPECT_TRUE(h.log().contains("Out 1"));
    run("click Canvas/Store/Product2/BuyWithDiamonds");
    EXPECT_EQ(saved(count2), 1);
    // One price is left of the two it started with, and it must still be there after the refused
    // second purchase.
    EXPECT_EQ(saved(game::keys::TotalDiamonds), products[2].PriceInDiamonds);
    run("expect active Canvas/Store/Product2/Owned = true");
    run("expect active Canvas/Store/Product2/NotOwned = false");
    run("click Canvas/Store/Product2/BuyWithDiamonds");
    run("expect log Non-Consumable Already Purchased, Cannot Purchase More");
    run("expect log Out 3");
    EXPECT_EQ(saved(count2), 1);
    EXPECT_EQ(saved(game::keys::TotalDiamonds), products[2].PriceInDiamonds);

    // Back returns to the scene that opened the store.
    run("save string ProductBackScene MainMenu");
    run("click Canvas/BackButton");
    ASSERT_TRUE(run("until active MainMenu = true 20"));
}

TEST_F(Shop, StoreNeverSellsForANegativePriceOrAgainstANegativeBalance) {
    auto& products = game::ZELKGameplaySettings::Instance().Products;
    // The shared settings are changed in place, before the scene that sells from them is opened.
    products.clear();
    game::ProductInfo p;
    p.ProductId = 40;
    p.ProductName = "Refund";
    p.Consumeable = true;
    p.PurchaseWithCoins = true;
    p.PurchaseWithDiamonds = true;
    p.PriceInCoins = -300;
    p.PriceInDiamonds = -5;
    // The list takes a copy, and p is then reused: each later product keeps the fields that are
    // not set again. Product 42 thus costs 10 coins or 1 diamond like product 41.
    products.push_back(p);
    p.ProductId = 41;
    p.ProductName = "Nothing";
    p.PriceInCoins = 10;
    p.PriceInDiamonds = 1;
    // The price is ordinary and the balance covers it, so only the negative amount can be the
    // reason for refusing this one.
    p.AmmountToAddWhenPurchased = -5;
    products.push_back(p);
    p.ProductId = 42;
    p.ProductName = "Paint";
    p.AmmountToAddWhenPurchased = 1;
    products.push_back(p);

    h.store().setInt(game::keys::productKey(42), INT_MAX);  // a count at the top stays there
    open("ProductPurchase", 100, 3);
    auto* store = h.engine().findPathAnyState("Canvas/Store");
    ASSERT_NE(store, nullptr);
    // Tries products 0 and 1 with both currencies. Charging the price of -300 would turn 100 coins
    // into 400, and the price of -5 would turn 3 diamonds into 8.
    for (int i = 0; i < 2; ++i) {
        store->sendMessage("PurchaseProductWithCoinsWithProductId", i);
        store->sendMessage("PurchaseProductWithDiamondsWithProductId", i);
    }
    EXPECT_TRUE(h.log().contains("\"Refund\" has a negative coin price -300"));
    EXPECT_TRUE(h.log().contains("\"Nothing\" adds -5 per purchase"));
    EXPECT_EQ(saved(game::keys::TotalCoins), 100);
    EXPECT_EQ(saved(game::keys::TotalDiamonds), 3);
    EXPECT_EQ(saved(game::keys::productKey(40)), 0);
    EXPECT_EQ(saved(game::keys::productKey(41)), 0);

    // A hand-edited negative balance buys nothing and is left as it is.
    run("save int TotalCoins -50");
    store->sendMessage("PurchaseProductWithCoinsWithProductId", 2);
    EXPECT_EQ(saved(game::keys::TotalCoins), -50);
    EXPECT_EQ(saved(game::keys::productKey(42)), INT_MAX);
    run("frames 1");
    run("expect text Canvas/Coins/Count = 0");
    // A balance at the top of the range pays like any other.
    run("save int TotalCoins " + std::to_string(INT_MAX));
    store->sendMessage("PurchaseProductWithCoinsWithProductId", 2);
    // The 10 coins are charged although the count cannot grow: adding 1 to INT_MAX would overflow,
    // so the count stays where it is.
    EXPECT_EQ(saved(game::keys::TotalCoins), INT_MAX - 10);
    EXPECT_EQ(saved(game::keys::productKey(42)), INT_MAX);
}

TEST_F(Shop, ACoinPurchaseCountsForTheRatingPromptADiamondOneDoesNot) {
    const auto& products = game::ZELKGameplaySettings::getProducts();
    ASSERT_TRUE(products[1].PurchaseWithCoins && products[1].PurchaseWithDiamonds);
    // A bare scene with just the rating and the store component, so nothing else can touch the
    // counter.
    h.build([](eng::Scene& s) {
        s.create("Rating").add<game::RatingSystem>([](game::RatingSystem& r) {
            r.RatingEvents = {{std::string(game::keys::AnyCoinPurchase), 10}};
        });
        s.create("Store").add<game::ProductsPurchaseHandler>();
    });
    // Exactly one purchase in each currency is covered.
    h.store().setInt(game::keys::TotalCoins, products[1].PriceInCoins);
    h.store().setInt(game::keys::TotalDiamonds, products[1].PriceInDiamonds);
    h.frames(2);
    auto* store = h.engine().findPathAnyState("Store");
    ASSERT_NE(store, nullptr);
    // Diamonds come first: after a coin purchase the counter would no longer be 0, and a diamond
    // purchase that left it alone would be harder to tell apart.
    store->sendMessage("PurchaseProductWithDiamondsWithProductId", 1);
    EXPECT_EQ(saved(game::keys::AnyCoinPurchase), 0);
    store->sendMessage("PurchaseProductWithCoinsWithProductId", 1);
    EXPECT_EQ(saved(game::keys::AnyCoinPurchase), 1);
    // Both purchases add to the same product key, whichever currency paid.
    EXPECT_EQ(saved(game::keys::productKey(products[1].ProductId)),
              2 * products[1].AmmountToAddWhenPurchased);
}

// A settings record whose products repeat an id.
class ShopSettings : public Shop {
protected:
    // Static because it runs before the base class is constructed: the file must be on disk when
    // the harness receives its options.
    static eng::testing::HarnessOptions withSettings() {
        // The process id keeps test processes running side by side out of each other's directory.
        // The destructor builds the same path again to remove it.
        const fs::path dir =
            fs::temp_directory_path() / ("offroad-shop-settings-" + std::to_string(::getpid()));
        fs::create_directories(dir / "settings");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the harness can read the file.
        std::ofstream(dir / "settings" / "GameplaySettings.json") << R"({"record": "ZELKGameplaySettings",
            "Products": [
              {"ProductId": 7, "ProductName": "Nitro", "PurchaseWithCoins": true, "PriceInCoins": 5},
              {"ProductId": 8, "ProductName": "Paint", "PurchaseWithCoins": true, "PriceInCoins": 5},
              {"ProductId": 7, "ProductName": "Free Nitro", "PurchaseWithCoins": true, "PriceInCoins": 1}
            ]})";
        eng::testing::HarnessOptions o;
        o.shippedDataPath = dir;
        return o;
    }
    ShopSettings() : Shop(withSettings()) {}
    ~ShopSettings() override {
        // With an error code the removal reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("offroad-shop-settings-" + std::to_string(::getpid())),
                       ec);
    }
};

TEST_F(ShopSettings, AProductIdThatRepeatsAnotherIsRefusedByName) {
    const auto& products = game::ZELKGameplaySettings::getProducts();
    // Three records are in the file and two are kept. The first with id 7 wins, so the cheaper
    // "Free Nitro" cannot take its place.
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].ProductName, "Nitro");
    EXPECT_EQ(products[1].ProductName, "Paint");
    EXPECT_TRUE(h.log().contains("Product id 7 of \"Free Nitro\" repeats the id of \"Nitro\""));
}

}  // namespace
