#pragma once

namespace sys {

// The desktop's calculator: the first of the usual calculator programs found
// on the PATH, started on its own.
class Calculator {
public:
    // False, with a line in the log, when none is installed or it would not start.
    static bool Open();
};

}  // namespace sys
