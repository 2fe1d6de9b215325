/*
 * Table-driven checks of IdleAwayRule::NextState. Each case gives the settings, the state now
 * shown, the state the operator chose and the idle time, and expects either the state to switch to
 * or nullopt for no change. The cases cover the limit at exactly the set minutes, the switch from
 * 1 and 2 into the target, input bringing the chosen state back, and targets 0, 1 and 7 never
 * switching.
 */
#include <gtest/gtest.h>

#include "main/IdleAwayRule.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

struct IdleCase {
    const char* name;
    IdleAwayRule::Settings settings;
    int shown;
    int chosen;
    milliseconds idle;
    std::optional<int> next;
};

class IdleAwayRuleTest : public testing::TestWithParam<IdleCase> {};

TEST_P(IdleAwayRuleTest, NextState) {
    const IdleCase& c = GetParam();
    // NextState returns an optional, so nullopt here asserts that no switch is asked for at all,
    // not a switch to some default state.
    EXPECT_EQ(IdleAwayRule::NextState(c.settings, c.shown, c.chosen, c.idle), c.next);
}

// Settings are positional; the Disabled case shows the first is the on flag, then the idle minutes
// and the target state, so these two differ only in their target, 2 or 3.
constexpr IdleAwayRule::Settings kBusyAfter5{true, 5, 2};
constexpr IdleAwayRule::Settings kAwayAfter5{true, 5, 3};
// 299999 ms, one short of the limit: with this the limit itself is proven inclusive, since 5
// minutes switches and this does not.
constexpr milliseconds kJustUnder = minutes(5) - milliseconds(1);

// The name field becomes the gtest test name, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdleAwayRuleTest,
    testing::Values(
        IdleCase{"Disabled", {false, 5, 3}, 1, 1, minutes(60), std::nullopt},
        IdleCase{"OnlineIdleAtTheLimitGoesAway", kAwayAfter5, 1, 1, minutes(5), 3},
        IdleCase{"OnlineIdleGoesBusy", kBusyAfter5, 1, 1, minutes(6), 2},
        IdleCase{"OnlineJustUnderTheLimitStays", kAwayAfter5, 1, 1, kJustUnder, std::nullopt},
        IdleCase{"BusyIdleWithBusyTargetStays", kBusyAfter5, 2, 2, minutes(6), std::nullopt},
        IdleCase{"BusyIdleWithAwayTargetGoesAway", kAwayAfter5, 2, 2, minutes(6), 3},
        IdleCase{"AwayIdleStays", kAwayAfter5, 3, 3, minutes(6), std::nullopt},
        IdleCase{"AwayIdleWithBusyTargetStays", kBusyAfter5, 3, 3, minutes(6), std::nullopt},
        IdleCase{"OfflineIdleStays", kAwayAfter5, 0, 1, minutes(6), std::nullopt},
        IdleCase{"InputBringsTheChosenStateBack", kAwayAfter5, 3, 1, milliseconds(200), 1},
        IdleCase{"InputBringsChosenBusyBack", kAwayAfter5, 3, 2, milliseconds(200), 2},
        IdleCase{"InputWhileShowingTheChosenStateChangesNothing", kAwayAfter5, 1, 1, milliseconds(0), std::nullopt},
        IdleCase{"OfflineTargetNeverSwitches", {true, 5, 0}, 1, 1, minutes(6), std::nullopt},
        IdleCase{"OnlineTargetNeverSwitches", {true, 5, 1}, 2, 2, minutes(6), std::nullopt},
        IdleCase{"UnknownTargetNeverSwitches", {true, 5, 7}, 1, 1, minutes(6), std::nullopt}),
    [](const testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

}  // namespace
