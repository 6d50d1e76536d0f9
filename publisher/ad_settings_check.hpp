#pragma once
// The publisher's check of an advertisement settings document before
// upload (offroad --check-ad-settings FILE): the document is read with the
// game's own rules and every problem is listed with its line and what the
// game would do about it:
//   refuse    - the game would not apply the document at all (it keeps the
//               copy it has);
//   ignore    - the game applies the document but skips this part;
//   fall back - the game applies the document and uses a default here (an
//               unknown network is Admob, an unknown brand is brand 12).
// The document is applied whole exactly when no problem says refuse.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AdSettingsProblem {
    enum class Action { Refuse, Ignore, FallBack };
    int line = 0;  // 1-based; 0 when the problem has no one place
    std::string message;
    Action action = Action::Refuse;
};

std::string_view toString(AdSettingsProblem::Action action);

// Every problem of `text`, in document order.
std::vector<AdSettingsProblem> checkAdSettings(std::string_view text);

// Reads `path`, prints one line per problem to `out` ("FILE:LINE: ACTION: message")
// and a summary; returns the exit status: 0 when the game would apply the
// document whole, 1 when it would refuse it, 2 when the file cannot be read.
int runAdSettingsCheck(const std::string& path, std::ostream& out);

}  // namespace game
