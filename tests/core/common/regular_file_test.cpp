/*
 * Tests the guarded file openers. Reading refuses FIFOs, devices, folders and missing paths at
 * once, with a message naming the path, and whole-file reads stop at a byte limit. Creating for
 * writing refuses symbolic links and FIFOs. LineReader, ValueReader::FromFile and
 * ReadIndicatorRequests must refuse the same paths, and LineReader must skip a leading byte order
 * mark and reject an overlong line. Cases that could hang run through RunWithinSeconds, whose
 * lambdas return 0 only for the expected outcome.
 */
#include "core/common/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/chartwin/indicator_request.h"
#include "core/common/errors.h"
#include "core/common/line_reader.h"
#include "core/common/texts.h"
#include "core/common/value_stream.h"
#include "support/temp_dir.h"
#include "support/time_bound.h"

namespace tickwise {
namespace {

using testing::TempDir;

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// What opening `path` for reading says: empty when it opens.
std::string WhyNot(const std::string& path) {
  std::string why;
  // TryOpenRegularFileForReading fills why only on refusal, so an empty result means the path
  // opened.
  if (TryOpenRegularFileForReading(path, &why)) return "";
  return why;
}

// Every way a path can fail to be a readable file, each refused at once with a message naming
// the path; a FIFO and /dev/zero run under a time bound, since a regression would block or read
// without end.
TEST(RegularFile, RefusesWhatIsNotARegularFileAtOnce) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  // Opening a FIFO for reading normally waits for a writer, so a late refusal would show up as a
  // timeout here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder"));
  const std::string file = dir.Write("file.txt", "abc");
  // A link to a regular file is followed for reading, so link.txt opens like file.txt.
  std::filesystem::create_symlink(file, dir.File("link.txt"));
  struct Case {
    std::string path;
    std::string says;  // empty: opens
  };
  // Not-a-file messages put the quoted path first, and not-found messages put it last. A path
  // below a plain file counts as not found.
  const Case cases[] = {
      {fifo, Quoted(fifo) + std::string(texts::kNotARegularFile)},
      {"/dev/zero", "\"/dev/zero\"" + std::string(texts::kNotARegularFile)},
      {dir.File("folder"), Quoted(dir.File("folder")) + std::string(texts::kIsAFolder)},
      {dir.File("missing"), std::string(texts::kFileNotFound) + Quoted(dir.File("missing"))},
      {dir.File("file.txt/below"),
       std::string(texts::kFileNotFound) + Quoted(dir.File("file.txt/below"))},
      {file, ""},
      {dir.File("link.txt"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(testing::RunWithinSeconds(10, [&] { return WhyNot(c.path) == c.says ? 0 : 1; }), 0);
    // LineReader must throw the same EInOutError message. Returning 2 marks a path it opened when
    // it should have refused it.
    EXPECT_EQ(testing::RunWithinSeconds(10,
                                        [&] {
                                          try {
                                            LineReader reader(c.path);
                                          } catch (const EInOutError& e) {
                                            return e.what() == c.says ? 0 : 1;
                                          }
                                          // Reaching here means the constructor did not throw,
                                          // which is right only for the two cases that open.
                                          return c.says.empty() ? 0 : 2;
                                        }),
              0);
  }
}

TEST(RegularFile, OpensWithItsSizeAndReadsWholeFilesUpToALimit) {
  TempDir dir;
  const std::string path = dir.Write("f.bin", std::string(1000, 'x'));
  const OpenedRegularFile opened = OpenRegularFileForReading(path);
  EXPECT_EQ(opened.size, 1000u);
  // The limit is inclusive: 1000 bytes read with limit 1000, while limit 999 throws a message
  // giving that limit.
  EXPECT_EQ(ReadRegularFile(path, 1000), std::string(1000, 'x'));
  try {
    ReadRegularFile(path, 999);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.what(), Quoted(path) + std::string(texts::kFileTooLarge) + "999" +
                            std::string(texts::kBytesEnd));
  }
  // /dev/zero never ends, so it must be refused rather than read up to the limit.
  EXPECT_THROW(ReadRegularFile("/dev/zero", 1000), EInOutError);
}

TEST(RegularFile, CreatingForWritingNeverFollowsALink) {
  TempDir dir;
  TempDir elsewhere;
  const std::string target = elsewhere.Write("victim.txt", "keep");
  const std::string link = dir.File("~TEM004C.TMP");
  std::filesystem::create_symlink(target, link);
  // A link in the file's place throws kIsASymbolicLink, and the file it points to keeps its
  // content.
  try {
    CreateFileForWriting(link);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.what(), Quoted(link) + std::string(texts::kIsASymbolicLink));
  }
  EXPECT_EQ(ReadRegularFile(target, 100), "keep");
  // A FIFO in the file's place is refused without waiting for a reader.
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(testing::RunWithinSeconds(10,
                                      [&] {
                                        try {
                                          CreateFileForWriting(fifo);
                                        } catch (const EInOutError&) {
                                          return 0;
                                        }
                                        return 1;
                                      }),
            0);
  // A plain name is created, and emptied when it exists.
  const std::string plain = dir.Write("plain.txt", "old content");
  // An existing file is truncated: writing "new" leaves exactly "new", with nothing of "old
  // content" behind it.
  FileHandle handle = CreateFileForWriting(plain);
  ASSERT_TRUE(handle);
  EXPECT_GE(std::fputs("new", handle.get()), 0);
  // Close reports success and empties the handle, which then tests false.
  EXPECT_TRUE(handle.Close());
  EXPECT_FALSE(handle);
  EXPECT_EQ(ReadRegularFile(plain, 100), "new");
}

TEST(LineReaderLimits, AByteOrderMarkIsSkippedAndALongLineIsNamed) {
  TempDir dir;
  {
    LineReader reader(dir.Write("bom.txt",
                                "\xEF\xBB\xBF"
                                "first\nsecond"));
    std::string_view line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(reader.Next(line));
  }
  {
    // A mark that is the whole file leaves no line; one later in the file is text.
    LineReader reader(dir.Write("only.txt", "\xEF\xBB\xBF"));
    std::string_view line;
    EXPECT_FALSE(reader.Next(line));
  }
  std::string content = "a\nb\n" + std::string(LineReader::kMaxLineBytes + 1, 'c') + "\nd\n";
  LineReader reader(dir.Write("long.txt", content));
  std::string_view line;
  ASSERT_TRUE(reader.Next(line));
  ASSERT_TRUE(reader.Next(line));
  try {
    reader.Next(line);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.what(), std::string(texts::kLine) + "3" + std::string(texts::kLineTooLong) +
                            std::to_string(LineReader::kMaxLineBytes) +
                            std::string(texts::kBytesEnd));
  }
}

TEST(ValueStreamFile, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  const std::string fifo = dir.File("PrmsList.Lst");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO, an endless device and a folder must each throw EInOutError within the time bound.
  for (const std::string& path : {fifo, std::string("/dev/zero"), dir.path()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(testing::RunWithinSeconds(10,
                                        [&] {
                                          try {
                                            ValueReader::FromFile(path);
                                          } catch (const EInOutError&) {
                                            return 0;
                                          }
                                          return 1;
                                        }),
              0);
  }
}

TEST(IndicatorRequestFile, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  const std::string fifo = dir.File("Osc_List.osl");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), dir.path()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(testing::RunWithinSeconds(10,
                                        [&] {
                                          try {
                                            ReadIndicatorRequests(path);
                                          } catch (const EInOutError&) {
                                            return 0;
                                          }
                                          return 1;
                                        }),
              0);
  }
  // Bytes are read in pairs: 00 01 gives {0, 1} and 0D 04 gives {13, 4}. The lone trailing 07
  // yields no request.
  const std::string list = dir.Write("list.osl", std::string("\x00\x01\x0D\x04\x07", 5));
  const std::vector<IndicatorRequest> expected = {{0, 1}, {13, 4}};
  EXPECT_EQ(ReadIndicatorRequests(list), expected);
}

}  // namespace
}  // namespace tickwise
