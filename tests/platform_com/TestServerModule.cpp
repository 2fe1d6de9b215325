/*
 * Gives the tests the build's module paths as wide strings, and registers the test server or fails
 * the current test.
 */
#include "TestServerModule.h"

#include "ComRuntime.h"

#include <gtest/gtest.h>

namespace {

// Widens one byte per character, so only ASCII paths come through unchanged.
std::wstring Wide(const std::string& path) { return std::wstring(path.begin(), path.end()); }

}  // namespace

std::wstring TestServerPath() { return Wide(VEK_COM_TEST_SERVER_PATH); }

std::wstring NonServerLibraryPath() { return Wide(VEK_COM_LIBRARY_PATH); }

void RegisterTestServer() { ASSERT_EQ(RegisterServerModule(TestServerPath().c_str()), S_OK); }
