// The TC2005 automation server reached over D-Bus: bus name org.tickwise.TC2005, object
// /TC2005, interface org.tickwise.TC2005, one method per operation of ITc2005Server.
#pragma once

#include <memory>
#include <string>

#include "core/data/tc2005_server.h"

namespace tickwise {

inline constexpr char kTc2005BusName[] = "org.tickwise.TC2005";
inline constexpr char kTc2005ObjectPath[] = "/TC2005";
inline constexpr char kTc2005Interface[] = "org.tickwise.TC2005";

// Every call waits at most this long, so that a server that hangs never hangs the program.
inline constexpr int kTc2005DefaultTimeoutMs = 5000;

// A client on the session bus (or on the bus at `bus_address` when one is given). Throws
// ETcServerError when there is no bus; a missing server shows at the first call, which throws.
std::unique_ptr<ITc2005Server> CreateDbusTc2005Server(int timeout_ms = kTc2005DefaultTimeoutMs,
                                                      const std::string& bus_address = {});

}  // namespace tickwise
