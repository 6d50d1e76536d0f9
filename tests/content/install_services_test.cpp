// The written creation order of the run-wide services is the only one: once
// the game has installed them, a service that is not there is an error, not
// one made on first use. An engine that did not install them (a module's own
// tests) keeps making them on first use.
#include "content/install_services.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/class_wide.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/gameplay_screens_handler.hpp"
#include "publisher/zelk_settings.hpp"

namespace {

struct NotInTheOrder : eng::EngineService {
    int value = 7;
};

TEST(InstalledServices, AMissingServiceIsAnErrorOnceInstalledAndMadeOnFirstUseBefore) {
    eng::testing::Harness plain;
    EXPECT_EQ(eng::serviceOf<NotInTheOrder>(plain.engine()).value, 7) << "made on first use";
    EXPECT_NE(plain.engine().service<NotInTheOrder>(), nullptr);

    eng::testing::HarnessOptions options;
    options.installServices = content::installServices;
    eng::testing::Harness game(options);
    // What the order makes is there and reached without a fault.
    EXPECT_NO_THROW(eng::serviceOf<game::ZELKSettings::ClassWide>(game.engine()));
    EXPECT_NO_THROW(eng::serviceOf<game::GameplayScreensHandler::ClassWide>(game.engine()));
    try {
        eng::serviceOf<NotInTheOrder>(game.engine());
        ADD_FAILURE() << "a service outside the order was made";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("NotInTheOrder"), std::string::npos) << e.what();
    }
    EXPECT_EQ(game.engine().service<NotInTheOrder>(), nullptr) << "nothing made after the error";
}

}  // namespace
