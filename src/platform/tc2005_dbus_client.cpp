#include "platform/tc2005_dbus_client.h"

#if TICKWISE_HAS_QTDBUS

#include <dlfcn.h>

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <atomic>

namespace tickwise {
namespace {

std::vector<std::string> ToStrings(const QVariant& v) {
  std::vector<std::string> out;
  for (const QString& s : qdbus_cast<QStringList>(v)) out.push_back(s.toStdString());
  return out;
}

std::vector<std::int32_t> ToInts(const QVariant& v) {
  const QList<int> values = qdbus_cast<QList<int>>(v);
  return std::vector<std::int32_t>(values.begin(), values.end());
}

// Prices travel as doubles and are kept as singles.
std::vector<float> ToFloats(const QVariant& v) {
  std::vector<float> out;
  for (double d : qdbus_cast<QList<double>>(v)) out.push_back(static_cast<float>(d));
  return out;
}

class DbusTc2005Server final : public ITc2005Server {
 public:
  DbusTc2005Server(int timeout_ms, const std::string& bus_address)
      : timeout_ms_(timeout_ms > 0 ? timeout_ms : kTc2005DefaultTimeoutMs),
        connection_(OpenBus(bus_address, private_name_)) {
    if (!connection_.isConnected()) {
      const std::string why = connection_.lastError().message().toStdString();
      Close();
      throw ETcServerError("No D-Bus session bus: " + why);
    }
    KeepReadingLargeReplies(connection_);
  }
  ~DbusTc2005Server() override { Close(); }

  bool IsConnected() override { return Call("IsConnected", {}, "b").arguments()[0].toBool(); }

  std::vector<std::string> GetSortNames() override {
    return ToStrings(Call("GetSortNames", {}, "as").arguments()[0]);
  }

  TcChartLists GetChartLists() override {
    const auto args = Call("GetChartLists", {}, "asai").arguments();
    return {ToStrings(args[0]), ToInts(args[1])};
  }

  TcSymbolArrays GetListSymbols(std::int32_t list_number) override {
    return Symbols(Call("GetListSymbols", {QVariant::fromValue<qint32>(list_number)}, "asas"));
  }

  TcSymbolArrays GetSortedListSymbols(std::int32_t list_number, std::int32_t sort_number) override {
    return Symbols(
        Call("GetSortedListSymbols",
             {QVariant::fromValue<qint32>(list_number), QVariant::fromValue<qint32>(sort_number)},
             "asas"));
  }

  TcSymbolArrays GetAllSymbols() override { return Symbols(Call("GetAllSymbols", {}, "asas")); }

  std::int32_t FindSymbol(const std::string& symbol) override {
    return Call("FindSymbol", {QString::fromStdString(symbol)}, "i").arguments()[0].toInt();
  }

  bool HasData(std::int32_t handle) override {
    return Call("HasData", {QVariant::fromValue<qint32>(handle)}, "b").arguments()[0].toBool();
  }

  std::string GetCompanyName(std::int32_t handle) override {
    return Call("GetCompanyName", {QVariant::fromValue<qint32>(handle)}, "s")
        .arguments()[0]
        .toString()
        .toStdString();
  }

  TcPriceHistory GetPriceHistory(std::int32_t handle, std::int32_t reserved) override {
    const auto args =
        Call("GetPriceHistory", HandleArgs(handle, reserved), "adadadadaiai").arguments();
    TcPriceHistory h;
    h.open = ToFloats(args[0]);
    h.high = ToFloats(args[1]);
    h.low = ToFloats(args[2]);
    h.close = ToFloats(args[3]);
    h.volume = ToInts(args[4]);
    h.date = ToInts(args[5]);
    return h;
  }

  std::vector<float> GetBalanceOfPower(std::int32_t handle, std::int32_t reserved) override {
    return ToFloats(Call("GetBalanceOfPower", HandleArgs(handle, reserved), "ad").arguments()[0]);
  }

  std::vector<float> GetMoneyStream(std::int32_t handle, std::int32_t reserved) override {
    return ToFloats(Call("GetMoneyStream", HandleArgs(handle, reserved), "ad").arguments()[0]);
  }

  std::int32_t GetVersionMajor() override {
    return Call("GetVersionMajor", {}, "i").arguments()[0].toInt();
  }
  std::int32_t GetVersionMinor() override {
    return Call("GetVersionMinor", {}, "i").arguments()[0].toInt();
  }

 private:
  // A connection of its own, closed with the client, so that nothing of it is left running
  // when the program ends.
  static QDBusConnection OpenBus(const std::string& address, QString& private_name) {
    // The type registry must be made before QtDBus starts its thread: statics are destroyed in
    // reverse order, so the thread is then stopped before the registry goes at exit.
    static const int registered =
        qMetaTypeId<QDBusMessage>() + qMetaTypeId<QDBusError>() + qMetaTypeId<QDBusArgument>();
    (void)registered;
    static std::atomic<int> counter{0};
    private_name = QStringLiteral("tickwise-tc2005-%1").arg(++counter);
    if (address.empty())
      return QDBusConnection::connectToBus(QDBusConnection::SessionBus, private_name);
    return QDBusConnection::connectToBus(QString::fromStdString(address), private_name);
  }

  // libdbus stops reading a connection while the messages it has received and not yet freed
  // exceed the connection's receive limit (63 MiB by default); a price history of 2,000,000 days
  // is about 80 MB. It starts reading again when the reply is freed, and that happens in the
  // thread that made the call, not in QtDBus's own thread: QtDBus then tries to enable its socket
  // notifier from the wrong thread ("Socket notifiers cannot be enabled or disabled from another
  // thread"), the notifier stays off, and every later call of the connection waits for its
  // timeout. A receive limit above the largest message the protocol allows (128 MiB) means
  // reading is never suspended. libdbus is loaded by QtDBus; its setter is looked up there.
  static void KeepReadingLargeReplies(const QDBusConnection& connection) {
    using SetMaxReceivedSize = void (*)(void*, long);
    static const auto set_max_received_size = reinterpret_cast<SetMaxReceivedSize>(
        ::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    void* raw = connection.internalPointer();
    if (set_max_received_size && raw) set_max_received_size(raw, kMaxReceivedBytes);
  }
  static constexpr long kMaxReceivedBytes = 1L << 30;

  void Close() {
    if (!private_name_.isEmpty()) QDBusConnection::disconnectFromBus(private_name_);
    private_name_.clear();
  }

  static QList<QVariant> HandleArgs(std::int32_t handle, std::int32_t reserved) {
    return {QVariant::fromValue<qint32>(handle), QVariant::fromValue<qint32>(reserved)};
  }

  static TcSymbolArrays Symbols(const QDBusMessage& reply) {
    const auto args = reply.arguments();
    return {ToStrings(args[0]), ToStrings(args[1])};
  }

  // One blocking call, bounded by the timeout. An error answer, no answer or an answer of
  // another shape throws.
  QDBusMessage Call(const char* method, const QList<QVariant>& args, const char* signature) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(kTc2005BusName), QString::fromLatin1(kTc2005ObjectPath),
        QString::fromLatin1(kTc2005Interface), QString::fromLatin1(method));
    message.setArguments(args);
    const QDBusMessage reply = connection_.call(message, QDBus::Block, timeout_ms_);
    if (reply.type() != QDBusMessage::ReplyMessage) {
      throw ETcServerError(std::string(method) + ": " + reply.errorName().toStdString() + ": " +
                           reply.errorMessage().toStdString());
    }
    if (reply.signature() != QLatin1String(signature)) {
      throw ETcServerError(std::string(method) + ": unexpected answer (" +
                           reply.signature().toStdString() + ")");
    }
    return reply;
  }

  int timeout_ms_;
  QString private_name_;
  QDBusConnection connection_;
};

}  // namespace

std::unique_ptr<ITc2005Server> CreateDbusTc2005Server(int timeout_ms,
                                                      const std::string& bus_address) {
  return std::make_unique<DbusTc2005Server>(timeout_ms, bus_address);
}

}  // namespace tickwise

#else  // built without QtDBus: there is never a server to connect to

namespace tickwise {

std::unique_ptr<ITc2005Server> CreateDbusTc2005Server(int, const std::string&) {
  throw ETcServerError("This build has no D-Bus support");
}

}  // namespace tickwise

#endif
