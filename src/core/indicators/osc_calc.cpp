/*
 * Hands out the zero-filled buffers a computation writes into: PrepareCalc fills a record from a
 * CalcSetup and returns its output buffer, and CalcContext lends at most one scratch buffer at a
 * time.
 */
#include "core/indicators/osc_calc.h"

#include <new>

#include "core/common/texts.h"

namespace tickwise {

CalcContext::~CalcContext() = default;

OscBuffer* CalcContext::AcquireScratch() {
  // The previous scratch buffer is freed before the new one is allocated, so a failed call leaves
  // the context holding none.
  scratch_.reset();
  if (!scratch_allocation_fails_) scratch_.reset(new (std::nothrow) OscBuffer{});
  if (scratch_) return scratch_.get();
  if (messages_ != nullptr) messages_->ShowMessage(texts::kMemoryAllocationProblem);
  return nullptr;
}

void CalcContext::ReleaseScratch() {
  scratch_.reset();
}

std::unique_ptr<OscBuffer> PrepareCalc(TOscObj& rec, const CalcSetup& setup) {
  rec.SetDisplayCount(setup.display_count);
  rec.SetBarCount(setup.bar_count);
  rec.SetDataFormat(setup.data_format);
  rec.Interval = setup.interval;
  return std::unique_ptr<OscBuffer>(new (std::nothrow) OscBuffer{});
}

}  // namespace tickwise
