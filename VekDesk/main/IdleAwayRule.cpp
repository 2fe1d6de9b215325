#include "main/IdleAwayRule.h"

namespace {

bool MaySwitch(int shownState, int idleState) {
    if (idleState != IdleAwayRule::STATE_BUSY && idleState != IdleAwayRule::STATE_AWAY) return false;
    return shownState == IdleAwayRule::STATE_ONLINE ||
           (shownState == IdleAwayRule::STATE_BUSY && idleState == IdleAwayRule::STATE_AWAY);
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
