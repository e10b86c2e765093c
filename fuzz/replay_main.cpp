// Replays saved inputs through a fuzz target without libFuzzer:
//   replay_metastock crash-1234 more-inputs...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by whichever fuzz target this file is linked with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s INPUT...\n", argv[0]);
    return 2;
  }
  // All inputs run in one process in the order given, so the target's static state carries from
  // one input to the next.
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    // A finding aborts inside the call, so this line is printed only for inputs that pass.
    std::printf("%s: %zu bytes, no finding\n", argv[i], bytes.size());
  }
  return 0;
}
