// Replays a fuzz target's corpus without libFuzzer: every file under the
// folders (or the files) named on the command line goes once through the
// target's entry function, each in a buffer of exactly its size so that a
// read past its end is caught.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Ours, not libFuzzer's: a target that set up windows closes them here, while
// the process can still run their teardown, so the leak check at exit sees
// only what the inputs leaked.
extern "C" __attribute__((weak)) void VekFuzzTearDown();

namespace {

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
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const std::vector<std::filesystem::path> inputs = InputsOf(argc, argv);
    for (const std::filesystem::path& input : inputs) {
        std::printf("replaying %s\n", input.c_str());
        std::fflush(stdout);
        const std::vector<std::uint8_t> bytes = Bytes(input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    if (VekFuzzTearDown) VekFuzzTearDown();
    std::printf("%zu inputs replayed\n", inputs.size());
    // An empty corpus replays nothing: a test that checks nothing fails.
    return inputs.empty() ? 1 : 0;
}
