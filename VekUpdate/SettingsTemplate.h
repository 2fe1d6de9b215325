#pragma once
// A downloaded settings template, a file whose relative path ends in "inf",
// becomes the settings file of its name with ".ini" once it is in place. For
// Client.inf in the program folder, the company and logon values of the old
// Client.ini carry over into the new one.
#include <string_view>

bool IsSettingsTemplate(std::string_view gbkRelativePath);
void InstallSettingsTemplate(std::string_view gbkRelativePath);
