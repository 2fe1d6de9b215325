/*
 * Checks that opening the calculator starts the first installed program in a fixed order of
 * preference, and fails with only a log line when none is installed. FakeCalculators installs the
 * named programs for each case, and WaitForStarted returns the one that was started.
 */
#include "Calculator.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FakeCalculators.h"
#include "LogFile.h"
#include "TestFiles.h"

using sys::Calculator;

namespace {

struct Case {
    const char* name;
    std::vector<std::string> installed;
    const char* started;
};

TEST(Calculator, StartsTheFirstCalculatorFound) {
    // The order is gnome-calculator, kcalc, then xcalc, and the order of the installed list does
    // not matter: the first case lists xcalc first yet starts gnome-calculator.
    const Case cases[] = {
        {"the first of the list", {"xcalc", "gnome-calculator", "kcalc"}, "gnome-calculator"},
        {"a later one when the first are missing", {"xcalc", "kcalc"}, "kcalc"},
        {"the last of the list", {"xcalc"}, "xcalc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCalculators calculators;
        for (const std::string& program : c.installed) calculators.Install(program);
        EXPECT_TRUE(Calculator::Open());
        EXPECT_EQ(calculators.WaitForStarted(), c.started);
    }
}

TEST(Calculator, WithoutOneOnlyTheLogTells) {
    FakeCalculators calculators;
    // A program outside the searched names does not count, so Open returns false and the reason
    // shows up only in the system log file.
    calculators.Install("calc.exe");
    EXPECT_FALSE(Calculator::Open());
    EXPECT_NE(TestFiles::Contents(sys::LogFile::SystemPath()).find("no calculator program is installed"),
              std::string::npos);
}

}  // namespace
