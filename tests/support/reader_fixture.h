// A test fixture for one reader: a program folder, a data folder, the shared temporary names and
// a recording message sink; Load, the records of the last load, and the check that a load leaves
// nothing behind but its own data file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/message_sink.h"
#include "core/data/data_file.h"
#include "core/data/src_file_reader.h"
#include "core/data/temp_names.h"
#include "support/temp_dir.h"

namespace tickwise::testing {

template <class Reader>
class ReaderTest : public ::testing::Test {
 protected:
  Reader& Load(const std::string& name) {
    // The data file of an earlier load belongs to the test, as it would belong to a chart.
    if (reader_) DeleteFileQuietly(reader_->DataFile);
    reader_ = std::make_unique<Reader>(temp_names_, messages_);
    reader_->Load(data_.File(name));
    return *reader_;
  }
  std::vector<PriceRec> Records() { return ReadAllRecords(reader_->DataFile); }
  // The program folder holds the data file of a successful load and nothing else.
  void ExpectNoLeftovers() {
    const auto names = home_.Names();
    if (reader_ && reader_->Succeeded()) {
      ASSERT_EQ(names.size(), 1u);
      EXPECT_EQ(home_.File(names[0]), reader_->DataFile);
    } else {
      EXPECT_TRUE(names.empty()) << names.front();
    }
  }

  // The last load failed and showed one message, its own, containing `part`; the messages are
  // cleared for the next load.
  void ExpectFailedSaying(std::string_view part) {
    ASSERT_TRUE(reader_);
    EXPECT_FALSE(reader_->Succeeded());
    EXPECT_EQ(reader_->Count, 0);
    EXPECT_TRUE(reader_->DataFile.empty());
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_NE(messages_.messages[0].find(part), std::string::npos) << messages_.messages[0];
    messages_.messages.clear();
  }

  TempDir home_;
  TempDir data_;
  TempNameService temp_names_{home_.path()};
  RecordingMessageSink messages_;
  std::unique_ptr<Reader> reader_;
};

}  // namespace tickwise::testing
