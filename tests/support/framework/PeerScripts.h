// Where the scripts that play the far end of the loopback tests lie. Only PeerScripts.cpp sees the checkout's path, so
// that a second checkout finds every other file in the compiler cache.
#pragma once

namespace Quorvel::PeerScripts {

/// A web server and a socket server, on two ports.
extern const char* const Net;
/// A socket server on one port.
extern const char* const Socket;
/// A bundle server on one port.
extern const char* const Bundles;
/// A message peer on standard input and output.
extern const char* const WebSocket;

}  // namespace Quorvel::PeerScripts
