/*
 * Serves HTTP connections on one thread with a non-blocking poll loop. Each round polls the wake
 * pipe, the listening sockets and every connection, handles the connections that have events,
 * expires those past their deadline, erases the closed ones and only then accepts new ones. A
 * connection cycles from reading to writing and back to reading, and leaves by closing or, after a
 * refusal, by draining. After construction only the loop thread touches the connections. The
 * destructor stops the loop through the wake pipe before it closes anything.
 */
#include "tracking/ConnectionLoop.h"

#include "core/Log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// One receive buffer is shared by every connection. Its bytes are appended to the framing at once,
// so nothing in it has to survive between reads.
constexpr size_t receiveChunkBytes = 16 * 1024;
// After the process ran out of file descriptors, accepting rests this long instead of spinning.
constexpr std::chrono::milliseconds acceptPause{100};
// Rest after poll fails for a reason other than EINTR, so the loop does not spin on the error.
constexpr std::chrono::milliseconds pollFailurePause{1000};

// Sent while the body is still unread, when the framing reports that the client asked for it. The
// connection stays open and goes on reading.
const char* const continueAnswer = "HTTP/1.1 100 Continue\r\n\r\n";

} // namespace

// State of one client socket. Its phase decides what poll waits for and which time limit applies.
struct ConnectionLoop::Connection {
    // reading waits for POLLIN and frames requests, writing waits for POLLOUT, draining reads and
    // discards after the write side is shut, and closed means the socket is closed but the entry
    // stays until the end of the round.
    enum class Phase { reading, writing, draining, closed };

    Connection(int socket, const RequestFraming::Limits& limits, Clock::time_point now)
        : socket(socket), framing(limits), phaseStart(now)
    {
    }

    int socket;
    RequestFraming framing;
    Phase phase = Phase::reading;
    // When the phase began; while reading, when the connection began to wait for a request.
    Clock::time_point phaseStart;
    // When the first byte of the request under way arrived.
    Clock::time_point requestStart;
    // A partial send resumes from answerSent on the next POLLOUT.
    std::string answer;
    size_t answerSent = 0;
    // drainAfterAnswer is set only for refusals, so the write side is shut and reading goes on
    // instead of closing at once.
    bool closeAfterAnswer = false;
    bool drainAfterAnswer = false;
    // Counts the whole requests handed to the handler. Once it reaches requestsPerConnection, that
    // answer is the last.
    size_t served = 0;
};

// If pipe2 fails, no thread starts and nothing is served; the destructor then skips the join.
ConnectionLoop::ConnectionLoop(std::vector<int> listeningSockets, Handler handler, const Limits& limits)
    : m_limits(limits), m_handler(std::move(handler)), m_listeningSockets(std::move(listeningSockets)),
      m_receiveBuffer(receiveChunkBytes, '\0')
{
    // Non-blocking, so acceptFrom's loop ends with EAGAIN instead of blocking the thread.
    for (const int socket : m_listeningSockets)
        ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    int wake[2] = {-1, -1};
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        Log::error(
            QStringLiteral("Web server cannot start serving: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    // The thread starts only after both pipe ends are stored, because run polls m_wakeRead.
    m_thread = std::thread([this] { run(); });
}

ConnectionLoop::~ConnectionLoop()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        // Any byte makes the wake pipe readable, and run returns on that. The write is retried
        // when a signal interrupts it.
        while (::write(m_wakeWrite, &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    // After the join no thread uses the connections, so their sockets can be closed here.
    for (const auto& connection : m_connections)
        ::close(connection->socket);
    for (const int socket : m_listeningSockets)
        ::close(socket);
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
}

void ConnectionLoop::run()
{
    std::vector<pollfd> polled;
    for (;;) {
        const Clock::time_point now = Clock::now();
        polled.clear();
        // Poll slot 0 is the wake pipe, then one slot per listening socket, then one per
        // connection in m_connections order.
        polled.push_back({m_wakeRead, POLLIN, 0});
        const bool accepting = now >= m_acceptPausedUntil;
        for (const int socket : m_listeningSockets)
            polled.push_back({accepting ? socket : -1, POLLIN, 0});
        std::optional<Clock::time_point> nearest;
        if (!accepting)
            nearest = m_acceptPausedUntil;
        for (const auto& connection : m_connections) {
            const short wanted = connection->phase == Connection::Phase::writing ? POLLOUT : POLLIN;
            polled.push_back({connection->socket, wanted, 0});
            const Clock::time_point due = deadline(*connection);
            nearest = nearest ? std::min(*nearest, due) : due;
        }
        // With no deadline pending, poll waits without a timeout.
        int timeout = -1;
        if (nearest) {
            // Rounded up, so the loop does not wake just before a deadline and spin until it.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*nearest - now).count();
            // For example, a deadline 2.3 ms away gives 3 ms, and one already passed gives 0, so
            // poll returns at once. The wait is capped at 60 s.
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
        }
        if (::poll(polled.data(), polled.size(), timeout) < 0) {
            if (errno != EINTR) {
                // Out of memory, most likely: the clients wait, and the loop tries again after a rest.
                Log::error(QStringLiteral("Web server cannot wait for its clients: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));
                std::this_thread::sleep_for(pollFailurePause);
            }
            continue;
        }
        // Connections still open are left for the destructor to close.
        if (polled.front().revents != 0)
            return;

        const Clock::time_point later = Clock::now();
        // polled[firstConnection + i] matches m_connections[i], because this loop only closes
        // connections and never erases or adds any.
        const size_t firstConnection = 1 + m_listeningSockets.size();
        // Only the connections polled: those accepted below are served from the next round on.
        const size_t polledConnections = polled.size() - firstConnection;
        for (size_t index = 0; index < polledConnections; ++index) {
            if (polled[firstConnection + index].revents != 0)
                handleEvents(*m_connections[index], polled[firstConnection + index].revents, later);
        }
        // Checked after the events, at the same time point. expire may turn a connection into a
        // refusal that still has to be written.
        for (const auto& connection : m_connections) {
            if (connection->phase != Connection::Phase::closed && later >= deadline(*connection))
                expire(*connection, later);
        }
        // Closed connections are erased only here, so the references taken during the round stay
        // valid.
        std::erase_if(m_connections,
                      [](const auto& connection) { return connection->phase == Connection::Phase::closed; });
        for (size_t index = 0; index < m_listeningSockets.size(); ++index) {
            if (polled[1 + index].revents & POLLIN)
                acceptFrom(m_listeningSockets[index], later);
        }
    }
}

// Accepts until the queue is empty. When the process runs out of descriptors or memory, it evicts
// the connection that has waited longest and retries; with no connection to evict, it pauses
// accepting for acceptPause instead.
void ConnectionLoop::acceptFrom(int listeningSocket, Clock::time_point now)
{
    for (;;) {
        const int socket = ::accept4(listeningSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                if (!m_connections.empty()) {
                    makeRoom();
                    continue;
                }
                m_acceptPausedUntil = now + acceptPause;
            }
            return;
        }
        // At the limit the connection that has waited longest makes room, so the count never grows
        // past m_limits.connections.
        if (m_connections.size() >= m_limits.connections)
            makeRoom();
        m_connections.push_back(std::make_unique<Connection>(socket, m_limits.framing, now));
    }
}

// Inside a request this is the time of the request's first byte. Otherwise it is the start of the
// phase: idle since the last answer, the answer ready, or draining begun.
ConnectionLoop::Clock::time_point ConnectionLoop::waitingSince(const Connection& connection)
{
    const bool inRequest = connection.phase == Connection::Phase::reading && connection.framing.isInsideRequest();
    return inRequest ? connection.requestStart : connection.phaseStart;
}

// Unlike close, this erases at once. It runs only from acceptFrom, after the round's closed
// connections are gone.
void ConnectionLoop::makeRoom()
{
    // The connection that has waited longest for what it is about: most likely a client that trickles,
    // and never a report that just arrived.
    const auto oldest = std::min_element(m_connections.begin(), m_connections.end(), [](const auto& a, const auto& b) {
        return waitingSince(*a) < waitingSince(*b);
    });
    if (oldest == m_connections.end())
        return;
    ::close((*oldest)->socket);
    m_connections.erase(oldest);
}

// For example, with a 4 MiB bound and 4.5 MiB held, closing the oldest connection that holds 1 MiB
// leaves 3.5 MiB and ends the loop. This may close the very connection receive is serving.
void ConnectionLoop::keepWithinMemory()
{
    size_t held = 0;
    for (const auto& connection : m_connections) {
        if (connection->phase != Connection::Phase::closed)
            held += connection->framing.bufferedBytes();
    }
    while (held > m_limits.bufferedBytes) {
        // Connections already closed stay in the list until the round ends.
        Connection* oldest = nullptr;
        for (const auto& connection : m_connections) {
            if (connection->phase != Connection::Phase::closed && connection->framing.bufferedBytes() > 0 &&
                (!oldest || waitingSince(*connection) < waitingSince(*oldest)))
                oldest = connection.get();
        }
        if (!oldest)
            return;
        held -= oldest->framing.bufferedBytes();
        close(*oldest);
    }
}

void ConnectionLoop::handleEvents(Connection& connection, short events, Clock::time_point now)
{
    // An error or invalid descriptor ends the connection whatever its phase.
    if (events & (POLLERR | POLLNVAL)) {
        close(connection);
        return;
    }
    switch (connection.phase) {
    case Connection::Phase::writing:
        sendAnswer(connection, now);
        // Once the answer is out, requests already buffered behind it are answered now, since no
        // new bytes may arrive to trigger reading.
        if (connection.phase == Connection::Phase::reading)
            advance(connection, now);
        break;
    case Connection::Phase::reading:
        receive(connection, now);
        break;
    // Reads and discards until the client closes or fails; otherwise the draining deadline ends
    // it.
    case Connection::Phase::draining: {
        const ssize_t count = ::recv(connection.socket, m_receiveBuffer.data(), m_receiveBuffer.size(), 0);
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR))
            close(connection);
        break;
    }
    case Connection::Phase::closed:
        break;
    }
}

void ConnectionLoop::receive(Connection& connection, Clock::time_point now)
{
    const ssize_t count = ::recv(connection.socket, m_receiveBuffer.data(), m_receiveBuffer.size(), 0);
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (count <= 0) {
        // The client sends nothing more: a request it left unfinished can never be answered.
        close(connection);
        return;
    }
    // The first byte of a new request starts the head and whole-request deadlines.
    if (!connection.framing.isInsideRequest())
        connection.requestStart = now;
    connection.framing.append(m_receiveBuffer.data(), static_cast<size_t>(count));
    keepWithinMemory();
    // keepWithinMemory may have closed this connection.
    if (connection.phase != Connection::Phase::closed)
        advance(connection, now);
}

void ConnectionLoop::advance(Connection& connection, Clock::time_point now)
{
    while (connection.phase == Connection::Phase::reading) {
        const RequestFraming::Result result = connection.framing.next();
        if (result == RequestFraming::Result::complete) {
            // For example, with a limit of 100 the 100th request is marked last, and its answer
            // closes the connection.
            const bool last = ++connection.served >= m_limits.requestsPerConnection;
            Answer answer = m_handler(connection.framing.request(), connection.framing.requestLineWasCut(),
                                      connection.socket, last);
            // A request already buffered behind this one began now.
            connection.requestStart = now;
            // startAnswer sends at once. If the whole answer goes out and the connection stays,
            // the phase is reading again and the loop takes the next buffered request; a partial
            // send leaves the phase at writing and ends the loop.
            startAnswer(connection, std::move(answer.bytes), answer.closeAfter || last, false, now);
            continue;
        }
        if (result == RequestFraming::Result::needMore) {
            if (connection.framing.takeContinueRequest())
                startAnswer(connection, continueAnswer, false, false, now);
            else
                return;
            continue;
        }
        // A refusal closes after its answer, so the loop ends here.
        refuse(connection,
               result == RequestFraming::Result::bodyTooLarge   ? "413 Payload Too Large"
               : result == RequestFraming::Result::headTooLarge ? "431 Request Header Fields Too Large"
                                                                : "400 Bad Request",
               now);
    }
}

void ConnectionLoop::startAnswer(Connection& connection, std::string bytes, bool closeAfter, bool refusal,
                                 Clock::time_point now)
{
    connection.answer = std::move(bytes);
    connection.answerSent = 0;
    connection.closeAfterAnswer = closeAfter;
    connection.drainAfterAnswer = refusal;
    connection.phase = Connection::Phase::writing;
    // Starts the writing deadline.
    connection.phaseStart = now;
    sendAnswer(connection, now);
}

void ConnectionLoop::sendAnswer(Connection& connection, Clock::time_point now)
{
    while (connection.answerSent < connection.answer.size()) {
        // MSG_NOSIGNAL makes a client that has gone away give an error instead of SIGPIPE.
        const ssize_t sent = ::send(connection.socket, connection.answer.data() + connection.answerSent,
                                    connection.answer.size() - connection.answerSent, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno == EAGAIN)
            return;
        if (sent <= 0) {
            close(connection);
            return;
        }
        connection.answerSent += static_cast<size_t>(sent);
    }
    connection.answer.clear();
    connection.answerSent = 0;
    // Starts the idle or draining deadline from the moment the answer was sent.
    connection.phaseStart = now;
    if (!connection.closeAfterAnswer) {
        connection.phase = Connection::Phase::reading;
        return;
    }
    if (!connection.drainAfterAnswer) {
        close(connection);
        return;
    }
    // Closing with unread bytes would reset the connection before the client saw the answer.
    ::shutdown(connection.socket, SHUT_WR);
    connection.phase = Connection::Phase::draining;
}

void ConnectionLoop::refuse(Connection& connection, const char* status, Clock::time_point now)
{
    // A minimal answer without a body that asks the client to close. It is drained after sending.
    startAnswer(connection, std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                true, true, now);
}

void ConnectionLoop::expire(Connection& connection, Clock::time_point now)
{
    // Only a request cut off mid-way gets a 408. An idle connection, a stalled answer or a
    // finished drain is simply closed.
    if (connection.phase == Connection::Phase::reading && connection.framing.isInsideRequest())
        refuse(connection, "408 Request Timeout", now);
    else
        close(connection);
}

ConnectionLoop::Clock::time_point ConnectionLoop::deadline(const Connection& connection) const
{
    switch (connection.phase) {
    case Connection::Phase::reading:
        if (!connection.framing.isInsideRequest())
            return connection.phaseStart + m_limits.idle;
        // For example, with the default limits a request whose first byte came at t must finish
        // its head by t+1 s and the whole request by t+5 s, both counted from the same start.
        return connection.requestStart + (connection.framing.isReadingHead() ? m_limits.head : m_limits.wholeRequest);
    case Connection::Phase::writing:
        return connection.phaseStart + m_limits.writing;
    case Connection::Phase::draining:
        return connection.phaseStart + m_limits.drainingAfterRefusal;
    case Connection::Phase::closed:
        break;
    }
    // Reached only for closed connections, which run neither expires nor keeps past the round.
    return connection.phaseStart;
}

void ConnectionLoop::close(Connection& connection)
{
    // Idempotent, so keepWithinMemory, expire and the I/O paths may all close the same connection.
    if (connection.phase == Connection::Phase::closed)
        return;
    ::close(connection.socket);
    connection.phase = Connection::Phase::closed;
}
