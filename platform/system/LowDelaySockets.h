#pragma once
// Outgoing TCP connections of this process that send without Nagle's algorithm
// (TCP_NODELAY), as browsers and curl do for HTTP.
//
// Qt's HTTP stack keeps Nagle on and offers no way to reach its sockets. A request body is
// handed to the kernel in pieces, so the last partial segment of every body waits for the
// peer's acknowledgement of the one before it, and servers delay their acknowledgements:
// some 40 ms per request, whatever the bandwidth. That turns the upload's batches of 1 MiB
// chunks into mostly idle time. Enabled, every connect() of an IPv4 or IPv6 stream socket
// made by this process (Qt's HTTP, WebSocket and probe sockets alike) first sets
// TCP_NODELAY; sockets that accept connections, and other kinds of socket, are untouched.
namespace LowDelaySockets {

// Takes effect for connections opened from now on; open ones keep what they have.
void SetEnabled(bool enabled);
// Enables it unless the program has already chosen with SetEnabled (a benchmark that
// measures with Nagle's algorithm on, for one).
void EnableByDefault();
bool IsEnabled();

} // namespace LowDelaySockets
