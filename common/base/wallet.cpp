#include "common/base/wallet.hpp"

#include <algorithm>
#include <limits>

#include "engine/store/store.hpp"

namespace game {

namespace {

constexpr int64_t kMaxBalance = std::numeric_limits<int32_t>::max();

}  // namespace

int32_t readBalance(const eng::Store& store, std::string_view key) {
    return std::max<int32_t>(store.getInt(key), 0);
}

int32_t addToBalance(eng::Store& store, std::string_view key, int64_t amount) {
    // An int32 balance plus any int64 amount, clamped first so the sum cannot
    // overflow 64 bits either.
    const int64_t change = std::clamp<int64_t>(amount, -kMaxBalance, kMaxBalance);
    const auto balance =
        static_cast<int32_t>(std::clamp<int64_t>(readBalance(store, key) + change, 0, kMaxBalance));
    store.setInt(key, balance);
    return balance;
}

}  // namespace game
