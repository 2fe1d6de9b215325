// Replays a fuzz target's corpus without libFuzzer: every file under the
// folders (or the files) named on the command line goes once through the
// target's entry function, each in a buffer of exactly its size so that a
// read past its end is caught.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Present only in a build with a sanitizer.
extern "C" __attribute__((weak)) void __lsan_do_leak_check();

namespace {

// The leak check at exit comes when libFuzzer's does. Its sanitizer runtime
// is part of the program: it checks after the exit handlers of what the run
// made (the window handle table among them) and before the shared libraries'
// globals (the message pump, the store) go, so a window that only the handle
// table still knows is a leak, and one that a library's global still holds is
// not. g++'s runtime, a shared library, checks only after those globals are
// gone; closing every window first to pass that check also closed the windows
// the inputs had abandoned, and hid their leak. Registered before the target
// makes anything, so that what it makes goes first.
void CheckLeaksAtExitAsTheFuzzerDoes() {
    if (__lsan_do_leak_check) std::atexit([] { __lsan_do_leak_check(); });
}

std::vector<std::filesystem::path> InputsOf(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        if (!std::filesystem::is_directory(named)) {
            inputs.push_back(named);
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(named))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    CheckLeaksAtExitAsTheFuzzerDoes();
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const std::vector<std::filesystem::path> inputs = InputsOf(argc, argv);
    for (const std::filesystem::path& input : inputs) {
        std::printf("replaying %s\n", input.c_str());
        std::fflush(stdout);
        const std::vector<std::uint8_t> bytes = Bytes(input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    // An empty corpus replays nothing: a test that checks nothing fails.
    return inputs.empty() ? 1 : 0;
}
