// How the core shows messages: the desktop program shows message boxes, the command-line tool
// writes to standard error, and tests record what was said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tickwise {

class IMessageSink {
 public:
  virtual ~IMessageSink() = default;
  // An information box with one OK button and exactly this text.
  virtual void ShowMessage(std::string_view text) = 0;
  // A refusal inside a dialog.
  virtual void Beep() = 0;
};

// Keeps everything it is told; used by tests and by callers that decide later what to show.
class RecordingMessageSink final : public IMessageSink {
 public:
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void Beep() override { ++beeps; }
  std::vector<std::string> messages;
  int beeps = 0;
};

// Says nothing; for callers that have no one to tell.
class SilentMessageSink final : public IMessageSink {
 public:
  void ShowMessage(std::string_view) override {}
  void Beep() override {}
};

}  // namespace tickwise
