// tickwise-cli make-samples: writes the bundled sample data of our own making.
#include <iostream>

#include "cli_command.h"
#include "samplegen/binary_samples.h"
#include "samplegen/sample_data.h"

namespace tickwise::cli {
namespace {

// Takes exactly one positional argument, the output folder. It prints each written path on its own
// line: the text samples first, then the binary folders. Anything else is a usage error with
// status 2.
int RunMakeSamples(const std::vector<std::string>& argv) {
  Args args(argv);
  if (args.Positional().size() != 1) return UsageError("make-samples", "give the output folder");
  for (const auto& path : samples::WriteSampleSet(args.Positional()[0])) std::cout << path << "\n";
  for (const auto& path : samples::WriteBinarySampleSet(args.Positional()[0]))
    std::cout << path << "\n";
  return 0;
}

const Registrar kMakeSamples{{
    "make-samples",
    "make-samples DIR",
    "Writes the deterministic sample price files (the ones bundled in samples/) into DIR:\n"
    "ascii/, and the MetaStock, CSI and TC2000 v3 folders metastock/, csi/, tc2000/.",
    RunMakeSamples,
}};

}  // namespace
}  // namespace tickwise::cli
