#pragma once

#include "tracking/RequestFraming.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Serves every connection of a few listening sockets from one thread: reads each connection's bytes
// as they come, cuts them into whole requests (RequestFraming), hands each whole request to the handler
// and writes its answer back, never waiting for any one client. A client that sends slowly therefore
// holds no thread and keeps no other client waiting; the time limits close it soon, and when the
// connections run short, or what they hold together grows past its bound, the one that has waited
// longest for its request makes room.
class ConnectionLoop {
public:
    struct Limits {
        // A request's head (request line and header lines), from its first byte.
        std::chrono::milliseconds head{1000};
        // The whole request, body included, from its first byte.
        std::chrono::milliseconds wholeRequest{5000};
        // A connection with no request under way (before the first and between requests).
        std::chrono::milliseconds idle{1000};
        // An answer, from the moment it is ready.
        std::chrono::milliseconds writing{5000};
        // How long a connection refused mid-request is still read from, so its client sees the answer.
        std::chrono::milliseconds drainingAfterRefusal{500};
        size_t connections = 128;
        // What all connections hold of the requests under way, together.
        size_t bufferedBytes = 4 * 1024 * 1024;
        size_t requestsPerConnection = 100;
        RequestFraming::Limits framing;
    };

    // What the handler makes of one whole request: the bytes of its answer, and whether the connection
    // ends after them.
    struct Answer {
        std::string bytes;
        bool closeAfter = false;
    };
    // Answers one whole request (as RequestFraming writes it) that came on the socket; `lineCut` says its
    // request line was too long and holds only its beginning; `last` says the connection ends after this
    // answer whatever the request asks. Runs on the loop's thread.
    using Handler = std::function<Answer(const std::string& request, bool lineCut, int socket, bool last)>;

    // Takes the bound, listening sockets (closed at the end) and serves them at once.
    ConnectionLoop(std::vector<int> listeningSockets, Handler handler, const Limits& limits);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;

    void run();
    void acceptFrom(int listeningSocket, Clock::time_point now);
    void makeRoom();
    // Closes the connections that have waited longest until what the connections hold is within bounds.
    void keepWithinMemory();
    // Since when the connection has waited for what it is about.
    static Clock::time_point waitingSince(const Connection& connection);
    void handleEvents(Connection& connection, short events, Clock::time_point now);
    void receive(Connection& connection, Clock::time_point now);
    // Answers every whole request that arrived, in order, as far as the client takes the answers.
    void advance(Connection& connection, Clock::time_point now);
    void startAnswer(Connection& connection, std::string bytes, bool closeAfter, bool refusal, Clock::time_point now);
    // Sends what the client takes now; once the answer is out, goes on with reading, draining or closing.
    void sendAnswer(Connection& connection, Clock::time_point now);
    void refuse(Connection& connection, const char* status, Clock::time_point now);
    void expire(Connection& connection, Clock::time_point now);
    Clock::time_point deadline(const Connection& connection) const;
    void close(Connection& connection);

    const Limits m_limits;
    const Handler m_handler;
    const std::vector<int> m_listeningSockets;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::vector<std::unique_ptr<Connection>> m_connections;
    // Accepting waits a little after the process ran out of file descriptors.
    Clock::time_point m_acceptPausedUntil;
    std::string m_receiveBuffer;
    std::thread m_thread;
};
