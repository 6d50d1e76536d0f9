#pragma once
// The automation driver's commands one line at a time, for every test that
// plays the game through it: each line gets the next line number, and a line
// the driver gave no result for reads as a failed result, so a test states
// what must succeed and sees the driver's reply when it does not.
#include <gtest/gtest.h>

#include <string>

#include "content/automation/automation_driver.hpp"

namespace testsupport {

// Runs one driver command and returns its result line.
inline nlohmann::ordered_json exec(automation::AutomationDriver& driver, int& lineNo,
                                   const std::string& line) {
    auto r = driver.execute(line, ++lineNo);
    return r ? *r : nlohmann::ordered_json{{"ok", false}, {"error", "no result"}};
}

// Runs one command that must succeed; true when it did (a failure is reported
// with the driver's result line).
inline bool run(automation::AutomationDriver& driver, int& lineNo, const std::string& line) {
    const auto r = exec(driver, lineNo, line);
    const bool ok = r.value("ok", false);
    EXPECT_TRUE(ok) << line << " -> " << r.dump();
    return ok;
}

}  // namespace testsupport
