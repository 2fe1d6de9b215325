/*
 * Forwards the fixture's helpers. Colleague transfers are pointed at the fixture's running server,
 * visitor transfers at that server's visitor address, and file helpers go to TestFiles. SetUp
 * starts the server before every test and fails the test if it does not start.
 */
#include "ParcelFixture.h"

#include "TestFiles.h"

// ---------------------------------------------------------------- the test

void ParcelTest::SetUp() { ASSERT_TRUE(server.Start()); }

void ParcelTest::ConfigureColleague(Parcel& parcel, int own, int peer, int receive, const std::filesystem::path& file,
                                    LONGLONG size) {
    parcel.ConfigureColleague(server, own, peer, receive, file, size);
}

void ParcelTest::ConfigureVisitor(Parcel& parcel, const char* key, const std::filesystem::path& file, LONGLONG size) {
    parcel.ConfigureVisitor(server.VisitorAddress(), key, file, size);
}

std::filesystem::path ParcelTest::MakeFile(const std::string& name, std::size_t size) { return TestFiles::Make(name, size); }

std::string ParcelTest::Contents(const std::filesystem::path& file) { return TestFiles::Contents(file); }

std::filesystem::path ParcelTest::Folder(const char* name) { return TestFiles::Folder(name); }
