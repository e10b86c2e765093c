// Names of the temporary data files: "~TEM" + counter in at least four upper-case hexadecimal
// digits + ".TMP" in the program folder. The counter belongs to the application state and is
// shared by every reader and the interval conversion, so names never repeat within one run.
#pragma once

#include <string>

namespace tickwise {

class TempNameService {
 public:
  static constexpr int kStartCounter = 75;
  explicit TempNameService(std::string program_dir, int start_counter = kStartCounter);

  const std::string& ProgramDir() const { return program_dir_; }
  int TempCounter() const { return counter_; }
  void SetTempCounter(int value) { counter_ = value; }

  // Increments the counter, deletes any file (or link) of the new name and returns the full path.
  // A name whose entry cannot be deleted (a folder) is skipped. Throws EInOutError when every
  // name of the range is in use.
  std::string MakeTempName();
  // Keeps the counter in [start, limit): a running copy of the program owns one such range, so
  // copies sharing the program folder never make the same name. After the counter has wrapped
  // back to `start`, names whose file still exists (an open chart's data) are skipped, not deleted.
  void SetCounterRange(int start, int limit);
  // The name for a counter value, without the folder: ~TEM004C.TMP for 76.
  static std::string TempFileName(int counter);

 private:
  std::string NextPath();

  std::string program_dir_;
  int counter_;
  int range_start_ = 0;
  int range_limit_ = 0;  // 0: no range (the counter only grows)
  bool wrapped_ = false;
};

}  // namespace tickwise
