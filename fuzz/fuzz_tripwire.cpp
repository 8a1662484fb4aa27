// A fuzz target that crashes on purpose on every input that starts with "crash": the runner's
// own test feeds it one, to see a crashing fuzzer fail `./lab fuzz` and show its input.
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 5 && std::memcmp(data, "crash", 5) == 0) std::abort();
    return 0;
}
