#pragma once
// Where the tests find the modules the build made.
#include <string>

// The test server's module, which the build puts in the program folder beside the tests.
std::wstring TestServerPath();
// Another module of the build that is no COM server.
std::wstring NonServerLibraryPath();
// Runs the test server's DllRegisterServer; the registration lands in this test's program folder.
void RegisterTestServer();
