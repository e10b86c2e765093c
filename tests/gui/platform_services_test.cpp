// The platform services of the desktop program: the kept values' INI file, the single-instance
// lock and the cursors.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <filesystem>

#include "gui_test_support.h"
#include "platform/cursors.h"
#include "platform/qt_settings_store.h"
#include "platform/single_instance.h"

namespace tickwise {
namespace {

// The expected path is built from XDG_CONFIG_HOME as it stands when SettingsFilePath is called, so
// setting the variable just before the call is enough to move it.
TEST(QtSettingsStoreTest, TheFileFollowsXdgConfigHome) {
  gui_testing::EnsureApplication();
  // The old value is kept so later tests see the environment unchanged; isNull tells an unset
  // variable from a set one, which is why the restore either unsets it or puts the value back.
  const QByteArray kept = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", "/some/where");
  EXPECT_EQ(platform::SettingsFilePath(), QString("/some/where/Tickwise/Tickwise58.conf"));
  if (kept.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", kept);
}

TEST(QtSettingsStoreTest, ValuesGoToGroupsOfAnIniFileAndReadBack) {
  gui_testing::EnsureApplication();
  testing::TempDir dir;
  const QString path = QString::fromStdString(dir.File("conf/Tickwise/Tickwise58.conf"));
  {
    // The store lives in its own block so that it has been destroyed before the file is opened and
    // read as text; Flush must report success inside that block.
    platform::QtSettingsStore store(path);
    RegistryValues values;
    values.Width = 1024;
    values.AsciiDataDir = "/data/My Prices";
    values.Source = SourceType::MetaStock;
    WriteRegistryValues(store, values);
    ASSERT_TRUE(store.Flush());
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // Width lands in the [WinDims] group and the data folder in [Dirs], while the source is kept as
  // a number, 1 for the source type set above.
  EXPECT_TRUE(text.contains("[WinDims]"));
  EXPECT_TRUE(text.contains("[Dirs]"));
  EXPECT_TRUE(text.contains("SourceFileType=1"));
  platform::QtSettingsStore again(path);
  const RegistryValues back = ReadRegistryValues(again);
  EXPECT_EQ(back.Width, 1024);
  EXPECT_EQ(back.AsciiDataDir, "/data/My Prices");
  EXPECT_EQ(back.Source, SourceType::MetaStock);
  // A key that was never written reads back as false, not as some default value.
  EXPECT_FALSE(again.Read("Dirs", "Nothing"));
}

TEST(QtSettingsStoreTest, AGarbledFileGivesTheDefaults) {
  gui_testing::EnsureApplication();
  testing::TempDir dir;
  // The bytes break the INI layout in several places at once, yet reading has to end in the
  // defaults rather than a failure.
  dir.Write("bad.conf",
            std::string("\x01\x02[WinDims\nWidth=\xff\xfe\n=\n[Dirs]\nSourceFileType=77\n"));
  platform::QtSettingsStore store(QString::fromStdString(dir.File("bad.conf")));
  const RegistryValues values = ReadRegistryValues(store);
  // 800 and SourceType::Ascii are what ReadRegistryValues returns when the file gives no usable
  // value.
  EXPECT_EQ(values.Width, 800);
  EXPECT_EQ(values.Source, SourceType::Ascii);
}

TEST(SingleInstanceLockTest, ASecondCopyIsToldAndTheFirstIsNot) {
  testing::TempDir dir;
  const QString folder = QString::fromStdString(dir.path());
  // Held through a unique_ptr so it can be destroyed mid-test, standing for the first running copy
  // exiting.
  auto first = std::make_unique<platform::SingleInstanceLock>(folder);
  EXPECT_FALSE(first->AnotherCopyRunning());
  EXPECT_TRUE(std::filesystem::exists(dir.File("Tickwise5.lock")));
  platform::SingleInstanceLock second(folder);
  EXPECT_TRUE(second.AnotherCopyRunning());
  first.reset();  // the first copy ends
  platform::SingleInstanceLock third(folder);
  // The second lock is still alive here, yet the third reports no other copy, so a lock that found
  // another copy running does not itself hold the lock file.
  EXPECT_FALSE(third.AnotherCopyRunning());
}

TEST(CursorsTest, TwelvePicturesOfTheirOwn) {
  gui_testing::EnsureApplication();
  platform::RegisterCursors();
  QSet<qint64> seen;
  // Cursor numbers run from 1 to kCursorCount; 0 and 13 are tried below as values outside that
  // range.
  for (int n = 1; n <= platform::kCursorCount; ++n) {
    const QCursor cursor = platform::CursorOf(n);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << n;
    const QImage picture = platform::CursorPicture(n).toImage();
    EXPECT_EQ(picture.size(), QSize(32, 32)) << n;
    EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor.hotSpot())) << n;
    // Each picture is drawn differently.
    seen.insert(static_cast<qint64>(qHash(
        QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()))));
  }
  EXPECT_EQ(seen.size(), platform::kCursorCount);
  // Numbers outside the range fall back to the standard arrow cursor instead of failing.
  EXPECT_EQ(platform::CursorOf(0).shape(), Qt::ArrowCursor);
  EXPECT_EQ(platform::CursorOf(13).shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace tickwise
