#include "main/IdleAwayRule.h"

namespace {

constexpr int kOnline = 1;
constexpr int kBusy = 2;
constexpr int kAway = 3;

bool MaySwitch(int shownState, int idleState) {
    if (idleState != kBusy && idleState != kAway) return false;
    return shownState == kOnline || (shownState == kBusy && idleState == kAway);
}

}  // namespace

std::optional<int> IdleAwayRule::NextState(const Settings& settings, int shownState, int chosenState,
                                           std::chrono::milliseconds idle) {
    if (!settings.enabled) return std::nullopt;
    if (idle >= std::chrono::minutes(settings.minutes)) {
        if (settings.idleState == shownState || !MaySwitch(shownState, settings.idleState)) return std::nullopt;
        return settings.idleState;
    }
    if (shownState != chosenState) return chosenState;
    return std::nullopt;
}
