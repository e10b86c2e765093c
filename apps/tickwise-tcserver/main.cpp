// tickwise-tcserver: serves a folder of ASCII price files as a TC2005 server on the D-Bus
// session bus (bus name org.tickwise.TC2005, object /TC2005, interface org.tickwise.TC2005),
// until it is stopped.
#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusError>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "tcserver_data.h"

namespace tickwise::tcserver {
namespace {

// The same names are used to register the object and in the messages below.
constexpr char kBusName[] = "org.tickwise.TC2005";
constexpr char kObjectPath[] = "/TC2005";

// A volatile sig_atomic_t can be set from a signal handler. The watch timer in Run polls it.
volatile std::sig_atomic_t g_stop = 0;
// The handler only sets the flag; the event loop does the quitting.
void RequestStop(int) {
  g_stop = 1;
}

QStringList ToQt(const std::vector<std::string>& values) {
  QStringList out;
  for (const auto& v : values) out << QString::fromStdString(v);
  return out;
}
// Widens each float to double, since the reply carries doubles. The int overload below copies
// element by element.
QList<double> ToQt(const std::vector<float>& values) {
  return QList<double>(values.begin(), values.end());
}
QList<int> ToQt(const std::vector<std::int32_t>& values) {
  return QList<int>(values.begin(), values.end());
}

// One slot per operation; output arguments follow the return value in the reply.
class Tc2005Object : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.tickwise.TC2005")

 public:
  // Keeps a reference to data, so the ServerData must outlive this object. In Run, data is
  // declared before the object.
  Tc2005Object(ServerData& data, QString die_in) : data_(data), die_in_(std::move(die_in)) {}

 public slots:
  // The comma operator runs Enter first, then returns the value of the data call.
  bool IsConnected() { return Enter("IsConnected"), data_.IsConnected(); }
  QStringList GetSortNames() { return Enter("GetSortNames"), ToQt(data_.GetSortNames()); }
  // types is filled side by side with the returned names: entry i of each describes chart list i.
  QStringList GetChartLists(QList<int>& types) {
    Enter("GetChartLists");
    const TcChartLists lists = data_.GetChartLists();
    types = ToQt(lists.types);
    return ToQt(lists.names);
  }
  QStringList GetListSymbols(int list, QStringList& second) {
    Enter("GetListSymbols");
    // Split puts the second array into the out argument and returns the symbols.
    return Split(data_.GetListSymbols(list), second);
  }
  QStringList GetSortedListSymbols(int list, int sort, QStringList& second) {
    Enter("GetSortedListSymbols");
    return Split(data_.GetSortedListSymbols(list, sort), second);
  }
  QStringList GetAllSymbols(QStringList& second) {
    Enter("GetAllSymbols");
    return Split(data_.GetAllSymbols(), second);
  }
  int FindSymbol(const QString& symbol) {
    return Enter("FindSymbol"), data_.FindSymbol(symbol.toStdString());
  }
  bool HasData(int handle) { return Enter("HasData"), data_.HasData(handle); }
  QString GetCompanyName(int handle) {
    Enter("GetCompanyName");
    return QString::fromStdString(data_.GetCompanyName(handle));
  }
  // Open prices are the return value; high, low, close, volume and date follow as out arguments.
  // reserved is passed on to the data unchanged.
  QList<double> GetPriceHistory(int handle, int reserved, QList<double>& high, QList<double>& low,
                                QList<double>& close, QList<int>& volume, QList<int>& date) {
    Enter("GetPriceHistory");
    const TcPriceHistory h = data_.GetPriceHistory(handle, reserved);
    high = ToQt(h.high);
    low = ToQt(h.low);
    close = ToQt(h.close);
    volume = ToQt(h.volume);
    date = ToQt(h.date);
    return ToQt(h.open);
  }
  QList<double> GetBalanceOfPower(int handle, int reserved) {
    Enter("GetBalanceOfPower");
    return ToQt(data_.GetBalanceOfPower(handle, reserved));
  }
  QList<double> GetMoneyStream(int handle, int reserved) {
    Enter("GetMoneyStream");
    return ToQt(data_.GetMoneyStream(handle, reserved));
  }
  int GetVersionMajor() { return Enter("GetVersionMajor"), data_.GetVersionMajor(); }
  int GetVersionMinor() { return Enter("GetVersionMinor"), data_.GetVersionMinor(); }

 private:
  // Testing aid: --die-in METHOD ends the process in the middle of that call.
  void Enter(const char* method) {
    // Matches the method name given with --die-in and exits with status 3 through std::_Exit,
    // skipping destructors and exit handlers. The caller then sees the server vanish in the middle
    // of its call.
    if (die_in_ == QLatin1String(method)) std::_Exit(3);
  }
  static QStringList Split(const TcSymbolArrays& arrays, QStringList& second) {
    second = ToQt(arrays.second);
    return ToQt(arrays.symbols);
  }

  ServerData& data_;
  QString die_in_;
};

const char kDescription[] =
    "Our own TC2005 server: serves every ASCII price file of a folder as one symbol on the D-Bus\n"
    "session bus (bus name org.tickwise.TC2005, object /TC2005, interface org.tickwise.TC2005)\n"
    "until it is stopped (Ctrl+C or SIGTERM). The symbol is the file name without extension in\n"
    "upper case; files the ASCII reader cannot read are skipped.\n"
    "\n"
    "The folder may hold a configuration file tcserver.conf (one directive a line, fields\n"
    "separated by '|', '#' starts a comment line):\n"
    "  company SYMBOL | NAME            company name (default: SYMBOL HOLDINGS)\n"
    "  sort NAME | KEY [asc|desc]       a sort order; KEY is symbol, company, close (last\n"
    "                                   close), volume (last volume) or change (last day's\n"
    "                                   percent change); numbers sort descending by default\n"
    "  list NAME | TYPE | SYMBOLS       a chart list of type 0..8; SYMBOLS separated by blanks\n"
    "                                   or commas, '*' every symbol, '*up' / '*down' the\n"
    "                                   symbols that closed up / down on the last day\n"
    "  trim SYMBOL | ARRAY | N          testing aid: deliver only the newest N values of ARRAY\n"
    "                                   (open high low close volume date bop ms; 0: none)\n"
    "Without sort lines the sorts are Symbol, Last close, Volume, Percent change and Company\n"
    "name; without list lines the lists are 'All symbols' (type 0), 'Closed up' and 'Closed\n"
    "down' (type 1). List 0 holds every symbol.\n"
    "\n"
    "Balance of power: 100 x the 14-day exponential average of (close - open) / (high - low).\n"
    "Money stream: starts at the first close and moves by each day's change of the close\n"
    "weighted by the day's volume against its 50-day average (at most 5x). See docs/tcserver.md.";

int Run(int argc, char** argv) {
  // The application object is created before parser.process(app), which needs it.
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("tickwise-tcserver");
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  parser.addHelpOption();
  parser.addPositionalArgument("folder", "The price folder (same as --folder).", "[FOLDER]");
  QCommandLineOption folder_option(
      "folder", "The folder of price files (default: " TICKWISE_SAMPLE_FOLDER ").", "DIR",
      TICKWISE_SAMPLE_FOLDER);
  QCommandLineOption config_option(
      "config", "The configuration file (default: FOLDER/tcserver.conf when it exists).", "FILE");
  QCommandLineOption date_option("date-format",
                                 "Short-date pattern of dates with separators (default "
                                 "M/d/yyyy; yyyy-mm-dd is always read).",
                                 "PATTERN", "M/d/yyyy");
  QCommandLineOption decimal_option("decimal", "Decimal separator of the files (default '.').",
                                    "SEP", ".");
  QCommandLineOption die_option(
      "die-in", "Testing aid: end the process in the middle of a call of METHOD.", "METHOD");
  parser.addOptions({folder_option, config_option, date_option, decimal_option, die_option});
  // process prints help and exits on --help or on an unknown option.
  parser.process(app);

  QString folder = parser.value(folder_option);
  // When both are given, the positional folder wins over --folder.
  if (!parser.positionalArguments().isEmpty()) folder = parser.positionalArguments().first();
  LocaleFormat locale;
  locale.ShortDatePattern = parser.value(date_option).toStdString();
  // Only the first character of --decimal is used. An empty value leaves the locale's separator
  // unchanged.
  if (!parser.value(decimal_option).isEmpty())
    locale.DecimalSeparator = parser.value(decimal_option).toLatin1().at(0);

  // Load receives std::cerr for its reports. When --config is absent, the empty string is passed
  // on. A throw from Load ends the program with status 1.
  ServerData data;
  try {
    data = ServerData::Load(folder.toStdString(), parser.value(config_option).toStdString(), locale,
                            std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "tickwise-tcserver: " << e.what() << "\n";
    return 1;
  }

  // The data is loaded before the bus is touched, so a bad folder fails without claiming anything.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::cerr << "tickwise-tcserver: no D-Bus session bus ("
              << bus.lastError().message().toStdString() << ")\n";
    return 1;
  }
  Tc2005Object object(data, parser.value(die_option));
  // ExportAllSlots exports the public slots above as D-Bus methods.
  if (!bus.registerObject(kObjectPath, &object, QDBusConnection::ExportAllSlots)) {
    std::cerr << "tickwise-tcserver: cannot register the object " << kObjectPath << "\n";
    return 1;
  }
  // The object is in place before the name is claimed, so a client that sees the name can already
  // call it. A name already taken is the usual sign that another server is running.
  if (!bus.registerService(kBusName)) {
    std::cerr << "tickwise-tcserver: the bus name " << kBusName
              << " is taken (is another server running?)\n";
    return 1;
  }
  std::cerr << "tickwise-tcserver: serving " << data.Symbols().size() << " symbols from "
            << folder.toStdString() << " as " << kBusName << "\n";

  // Handlers are installed only after setup succeeded. Earlier failures end with the default
  // signal behaviour.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  // Stops on a signal, and when the bus goes away (a private test bus that was shut down).
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&bus]() {
    if (g_stop || !bus.isConnected()) QCoreApplication::quit();
  });
  watch.start(100);
  const int rc = app.exec();
  // Releases the bus name once the event loop has ended.
  bus.unregisterService(kBusName);
  return rc;
}

}  // namespace
}  // namespace tickwise::tcserver

int main(int argc, char** argv) {
  return tickwise::tcserver::Run(argc, argv);
}

#include "main.moc"
