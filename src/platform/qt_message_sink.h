// Messages of the core as Qt message boxes.
#pragma once

#include <QString>

#include "core/common/message_sink.h"

namespace tickwise::platform {

// The program's line breaks ("\r\n", "\n\r", "\r") as Qt line breaks.
QString ToDisplayText(std::string_view text);

class QtMessageSink final : public IMessageSink {
 public:
  void ShowMessage(std::string_view text) override;
  void Beep() override;
};

}  // namespace tickwise::platform
