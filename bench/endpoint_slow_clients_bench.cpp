// Whether clients that send a byte a second can shut browser reports out of the endpoint: the real
// endpoint runs in this process on a free loopback port; 40 clients each send a request head one byte a
// second and connect again whenever the endpoint closes them. Meanwhile a valid report, as the browser
// extension sends it, goes out every 250 ms on a connection of its own. Prints "slow_clients=",
// "reports=", "reports_200=", "report_ms_median=", "report_ms_max=", the slow clients' connections and
// the answers they got, and exits 1 when a report was not answered 200 within a second.
#include "EndpointForBench.h"
#include "LoopbackClient.h"

#include "tracking/Server.h"

#include <QCoreApplication>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace LoopbackClient;

using SteadyClock = std::chrono::steady_clock;

constexpr int slowClients = 40;
constexpr std::chrono::milliseconds byteInterval{1000};
constexpr std::chrono::milliseconds reportInterval{250};
constexpr std::chrono::milliseconds runTime{12000};
constexpr std::chrono::milliseconds allowedReportTime{1000};

struct SlowClientCounts {
    std::atomic<int> connections = 0;
    std::atomic<int> refusedConnections = 0;
    std::atomic<int> answers408 = 0;
    std::atomic<int> answers503 = 0;
    std::atomic<int> closedWithoutAnswer = 0;
};

// Sends a request head a byte a second; when the endpoint answers or closes, goes on with the next
// byte on a new connection.
void slowClient(quint16 port, const std::atomic<bool>& stop, SlowClientCounts& counts)
{
    const std::string head = "POST /?url=https%3A%2F%2Fslow.example&title=Slow HTTP/1.1\r\n" + host(port) +
                             "User-Agent: slow\r\nX-Padding: " + std::string(200, 'p') + "\r\n\r\n";
    auto nextByte = SteadyClock::now();
    while (!stop) {
        const int socket = connectTo(port);
        if (socket < 0) {
            ++counts.refusedConnections;
            nextByte += byteInterval;
            std::this_thread::sleep_until(nextByte);
            continue;
        }
        ++counts.connections;
        for (size_t at = 0; !stop && at < head.size(); ++at) {
            std::this_thread::sleep_until(nextByte);
            nextByte += byteInterval;
            if (::send(socket, head.data() + at, 1, MSG_NOSIGNAL) != 1) {
                ++counts.closedWithoutAnswer;
                break;
            }
            const auto untilNextByte =
                std::chrono::duration_cast<std::chrono::milliseconds>(nextByte - SteadyClock::now()).count();
            pollfd wanted{socket, POLLIN, 0};
            if (::poll(&wanted, 1, static_cast<int>(std::max<long long>(0, untilNextByte))) > 0) {
                const int status = readStatus(socket, std::chrono::milliseconds(100), ReadUntil::statusLine);
                if (status == 408)
                    ++counts.answers408;
                else if (status == 503)
                    ++counts.answers503;
                else
                    ++counts.closedWithoutAnswer;
                break;
            }
        }
        ::close(socket);
    }
}

struct ReportOutcome {
    int status = 0;
    long long milliseconds = 0;
};

ReportOutcome sendReport(quint16 port, int number)
{
    const auto start = SteadyClock::now();
    ReportOutcome outcome;
    const int socket = connectTo(port);
    if (socket >= 0) {
        const std::string request = "POST /?url=https%3A%2F%2Fpage" + std::to_string(number) +
                                    ".example%2F&title=Page&private=false HTTP/1.1\r\n" + host(port) +
                                    "Origin: chrome-extension://abcdefghijklmnop\r\nConnection: close\r\n"
                                    "Content-Length: 0\r\n\r\n";
        if (::send(socket, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
            outcome.status = readStatus(socket, std::chrono::milliseconds(5000), ReadUntil::statusLine);
        ::close(socket);
    }
    outcome.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
    return outcome;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    EndpointForBench endpoint;
    if (!endpoint.isListening())
        return 1;
    Server& server = *endpoint.server;
    const quint16 port = server.port();

    std::atomic<bool> stop = false;
    SlowClientCounts counts;
    std::vector<std::thread> clients;
    for (int client = 0; client < slowClients; ++client)
        clients.emplace_back([port, &stop, &counts] { slowClient(port, stop, counts); });
    // Every slow client is connected and has sent its first bytes.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    std::vector<ReportOutcome> outcomes;
    const auto end = SteadyClock::now() + runTime;
    for (int number = 0; SteadyClock::now() < end; ++number) {
        const auto next = SteadyClock::now() + reportInterval;
        outcomes.push_back(sendReport(port, number));
        std::this_thread::sleep_until(next);
    }
    stop = true;
    for (std::thread& client : clients)
        client.join();

    std::vector<long long> times;
    int answered200 = 0;
    int inTime = 0;
    for (const ReportOutcome& outcome : outcomes) {
        times.push_back(outcome.milliseconds);
        answered200 += outcome.status == 200 ? 1 : 0;
        inTime += outcome.status == 200 && outcome.milliseconds <= allowedReportTime.count() ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    const long long median = times.empty() ? 0 : times[times.size() / 2];
    const long long slowest = times.empty() ? 0 : times.back();
    std::printf("slow_clients=%d byte_interval_ms=%lld run_ms=%lld\n", slowClients,
                static_cast<long long>(byteInterval.count()), static_cast<long long>(runTime.count()));
    std::printf("reports=%zu reports_200=%d reports_200_within_1s=%d report_ms_median=%lld report_ms_max=%lld\n",
                outcomes.size(), answered200, inTime, median, slowest);
    std::printf("slow_connections=%d slow_connections_refused=%d slow_answers_408=%d slow_answers_503=%d "
                "slow_closed_without_answer=%d\n",
                counts.connections.load(), counts.refusedConnections.load(), counts.answers408.load(),
                counts.answers503.load(), counts.closedWithoutAnswer.load());
    const bool allInTime = !outcomes.empty() && inTime == static_cast<int>(outcomes.size());
    std::printf("every_report_answered_200_within_1s=%d\n", allInTime ? 1 : 0);
    return allInTime ? 0 : 1;
}
