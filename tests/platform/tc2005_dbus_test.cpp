// The TC2005 server over D-Bus, end to end: a private bus, our own server on sample data, the
// D-Bus client, the reader and tickwise-cli. Every bus and server is stopped at the end.
#ifdef TICKWISE_TCSERVER_PATH

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/common/day_number.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"
#include "core/data/tc_server_reader.h"
#include "platform/tc2005_dbus_client.h"
#include "samplegen/sample_data.h"
#include "support/temp_dir.h"
#include "tcserver_data.h"

// Declared so ServerProcess can copy the parent's environment into the server it spawns.
extern char** environ;

namespace tickwise {
namespace {

using testing::TempDir;
using Strings = std::vector<std::string>;

// `command -v` exits 0 only when dbus-daemon is on the PATH, and std::system returns the shell's
// status. SetUp skips every test of the suite when this is false.
bool HaveDbusDaemon() {
  return std::system("command -v dbus-daemon >/dev/null 2>&1") == 0;
}

// A bus daemon of our own, stopped with the object.
class PrivateBus {
 public:
  // With --fork and both print options set to descriptor 1, the daemon writes its address line and
  // then its pid line to standard output. They are read in that order. If popen fails or a line is
  // missing, address_ stays empty or pid_ stays 0, and Running() reports false.
  PrivateBus() {
    FILE* p = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!p) return;
    char line[1024];
    if (std::fgets(line, sizeof line, p)) address_ = Chomp(line);
    // atoi yields 0 for a line that is not a number, which Running() treats as no daemon.
    if (std::fgets(line, sizeof line, p)) pid_ = std::atoi(line);
    ::pclose(p);
  }
  // The daemon is only sent SIGTERM; nothing waits for it here. A PrivateBus that never started
  // (pid_ 0) signals nothing.
  ~PrivateBus() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  // Not copyable, so two objects can never signal the same daemon.
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  bool Running() const { return pid_ > 0 && !address_.empty(); }
  const std::string& Address() const { return address_; }

 private:
  // Strips the newline (and any carriage return) that fgets leaves at the end of each line.
  static std::string Chomp(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  std::string address_;
  pid_t pid_ = 0;
};

// tickwise-tcserver on a bus, stopped (SIGTERM, then waited for) with the object.
class ServerProcess {
 public:
  // The environment puts the test's bus address first and then copies every parent variable except
  // an existing DBUS_SESSION_BUS_ADDRESS, so the server can only find the private bus. argv[0] is
  // the server path, followed by the caller's arguments. argv and envp point into arg_text and
  // env_text, which live until posix_spawn has returned.
  ServerProcess(const std::string& bus_address, const std::vector<std::string>& args) {
    std::vector<std::string> env_text = {"DBUS_SESSION_BUS_ADDRESS=" + bus_address};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0) env_text.push_back(*e);
    std::vector<std::string> arg_text = {TICKWISE_TCSERVER_PATH};
    arg_text.insert(arg_text.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : arg_text) argv.push_back(a.data());
    for (auto& e : env_text) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // On a nonzero return no process exists, and pid_ is forced to 0 so StartServer's ASSERT_GT
    // fails.
    if (::posix_spawn(&pid_, TICKWISE_TCSERVER_PATH, nullptr, nullptr, argv.data(), envp.data()) !=
        0)
      pid_ = 0;
  }
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status, or -1 when it was already collected.
  int Stop() {
    // pid_ <= 0 means never started or already stopped, so a second Stop (or the destructor after
    // an explicit Stop) returns -1 and signals nothing. SIGCONT goes first because a server frozen
    // with SIGSTOP would not act on SIGTERM, and waitpid would block.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Reset after the child is collected, so its pid is never signalled again.
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_ = 0;
};

// rc stays -1 when popen fails or the CLI does not exit normally (for example, killed by a
// signal).
struct CliResult {
  int rc = -1;
  std::string out;
  std::string err;
};

// The sample folder of the tests: four generated symbols and a configuration that makes the
// server deliver the arrays the reader must cope with.
class Tc2005DbusTest : public ::testing::Test {
 protected:
  // Length of each generated series. Symbols the configuration does not trim load exactly this
  // many days.
  static constexpr int kDays = 40;

  // Writes one CSV series per symbol, each from its own seed, starting 3 Jan 2005. The trim lines
  // cut single arrays: SHORT's bop to 30 and ms to 25, NOCLOSE's close and NOMS's ms to 0, and
  // SHORTOPEN's open to 10. The ReaderOverTheBus cases depend on these lengths.
  void SetUp() override {
    if (!HaveDbusDaemon()) GTEST_SKIP() << "dbus-daemon is not installed";
    int seed = 1;
    for (const char* symbol : {"ABC", "NOMS", "SHORT", "NOCLOSE", "SHORTOPEN"}) {
      samples::WriteAsciiFile(data_.File(std::string(symbol) + ".csv"),
                              samples::GenerateSeries(seed++, kDays, EncodeDate(2005, 1, 3), 50.0),
                              {});
    }
    data_.Write("tcserver.conf",
                "company NOMS | NO MONEY STREAM INC\n"
                "list Picks | 7 | SHORT ABC\n"
                "list Everything | 0 | *\n"
                "sort By symbol | symbol\n"
                "sort By last close | close\n"
                "trim NOMS | ms | 0\n"
                "trim SHORT | bop | 30\n"
                "trim SHORT | ms | 25\n"
                "trim NOCLOSE | close | 0\n"
                "trim SHORTOPEN | open | 10\n");
  }

  // Starts a bus (when none runs yet) and a server on it, and waits until it answers.
  void StartServer(const std::vector<std::string>& extra = {}) {
    // A bus already made in this test is reused, so a second StartServer replaces only the server.
    // The old ServerProcess is destroyed, and its Stop waits for it.
    if (!bus_) bus_ = std::make_unique<PrivateBus>();
    ASSERT_TRUE(bus_->Running()) << "dbus-daemon did not start";
    std::vector<std::string> args = {"--folder", data_.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    server_ = std::make_unique<ServerProcess>(bus_->Address(), args);
    ASSERT_GT(server_->Pid(), 0);
    // Polls every 50 ms for up to 20 s. Until the server has registered on the bus, Client() or
    // IsConnected() throws ETcServerError, which is swallowed so the loop tries again with a fresh
    // client.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up) {
      try {
        if (Client()->IsConnected()) return;
      } catch (const ETcServerError&) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FAIL() << "the server did not come up";
  }

  // Each call opens a new client on the test's bus. bus_ must already exist, since it is
  // dereferenced here.
  std::unique_ptr<ITc2005Server> Client(int timeout_ms = kTc2005DefaultTimeoutMs) {
    return CreateDbusTc2005Server(timeout_ms, bus_->Address());
  }

  // The connection builds its clients through Client() and reports into messages_, which the tests
  // compare line by line.
  TcServerConnection Connection() {
    return TcServerConnection([this] { return Client(); }, messages_);
  }

  // Runs tickwise-cli with the bus of the test as its session bus.
  CliResult Cli(const std::string& args, const std::string& bus_address) {
    // popen reads only standard output, so standard error goes to a file in home_. The file is
    // read back and deleted, leaving home_ empty for the tests that check it. args is inserted
    // unquoted so callers can pass several words and their own quoting.
    const std::string err_file = home_.File("stderr.txt");
    const std::string command = "env DBUS_SESSION_BUS_ADDRESS='" + bus_address +
                                "' TICKWISE_HOME='" + home_.path() + "' '" TICKWISE_CLI_PATH "' " +
                                args + " 2>'" + err_file + "'";
    CliResult result;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return result;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) result.out.append(buf, n);
    const int status = ::pclose(p);
    // The CLI's exit code when it exited normally, otherwise -1.
    result.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(err_file);
    std::stringstream ss;
    ss << err.rdbuf();
    result.err = ss.str();
    std::remove(err_file.c_str());
    return result;
  }

  // Each call replaces reader_ and destroys the previous reader. The returned reference stays
  // valid only until the next Load or the fixture's end.
  TTcServerReader& Load(ITc2005Server* server, const std::string& symbol) {
    reader_ = std::make_unique<TTcServerReader>(temp_names_, messages_, server);
    reader_->Load(symbol);
    return *reader_;
  }

  // home_ must be declared before temp_names_, whose initialiser reads home_.path(). Members are
  // initialised in declaration order.
  TempDir data_;
  TempDir home_;
  TempNameService temp_names_{home_.path()};
  RecordingMessageSink messages_;
  // Members are destroyed in reverse order: reader_ first, then server_ (stopped and waited for),
  // then bus_. The daemon is killed only after the server is gone.
  std::unique_ptr<PrivateBus> bus_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<TTcServerReader> reader_;
};

// Checks each D-Bus call against ServerData loaded straight from the same folder.
// FindSymbol("abc") must give ABC's handle, so lookup ignores case. Handle 0 has no data.
TEST_F(Tc2005DbusTest, ClientDeliversWhatTheServerServes) {
  StartServer();
  std::ostringstream notes;
  tcserver::ServerData direct = tcserver::ServerData::Load(data_.path(), "", {}, notes);
  auto client = Client();
  EXPECT_TRUE(client->IsConnected());
  EXPECT_EQ(client->GetVersionMajor(), tcserver::kVersionMajor);
  EXPECT_EQ(client->GetVersionMinor(), tcserver::kVersionMinor);
  EXPECT_EQ(client->GetSortNames(), direct.GetSortNames());
  EXPECT_EQ(client->GetChartLists().names, direct.GetChartLists().names);
  EXPECT_EQ(client->GetChartLists().types, direct.GetChartLists().types);
  EXPECT_EQ(client->GetAllSymbols().symbols, direct.GetAllSymbols().symbols);
  EXPECT_EQ(client->GetListSymbols(1).second, direct.GetListSymbols(1).second);
  EXPECT_EQ(client->GetSortedListSymbols(2, 2).symbols, direct.GetSortedListSymbols(2, 2).symbols);
  const std::int32_t handle = client->FindSymbol("abc");
  EXPECT_EQ(handle, direct.FindSymbol("ABC"));
  EXPECT_TRUE(client->HasData(handle));
  EXPECT_FALSE(client->HasData(0));
  EXPECT_EQ(client->GetCompanyName(client->FindSymbol("NOMS")), "NO MONEY STREAM INC");
  const TcPriceHistory a = client->GetPriceHistory(handle, 0);
  const TcPriceHistory b = direct.GetPriceHistory(handle, 0);
  EXPECT_EQ(a.open, b.open);
  EXPECT_EQ(a.high, b.high);
  EXPECT_EQ(a.low, b.low);
  EXPECT_EQ(a.close, b.close);
  EXPECT_EQ(a.volume, b.volume);
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(client->GetBalanceOfPower(handle, 0), direct.GetBalanceOfPower(handle, 0));
  EXPECT_EQ(client->GetMoneyStream(handle, 0), direct.GetMoneyStream(handle, 0));
  EXPECT_TRUE(client->GetMoneyStream(client->FindSymbol("NOMS"), 0).empty());
}

// The second Connect adds no message, so only one "Connected" line precedes the close-down line.
TEST_F(Tc2005DbusTest, ConnectionMessages) {
  StartServer();
  TcServerConnection connection = Connection();
  EXPECT_TRUE(connection.Connect());
  EXPECT_TRUE(connection.Connect());
  connection.CloseDown();
  EXPECT_EQ(messages_.messages,
            (Strings{"Connected to TC2005 v5.0", "Disconnected from TC2005 Server."}));
}

// One reader per symbol through a single client. The title comes out as the symbol plus the
// company name, even for an unknown symbol.
TEST_F(Tc2005DbusTest, ReaderOverTheBus) {
  StartServer();
  auto client = Client();
  struct Case {
    const char* symbol;
    int count;  // 0: the load fails
    const char* title;
  } cases[] = {
      {"ABC", kDays, "ABC ABC HOLDINGS"},
      {"NOMS", kDays, "NOMS NO MONEY STREAM INC"},  // money stream missing: every close day
      {"SHORT", 25, "SHORT SHORT HOLDINGS"},        // the shortest of close, bop and ms
      {"NOCLOSE", 0, "NOCLOSE NOCLOSE HOLDINGS"},   // empty close array
      {"SHORTOPEN", 0, "SHORTOPEN SHORTOPEN HOLDINGS"},
      {"NOPE", 0, "NOPE "},  // unknown symbol
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    auto& r = Load(client.get(), c.symbol);
    EXPECT_EQ(r.Count, c.count);
    EXPECT_EQ(r.Title, c.title);
    EXPECT_EQ(r.Format, dfTcServer);
    if (c.count > 0) {
      const auto recs = ReadAllRecords(r.DataFile);
      ASSERT_EQ(recs.size(), static_cast<std::size_t>(c.count));
      EXPECT_LT(recs.front().Date, recs.back().Date);
      const bool any_ms =
          std::any_of(recs.begin(), recs.end(), [](const PriceRec& p) { return p.TcMs != 0; });
      EXPECT_EQ(any_ms, std::string(c.symbol) != "NOMS");
      // The reader's data file is made in home_ through temp_names_. Deleting it here lets the
      // check below show that failed loads left nothing behind either.
      DeleteFileQuietly(r.DataFile);
    }
  }
  EXPECT_TRUE(home_.Names().empty());
  // The dialog's lists over the bus; list 0 ("None") is the server's unsorted list 0.
  EXPECT_EQ(TcChartListItems(*client),
            (Strings{"None", "Picks - Manually created chart list", "Everything - Global list"}));
  EXPECT_EQ(TcSortItems(*client), (Strings{"None", "By symbol", "By last close"}));
  // Lists are numbered as the dialog shows them. Index 0 with a sort gives all symbols, and an
  // index past the server's lists gives the placeholder entry.
  EXPECT_EQ(TcListSymbols(*client, 0, 2), client->GetAllSymbols().symbols);
  EXPECT_EQ(TcListSymbols(*client, 1, 1), (Strings{"ABC", "SHORT"}));
  EXPECT_EQ(TcListSymbols(*client, 5, 1), Strings{"No symbols available ..."});
}

TEST_F(Tc2005DbusTest, CommandLineReadAndLists) {
  StartServer();
  const CliResult read = Cli("read --source server ABC", bus_->Address());
  EXPECT_EQ(read.rc, 0) << read.err;
  // The first output line is a header carrying title, format and count.
  EXPECT_EQ(read.out.substr(0, read.out.find('\n')),
            "# title=ABC ABC HOLDINGS format=7 count=" + std::to_string(kDays));
  EXPECT_EQ(read.err, "Connected to TC2005 v5.0\nDisconnected from TC2005 Server.\n");

  const CliResult noms = Cli("read --source server NOMS", bus_->Address());
  ASSERT_EQ(noms.rc, 0) << noms.err;
  std::istringstream lines(noms.out);
  std::string line;
  int days = 0;
  while (std::getline(lines, line)) {
    // Skips blank lines, comments and the column-name line; the last column of each record is
    // TcMs.
    if (line.empty() || line[0] == '#' || line.rfind("date", 0) == 0) continue;
    ++days;
    EXPECT_EQ(line.substr(line.rfind(',') + 1), "0");  // TcMs
  }
  EXPECT_EQ(days, kDays);

  const CliResult unknown = Cli("read --source server NOPE", bus_->Address());
  EXPECT_EQ(unknown.rc, 1);
  EXPECT_NE(unknown.err.find("Dang! Can't digest data in file(s) ..."), std::string::npos);

  EXPECT_EQ(Cli("server lists", bus_->Address()).out,
            "None\nPicks - Manually created chart list\nEverything - Global list\n");
  EXPECT_EQ(Cli("server sorts", bus_->Address()).out, "None\nBy symbol\nBy last close\n");
  EXPECT_EQ(Cli("server symbols 1 1", bus_->Address()).out, "ABC\nSHORT\n");
  EXPECT_EQ(Cli("server symbols all", bus_->Address()).out,
            "ABC\nNOCLOSE\nNOMS\nSHORT\nSHORTOPEN\n");
  EXPECT_EQ(Cli("server symbols 0", bus_->Address()).out, "ABC\nNOCLOSE\nNOMS\nSHORT\nSHORTOPEN\n");
  // A list argument that is not a number is a usage error, exit code 2, unlike the connection
  // failures (1).
  EXPECT_EQ(Cli("server symbols x", bus_->Address()).rc, 2);
  // Only the captured standard error is left in the program folder, and it is removed.
  EXPECT_TRUE(home_.Names().empty());
}

TEST_F(Tc2005DbusTest, ServerSeriesChartsWithBalanceOfPowerAndMoneyStream) {
  StartServer();
  const std::string image = data_.File("abc.bmp");
  const CliResult render = Cli(
      "render --source server ABC -o '" + image + "' --indicator 29 --indicator 30 --indicator 28",
      bus_->Address());
  ASSERT_EQ(render.rc, 0) << render.err;
  // rfind with position 0 is a starts-with test.
  EXPECT_EQ(render.out.rfind("bar_spacing=", 0), 0u) << render.out;
  std::ifstream file(image, std::ios::binary);
  char magic[2] = {};
  file.read(magic, 2);
  // A BMP file begins with the two bytes "BM".
  EXPECT_EQ(std::string(magic, 2), "BM");
}

// A bus is running, but no server is registered on it.
TEST_F(Tc2005DbusTest, NoServerOnTheBusIsUnableToConnect) {
  bus_ = std::make_unique<PrivateBus>();
  ASSERT_TRUE(bus_->Running());
  TcServerConnection connection = Connection();
  EXPECT_FALSE(connection.Connect());
  EXPECT_EQ(messages_.messages, Strings{"Unable to connect to TC2005 server."});
  const CliResult read = Cli("read --source server ABC", bus_->Address());
  EXPECT_EQ(read.rc, 1);
  EXPECT_EQ(read.err, "Unable to connect to TC2005 server.\nCan't connect to TC2005 Server.\n");
}

// The socket path inside home_ is never created, so there is no bus at all. The client constructor
// itself throws within its 500 ms.
TEST_F(Tc2005DbusTest, NoBusIsUnableToConnect) {
  const std::string nowhere = "unix:path=" + home_.File("no-bus-here");
  EXPECT_THROW(CreateDbusTc2005Server(500, nowhere), ETcServerError);
  TcServerConnection connection([&] { return CreateDbusTc2005Server(500, nowhere); }, messages_);
  EXPECT_FALSE(connection.Connect());
  EXPECT_EQ(messages_.messages, Strings{"Unable to connect to TC2005 server."});
  const CliResult lists = Cli("server lists", nowhere);
  EXPECT_EQ(lists.rc, 1);
  EXPECT_EQ(lists.err, "Unable to connect to TC2005 server.\nCan't connect to TC2005 Server.\n");
}

// The server exits inside GetPriceHistory. The reader must fail without leaving temp files, and
// the client stays broken afterwards.
TEST_F(Tc2005DbusTest, ServerThatDiesInTheMiddleOfACallFailsTheLoad) {
  StartServer({"--die-in", "GetPriceHistory"});
  auto client = Client();
  auto& r = Load(client.get(), "ABC");
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.Count, 0);
  EXPECT_TRUE(home_.Names().empty());
  EXPECT_THROW(client->IsConnected(), ETcServerError);  // gone for good

  // Same bus, new dying server; replacing server_ waits for the first dead process.
  StartServer({"--die-in", "GetPriceHistory"});
  const CliResult read = Cli("read --source server ABC", bus_->Address());
  EXPECT_EQ(read.rc, 1);
  EXPECT_NE(read.err.find("Dang! Can't digest data in file(s) ..."), std::string::npos);
  // The close-down cannot ask the dead server either.
  EXPECT_NE(read.err.find("Error disconnecting from TC2005 Server."), std::string::npos);
  EXPECT_EQ(read.err.find("Disconnected"), std::string::npos);
}

// SIGSTOP freezes the server, so calls time out after 300 ms. After SIGCONT, the same client
// answers again, which shows that a timeout does not end the connection.
TEST_F(Tc2005DbusTest, ServerThatHangsIsGivenUp) {
  StartServer();
  auto client = Client(300);
  ::kill(server_->Pid(), SIGSTOP);
  EXPECT_THROW(client->GetAllSymbols(), ETcServerError);
  auto& r = Load(client.get(), "ABC");
  EXPECT_FALSE(r.Succeeded());
  ::kill(server_->Pid(), SIGCONT);
  EXPECT_TRUE(client->IsConnected());
}

// Qt's own warnings while a test runs (the socket-notifier warning of QtDBus among them).
class QtWarnings {
 public:
  // Installs the recorder and keeps the previous handler so the destructor can restore it.
  // Messages of every type are recorded, not only warnings.
  QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::Record); }
  ~QtWarnings() { qInstallMessageHandler(previous_); }
  // Returns the messages collected so far and empties the store, under the mutex because Qt may
  // log from other threads.
  static std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(seen_, {});
  }

 private:
  static void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(text.toStdString());
  }
  // Static because a Qt message handler is a plain function and cannot reach an object.
  static inline std::mutex mutex_;
  static inline std::vector<std::string> seen_;
  QtMessageHandler previous_ = nullptr;
};

TEST_F(Tc2005DbusTest, ALargeReplyLeavesTheClientAnsweringAtOnce) {
  constexpr int kBigDays = 2000000;  // a reply of about 80 MB
  samples::WriteAsciiFile(data_.File("BIG.csv"),
                          samples::GenerateSeries(99, kBigDays, EncodeDate(1900, 1, 1), 20.0), {});
  StartServer();
  QtWarnings warnings;
  // Enough for the large reply. A connection that stopped reading its socket after it would
  // leave every later call waiting for this timeout, which then fails the call (NoReply).
  auto client = Client(30000);
  const std::int32_t handle = client->FindSymbol("BIG");
  const TcPriceHistory history = client->GetPriceHistory(handle, 0);
  ASSERT_EQ(history.close.size(), static_cast<std::size_t>(kBigDays));
  // These follow-up calls must all answer within the timeout; they would stall if the socket
  // stopped being read after the large reply.
  EXPECT_TRUE(client->IsConnected());
  EXPECT_EQ(client->GetCompanyName(client->FindSymbol("ABC")), "ABC HOLDINGS");
  EXPECT_EQ(client->GetMoneyStream(handle, 0).size(), static_cast<std::size_t>(kBigDays));
  EXPECT_EQ(client->GetVersionMajor(), tcserver::kVersionMajor);
  // No message mentioning QSocketNotifier may have been logged during the test.
  for (const auto& warning : QtWarnings::Take())
    EXPECT_EQ(warning.find("QSocketNotifier"), std::string::npos) << warning;
}

}  // namespace
}  // namespace tickwise

#endif  // TICKWISE_TCSERVER_PATH
