#pragma once
// The local server's accounts the host tests log on with.

inline constexpr int kOwnId = 1001;        // 王经理, password 1234
inline constexpr int kColleagueId = 1002;  // a colleague in the same company
