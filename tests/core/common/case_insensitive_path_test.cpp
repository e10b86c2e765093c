/*
 * Tests the path helpers around data files. Folder lookup prefers the exact name and falls back to
 * any case, and wildcard masks match without regard to case. File numbers and folder or stem parts
 * are taken from paths, and text fields are read from fixed-width bytes. A bounds-checked
 * ByteCursor keeps failing once a read fails.
 */
#include "core/common/case_insensitive_path.h"

#include <gtest/gtest.h>

#include "core/common/errors.h"
#include "core/data/byte_cursor.h"
#include "core/data/data_folder.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

TEST(CaseInsensitivePath, ExactNameFirstThenAnyCase) {
  TempDir dir;
  dir.Write("master", "");
  dir.Write("F1.DAT", "");
  dir.Write("f1.dat", "");
  dir.Write("Prmslist.lst", "");
  EXPECT_EQ(FindInFolder(dir.path(), "MASTER"), dir.File("master"));
  EXPECT_EQ(FindInFolder(dir.path(), "f1.dat"), dir.File("f1.dat"));
  EXPECT_EQ(FindInFolder(dir.path(), "F1.DAT"), dir.File("F1.DAT"));
  // With no exact match, the case-insensitive hits are taken in byte order. 'F' (0x46) sorts
  // before 'f' (0x66), so F1.DAT wins over f1.dat.
  EXPECT_EQ(FindInFolder(dir.path(), "F1.dat"), dir.File("F1.DAT"));  // first in byte order
  EXPECT_EQ(FindInFolder(dir.path(), "PrmsList.Lst"), dir.File("Prmslist.lst"));
  EXPECT_EQ(FindInFolder(dir.path(), "QMASTER"), std::nullopt);
  EXPECT_EQ(FindInFolder(dir.File("none"), "MASTER"), std::nullopt);
  EXPECT_EQ(ResolveCaseInsensitive(dir.File("MASTER")), dir.File("master"));
  // When nothing matches, ResolveCaseInsensitive gives the path back as written.
  EXPECT_EQ(ResolveCaseInsensitive(dir.File("QMASTER")), dir.File("QMASTER"));
}

TEST(CaseInsensitivePath, Masks) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  // A mask must cover the whole name: '*' takes any run including none, and '?' exactly one
  // character. So F12.DAT fails F?.DAT and ibm.ndx.bak fails *.ndx. The last case has many ways to
  // place its a's, and none ends in c.
  const Case cases[] = {
      {"IBM.NDX", "*.ndx", true},
      {"ibm.ndx", "*.NDX", true},
      {"ibm.ndx.bak", "*.ndx", false},
      {"~TEM004C.TMP", "~*.tmp", true},
      {"TEM004C.TMP", "~*.tmp", false},
      {"F1.DAT", "F?.DAT", true},
      {"F12.DAT", "F?.DAT", false},
      {"", "*", true},
      {"abc", "a*b*c*", true},
      {"aXbXc", "a*b*c", true},
      {"aaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
  TempDir dir;
  for (const char* n : {"b.NDX", "a.ndx", "c.txt"}) dir.Write(n, "");
  EXPECT_EQ(ListMatching(dir.path(), "*.ndx"), (std::vector<std::string>{"a.ndx", "b.NDX"}));
}

TEST(DataFolder, FileNumbersFromNames) {
  EXPECT_EQ(FileNumberOf("/d/F12.DAT"), 12);
  EXPECT_EQ(FileNumberOf("/d/f007.dta"), 7);
  EXPECT_EQ(FileNumberOf("F255"), 255);
  // Only digits after an F of either case count, and leading zeros are allowed. A missing digit, a
  // sign, a space or too many digits throws EConvertError.
  for (const char* bad : {"/d/X.DAT", "/d/F.DAT", "/d/F-1.DAT", "/d/F1 .DAT", "/d/F1234567890.DAT"})
    EXPECT_THROW(FileNumberOf(bad), EConvertError) << bad;
  EXPECT_EQ(FolderOf("/d/F1.DAT"), "/d");
  EXPECT_EQ(FolderOf("F1.DAT"), ".");
  EXPECT_EQ(StemOf("/d/IBM.NDX"), "IBM");
  // The NUL and control byte inside become spaces and the trailing spaces and NULs are dropped,
  // leaving three spaces between the words.
  EXPECT_EQ(FieldText(std::string_view("ACME\0\x01 CORP   \0\0", 16)), "ACME   CORP");
}

TEST(ByteCursor, EveryReadIsCheckedAndAFailureStays) {
  const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
  ByteCursor in(bytes);
  EXPECT_EQ(in.U8(), 1);
  EXPECT_EQ(in.U16(), 0x0302);
  EXPECT_EQ(in.Text(2), std::string_view("\x04\x05", 2));
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.U8(), 0);  // past the end
  EXPECT_FALSE(in.Ok());
  EXPECT_EQ(in.Seek(0).U8(), 0);  // a failed cursor stays failed
  ByteCursor far(bytes);
  far.Skip(SIZE_MAX);  // no overflow of offset + count
  EXPECT_FALSE(far.Ok());
  ByteCursor seek(bytes);
  EXPECT_FALSE(seek.Seek(6).Ok());
  ByteCursor end(bytes);
  EXPECT_TRUE(end.Seek(5).Ok());
  EXPECT_EQ(end.Remaining(), 0u);
}

}  // namespace
}  // namespace tickwise
