// The worker pool of chart batches: charts are drawn on every core, one chart per worker at a
// time, and their results are reported in the order of the batch, so that the images and the
// report are those of one worker.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/message_sink.h"
#include "core/shell/app_state.h"

namespace tickwise::cli {

// The number of workers when none is given: the number of cores (at least one).
int DefaultJobCount();

// --jobs N: a whole number from 1 to 256; the default when not given; nullopt (after a usage
// message of `command`) for anything else.
std::optional<int> JobsFromText(const std::optional<std::string>& text, const std::string& command);

// Runs task(worker, index) for every index below `count` on `jobs` threads (workers 0 to
// jobs - 1; a worker runs one task at a time, so what it owns is never shared). Indices are taken
// in order. report(index) runs on the calling thread, in index order, as soon as the task of that
// index and of every index before it has ended. One job (or one task) runs everything on the
// calling thread. A task that throws is reported by rethrowing on the calling thread after every
// worker has stopped.
void RunOrdered(std::size_t count, int jobs,
                const std::function<void(int worker, std::size_t index)>& task,
                const std::function<void(std::size_t index)>& report);

// The messages of one chart of a batch, kept until the chart's turn in the report comes (the
// program's line breaks become plain line ends, as on standard error), and counted.
class ChartLogSink final : public IMessageSink {
 public:
  void ShowMessage(std::string_view text) override;
  void Beep() override {}
  std::ostream* log = nullptr;  // set while a chart is drawn
  int count = 0;
};

// One worker of a batch: an application state of its own (its own slot, so its temporary data
// files never meet another worker's) and its own messages.
struct BatchWorker {
  std::unique_ptr<AppState> own_app;
  AppState* app = nullptr;
  ChartLogSink messages;
};

// The workers of a batch: the first uses `app`, each other one gets a state of its own in the
// same program folder with the same settings index and source (the start-up messages were said
// by `app`). Throws EInOutError when no slot is left.
std::vector<std::unique_ptr<BatchWorker>> MakeBatchWorkers(AppState& app, int count);

}  // namespace tickwise::cli
