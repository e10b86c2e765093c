/*
 * Forwards each server call after connecting on demand; a missing connection throws
 * ETcServerError.
 */
#include "core/shell/connecting_tc_server.h"

#include <string>

#include "core/common/texts.h"

namespace tickwise {

bool ConnectingTc2005Server::IsConnected() {
  return connection_.Connect();
}

ITc2005Server& ConnectingTc2005Server::Server() {
  // Connects only while no server is held; the second check covers a connect that yields no
  // server.
  if (!connection_.Server() && !connection_.Connect())
    throw ETcServerError(std::string(texts::kTcCantConnect));
  ITc2005Server* server = connection_.Server();
  if (!server) throw ETcServerError(std::string(texts::kTcCantConnect));
  return *server;
}

}  // namespace tickwise
