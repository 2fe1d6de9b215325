#pragma once
// The real client (VekClient) as an operator runs it, on the test's private
// X display, logged on to the local server: the server's visitor talks to
// it, signals reach it, another X client sees and handles its windows, and
// its database file and log lie in the test's program folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "OtherXClient.h"
#include "VekClientProcess.h"
#include "VekServerProcess.h"

enum class Form { Tabbed, Classic };

void PrintTo(Form form, std::ostream* out);

class RunningClientTest : public testing::Test {
protected:
    // Whether the client answers its message boxes itself or leaves them up.
    enum class Boxes { Answered, Shown };
    static constexpr int kWaitMs = VekClientProcess::kProcessMs;

    void SetUp() override;
    // Logged on, with the database open and its tables made.
    void StartClient(Form form, Boxes boxes = Boxes::Answered);
    // Sends a frame no window takes; true once the client handled it, and so
    // every frame the server sent before it.
    bool HandledAllSentBefore(const std::string& mark);
    // True once the rows the logon brings by itself are in the database: the
    // stored leave-words and bulletins, which the main window asks for
    // seconds after the logon. A test that counts the rows the database
    // keeps counts only its own after this.
    bool LogonRowsIn();
    static std::filesystem::path Database();
    static std::filesystem::path Log();
    // A line of the visitor's (V61, "1_访客").
    void VisitorSays(const wchar_t* line);
    // The same; false when the server had no operator to pass it to.
    bool VisitorLinePassed(const std::wstring& line);
    void Signal(int signal);
    std::uint32_t MainWindow();
    bool ListedOnline();

    VekServerProcess server;
    VekClientProcess client;
    OtherXClient x;
};
