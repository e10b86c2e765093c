/*
 * Runs chart batches on several threads while keeping their output in batch order. RunOrdered
 * hands out indices through an atomic counter and marks each finished index in a mutex-guarded
 * array. The calling thread waits on a condition variable for the next index in order, so reports
 * come out in index order however the tasks finish. ChartLogSink buffers a chart's messages into a
 * stream with normalised line ends. MakeBatchWorkers gives worker 0 the caller's state and builds
 * every other worker a state of its own, copied from it.
 */
#include "render_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "cli_command.h"
#include "cli_support.h"

namespace tickwise::cli {

int DefaultJobCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the core count is unknown, which gives 1. The result is
  // capped at 256, the same top that --jobs accepts.
  return cores == 0 ? 1 : static_cast<int>(std::min(cores, 256u));
}

std::optional<int> JobsFromText(const std::optional<std::string>& text,
                                const std::string& command) {
  if (!text) return DefaultJobCount();
  const auto value = ParseWhole(*text);
  // Rejects anything ParseWhole cannot read, and values outside 1 to 256. The usage message is
  // printed here, so callers only see nullopt.
  if (!value || *value < 1 || *value > 256) {
    UsageError(command, "--jobs must be a whole number from 1 to 256");
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

void RunOrdered(std::size_t count, int jobs,
                const std::function<void(int worker, std::size_t index)>& task,
                const std::function<void(std::size_t index)>& report) {
  // There are never more threads than tasks. With count 0 nothing runs, and with one worker
  // everything stays on the calling thread.
  const std::size_t workers = std::min<std::size_t>(jobs < 1 ? 1 : jobs, count);
  if (workers <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      task(0, i);
      report(i);
    }
    return;
  }
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<char> done(count, 0);
  std::exception_ptr failure;
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (std::size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      // The loop ends once fetch_add passes count or another task has failed. Indices already
      // taken still finish.
      for (std::size_t i; !stop && (i = next.fetch_add(1)) < count;) {
        try {
          task(static_cast<int>(w), i);
        } catch (...) {
          std::lock_guard lock(mutex);
          // Only the first exception is kept. Later ones are dropped, and stop keeps workers from
          // taking new indices.
          if (!failure) failure = std::current_exception();
          stop = true;
        }
        {
          // done is written under the mutex so the waiter's predicate sees it. A failed index is
          // marked done as well.
          std::lock_guard lock(mutex);
          done[i] = 1;
        }
        // notify_one is enough because only the calling thread waits on this variable.
        finished.notify_one();
      }
    });
  }
  for (std::size_t i = 0; i < count; ++i) {
    {
      std::unique_lock lock(mutex);
      // Waits for index i itself, so index 3 is reported only after 0 to 2 even if 3 finished
      // first. A failure ends reporting at once.
      finished.wait(lock, [&] { return done[i] != 0 || failure; });
      if (failure) break;
    }
    report(i);
  }
  // All threads are joined before rethrowing, so no worker outlives the locals its lambda refers
  // to.
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}

void ChartLogSink::ShowMessage(std::string_view text) {
  // Every message is counted, even when no log stream is set.
  ++count;
  if (!log) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // CR, LF, CRLF and LFCR each become one newline: "a\r\nb" is written as "a\nb\n". "\n\n"
      // stays two newlines because the partner of LF is CR.
      const char other = text[i] == '\r' ? '\n' : '\r';
      *log << '\n';
      if (i + 1 < text.size() && text[i + 1] == other) ++i;
    } else {
      *log << text[i];
    }
  }
  *log << '\n';
}

std::vector<std::unique_ptr<BatchWorker>> MakeBatchWorkers(AppState& app, int count) {
  std::vector<std::unique_ptr<BatchWorker>> workers;
  for (int w = 0; w < count; ++w) {
    auto worker = std::make_unique<BatchWorker>();
    // Worker 0 borrows the caller's state. Every other worker owns a new state built in the same
    // program folder.
    if (w == 0) {
      worker->app = &app;
    } else {
      // The new state's start-up messages go to a silent sink.
      SilentMessageSink quiet;  // the first state said it already
      worker->own_app = std::make_unique<AppState>(app.ProgramDir(), quiet);
      // Copies the settings list, source and scroll step, so every worker draws charts the same
      // way.
      worker->own_app->SettingsList = app.SettingsList;
      worker->own_app->Source = app.Source;
      worker->own_app->DefaultScrollStep = app.DefaultScrollStep;
      worker->app = worker->own_app.get();
    }
    workers.push_back(std::move(worker));
  }
  return workers;
}

}  // namespace tickwise::cli
