// Running one indicator computation: the record prepared as a chart prepares it, its output
// buffer, and the context the computation runs in.
#pragma once

#include <cstdint>
#include <memory>

#include "core/common/message_sink.h"
#include "core/indicators/osc_obj.h"

namespace tickwise {

// What one computation runs with besides its record and the price window: where it reports a
// problem, and the scratch buffer of the kinds that need one (the two RSI kinds). Every
// computation has a context of its own, so computations on separate threads share nothing.
class CalcContext {
 public:
  CalcContext() = default;
  // Problems are shown through `messages` (nothing is shown without one).
  explicit CalcContext(IMessageSink* messages) : messages_(messages) {}
  ~CalcContext();
  CalcContext(const CalcContext&) = delete;
  CalcContext& operator=(const CalcContext&) = delete;

  // A zero-filled scratch buffer of the output buffer's shape, held until ReleaseScratch. When it
  // cannot be allocated, "Memory Allocation Problem" is shown and nullptr is returned.
  OscBuffer* AcquireScratch();
  void ReleaseScratch();

  // For tests: makes every scratch allocation of this context fail.
  void SetScratchAllocationFailsForTesting(bool fails) { scratch_allocation_fails_ = fails; }

 private:
  IMessageSink* messages_ = nullptr;
  std::unique_ptr<OscBuffer> scratch_;
  bool scratch_allocation_fails_ = false;
};

// What a chart tells an indicator before it computes.
struct CalcSetup {
  std::int32_t bar_count = 0;      // loaded bars of the price window (at most 511)
  std::int32_t display_count = 0;  // bars on screen
  std::uint8_t data_format = 0;    // the series' DataFormat, as the price record holds it
  std::uint8_t interval = 0;       // the chart's Interval
};

// Prepares `rec` for Calc: sets its display count, bar count, data format and interval from
// `setup`, and returns a zero-filled output buffer for it, or nullptr when the buffer cannot be
// allocated.
std::unique_ptr<OscBuffer> PrepareCalc(TOscObj& rec, const CalcSetup& setup);

}  // namespace tickwise
