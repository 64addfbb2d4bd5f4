// A plain client of a port on 127.0.0.1, for the benchmarks of the endpoint for browser extensions:
// connects, names the host as reports do, and reads the status of the first answer.
#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace LoopbackClient {

// A connected socket, or -1.
inline int connectTo(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

inline std::string host(quint16 port)
{
    return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
}

enum class ReadUntil { closed, statusLine };

// Reads until the server closes, the time is up or (when asked) the status line is in; the status of
// the first answer, 0 for none.
inline int readStatus(int socket, std::chrono::milliseconds time, ReadUntil until)
{
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + time;
    char bytes[16384];
    while (until == ReadUntil::closed || received.find("\r\n") == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd wanted{socket, POLLIN, 0};
        if (left <= 0 || ::poll(&wanted, 1, static_cast<int>(left)) <= 0)
            break;
        const ssize_t count = ::recv(socket, bytes, sizeof bytes, 0);
        if (count <= 0)
            break;
        received.append(bytes, static_cast<size_t>(count));
    }
    if (received.rfind("HTTP/1.1 ", 0) != 0 || received.size() < 12)
        return 0;
    return std::atoi(received.substr(9, 3).c_str());
}

} // namespace LoopbackClient
