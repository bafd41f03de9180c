/*
 * Builds each path at compile time by joining adjacent literals, so TESTS_FOLDER must expand to a
 * string literal.
 */
#include "support/framework/PeerScripts.h"

namespace Quorvel::PeerScripts {

const char* const Net = TESTS_FOLDER "/framework/net/peer.py";
const char* const Socket = TESTS_FOLDER "/framework/net/socket_peer.py";
const char* const Bundles = TESTS_FOLDER "/game/downloads/bundle_peer.py";
const char* const WebSocket = TESTS_FOLDER "/communication/websocket/peer.py";

}  // namespace Quorvel::PeerScripts
