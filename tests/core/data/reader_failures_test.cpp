// What a failed load says and leaves: every reader's own message reaches the user through the
// reader base, inputs that are not regular files are refused at once, and no line or number of a
// text file can make a load hang, grow without end or store infinity.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/common/texts.h"
#include "core/data/ascii_reader.h"
#include "core/data/csi_reader.h"
#include "core/data/metastock_reader.h"
#include "core/data/tc2000_reader.h"
#include "support/binary_fixtures.h"
#include "support/fixtures.h"
#include "support/reader_fixture.h"
#include "support/time_bound.h"

namespace tickwise {
namespace {

using testing::Bytes;
using testing::Join;
using testing::WriteBinary;

// The longest line a text input may have.
constexpr std::size_t kLineLimit = std::size_t{1} << 20;

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// Loads that fail with the reader's own message: no exception reaches the caller, the message
// is shown once, nothing is left behind.
template <class Reader>
class FailureTest : public testing::ReaderTest<Reader> {
 protected:
  void ExpectFailureSaying(const std::string& name, std::string_view part) {
    this->messages_.messages.clear();
    Reader& r = this->Load(name);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.Count, 0);
    EXPECT_TRUE(r.DataFile.empty());
    ASSERT_EQ(this->messages_.messages.size(), 1u);
    EXPECT_TRUE(Contains(this->messages_.messages[0], part)) << this->messages_.messages[0];
    this->ExpectNoLeftovers();
  }
};

using AsciiFailureTest = FailureTest<TAsciiFileReader>;
using MetaStockFailureTest = FailureTest<TMetaStockFileReader>;
using CsiFailureTest = FailureTest<TCsiFileReader>;
using Tc2000FailureTest = FailureTest<TTc2000FileReader>;

TEST_F(AsciiFailureTest, OwnMessagesReachTheUser) {
  ExpectFailureSaying("missing.csv", texts::kFileNotFound);
  data_.Write("bad.csv", "20050104,1\n20050230,2\n");
  ExpectFailureSaying("bad.csv", "'20050230' is not a valid date");
  std::filesystem::create_directory(data_.File("folder.csv"));
  ExpectFailureSaying("folder.csv", texts::kIsAFolder);
}

TEST_F(MetaStockFailureTest, OwnMessagesReachTheUser) {
  ExpectFailureSaying("F1.DAT", std::string(texts::kFileNotFound) + "\"" + data_.File("MASTER"));
  WriteBinary(data_, "MASTER", samples::MetaStockMasterFile({{1, 20, "X", "X"}}));
  ExpectFailureSaying("DATA.DAT", "'DATA' is not a data file name of the form F + number");
  std::filesystem::create_directory(data_.File("F1.DAT"));
  ExpectFailureSaying("F1.DAT", texts::kIsAFolder);
}

TEST_F(CsiFailureTest, OwnMessagesReachTheUser) {
  ExpectFailureSaying("F001.DTA", texts::kFileNotFound);
  samples::CsiSecurity stock;
  stock.symbol = "ACME";
  WriteBinary(data_, "QMASTER", samples::CsiMasterFile({stock}));
  WriteBinary(data_, "F001.DTA",
              Join({samples::CsiHeaderRecord(3),
                    samples::CsiDataRecord(1050104, 0, {100, 110, 90, 105}, 1000, 0),
                    samples::CsiDataRecord(1050231, 0, {100, 110, 90, 105}, 1000, 0)}));
  ExpectFailureSaying("F001.DTA", texts::kInvalidDate);
}

TEST_F(Tc2000FailureTest, OwnMessagesReachTheUser) {
  ExpectFailureSaying("MISSING.NDX", texts::kFileNotFound);
  WriteBinary(data_, "SYM.NDX",
              Join({Bytes(48, 0), samples::Tc2000Record(1050104, 12, 10, 11, 1000, 10.5),
                    samples::Tc2000Record(1050230, 12, 10, 11, 1000, 10.5)}));
  ExpectFailureSaying("SYM.NDX", texts::kInvalidDate);
}

// Inputs that are not regular files are refused before anything is read; a regression would
// wait for a writer (FIFO) or read zeros without end (/dev/zero), so each runs under a bound.
TEST_F(AsciiFailureTest, FifoDeviceAndFolderAreRefusedAtOnce) {
  const std::string fifo = data_.File("prices.csv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(data_.File("folder.csv"));
  struct Case {
    std::string path;
    std::string_view says;
  };
  for (const Case& c :
       {Case{fifo, texts::kNotARegularFile}, Case{"/dev/zero", texts::kNotARegularFile},
        Case{data_.File("folder.csv"), texts::kIsAFolder}}) {
    SCOPED_TRACE(c.path);
    const int result = testing::RunWithinSeconds(10, [&] {
      TAsciiFileReader reader(temp_names_, messages_);
      reader.Load(c.path);
      if (reader.Succeeded() || !reader.DataFile.empty()) return 1;
      if (messages_.messages.size() != 1) return 2;
      if (!Contains(messages_.messages[0], c.says)) return 3;
      if (!home_.Names().empty()) return 4;
      return 0;
    });
    EXPECT_EQ(result, 0);
  }
}

TEST_F(AsciiFailureTest, ALineLongerThanTheLimitIsAConversionErrorNamingIt) {
  std::string content = "20050104,1\n20050105,";
  content.append(kLineLimit, '1');
  content += "\n20050106,3\n";
  data_.Write("long.csv", content);
  ExpectFailureSaying("long.csv", "Line 2 is too long");
  EXPECT_LT(messages_.messages[0].size(), 200u);
  // A heading line without an end, longer than the limit, fails the probe the same way.
  data_.Write("endless.csv", std::string(3 * kLineLimit, 'x'));
  ExpectFailureSaying("endless.csv", "Line 1 is too long");
}

TEST_F(AsciiFailureTest, NumbersBeyondASingleAreConversionErrors) {
  for (const char* number : {"1e308", "3.5e38", "-1e39", "1e400", "nan", "inf"}) {
    SCOPED_TRACE(number);
    data_.Write("big.csv", std::string("20050104,1\n20050105,") + number + "\n");
    ExpectFailureSaying("big.csv",
                        std::string("'") + number + "'" + std::string(texts::kNotAFloat));
  }
  // The largest single still converts.
  data_.Write("max.csv", "20050104,3.4028234e38\n");
  auto& r = Load("max.csv");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(Records()[0].Close, 3.4028234e38f);
}

TEST_F(AsciiFailureTest, MessagesQuoteOnlyAShortPrefix) {
  const std::string field(100000, '7');
  data_.Write("wide.csv", "20050104,1\n20050105,x" + field + "\n");
  ExpectFailureSaying("wide.csv", "'x7777");
  EXPECT_LT(messages_.messages[0].size(), 120u) << messages_.messages[0].size();
  data_.Write("date.csv", "1/4/2005,1\n1/2/" + field + ",1\n");
  ExpectFailureSaying("date.csv", "...' is not a valid date");
  EXPECT_LT(messages_.messages[0].size(), 120u);
}

}  // namespace
}  // namespace tickwise
