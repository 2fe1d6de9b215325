#pragma once
// VekParcel instances under test, loaded from the program folder as a file
// panel loads them, against the local server's file relay and played visitors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TestParcel.h"
#include "VekServerProcess.h"

class ParcelTest : public testing::Test {
public:
    using RelayPorts = Parcel::RelayPorts;

protected:
    void SetUp() override;

    // Sets a colleague transfer between operators `own` and `peer`, to be
    // started with `receive`.
    void ConfigureColleague(Parcel& parcel, int own, int peer, int receive, const std::filesystem::path& file,
                            LONGLONG size);
    void ConfigureVisitor(Parcel& parcel, const char* key, const std::filesystem::path& file, LONGLONG size);

    // A file of that many pseudo-random bytes in the program folder.
    std::filesystem::path MakeFile(const std::string& name, std::size_t size);
    static std::string Contents(const std::filesystem::path& file);
    std::filesystem::path Folder(const char* name);

    VekServerProcess server;
};
