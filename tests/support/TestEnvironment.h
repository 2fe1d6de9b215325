#pragma once
// What every test program sets up before its application object: the
// environment the tests read, and a fresh program folder for each test.
class TestEnvironment {
public:
    // No scaling from the caller's shell; the source and program folders; the
    // browser engine without sandbox and GPU.
    static void Prepare();
    // Call after InitGoogleTest.
    static void GiveEachTestAFreshProgramFolder();
};
