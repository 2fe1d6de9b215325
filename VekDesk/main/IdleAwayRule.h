#pragma once
// When an idle operator turns busy or away, and when input brings the
// chosen state back: the decision of each idle check, apart from the clock.
#include <chrono>
#include <optional>

class IdleAwayRule {
public:
    // The operator's states.
    static constexpr int STATE_ONLINE = 1;
    static constexpr int STATE_BUSY = 2;
    static constexpr int STATE_AWAY = 3;

    struct Settings {
        bool enabled = false;  // the store's Away
        int minutes = 0;       // AwayTime
        int idleState = 0;     // AwayState: 2 busy or 3 away
    };

    // The state to set now, or nothing. Idle past the limit: the idle state,
    // from online, or from busy to away. Back under the limit: the chosen
    // state when another one shows. An idle state other than busy or away
    // switches nothing, so idling never takes the operator offline unsaid.
    static std::optional<int> NextState(const Settings& settings, int shownState, int chosenState,
                                        std::chrono::milliseconds idle);
};
