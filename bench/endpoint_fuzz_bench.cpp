// What hostile and malformed requests do to the endpoint for browser extensions: the real endpoint runs
// in this process on a free loopback port. First the hostile requests (a chunked body of 10 MB and one of
// 600 MB, a Content-Length of 1 TB, a request line of 100 MB and one without end, 128 clients each holding
// a request line of 250 KB, 40 clients that trickle bytes, a flood of pipelined reports), with the
// process's memory before, while the long lines are held, and after; then 10,000 malformed requests, each
// on its own connection (random bytes, broken request lines, broken and contradicting lengths, broken
// chunks, oversized heads, NULs); then one valid report, which must be recorded. Prints "rss_kb_before=",
// "rss_kb_with_long_heads=", "rss_kb_after_hostile=", "rss_kb_after_fuzz=", "malformed_requests=",
// "answered=", "valid_report_recorded=1" and exits 1 when the valid report was not recorded.
#include "EndpointForBench.h"
#include "LoopbackClient.h"

#include "tracking/Server.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace LoopbackClient;

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool sendAll(int socket, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

// Reads until the server closes or the time is up; the status of the first answer, 0 for none.
int readAnswer(int socket, int timeoutMs)
{
    return readStatus(socket, std::chrono::milliseconds(timeoutMs), ReadUntil::closed);
}

// Sends the bytes, says it sends no more, and reads the answer.
int sendAndRead(quint16 port, const std::string& bytes, int timeoutMs = 2000)
{
    const int socket = connectTo(port);
    if (socket < 0)
        return -1;
    sendAll(socket, bytes);
    ::shutdown(socket, SHUT_WR);
    const int status = readAnswer(socket, timeoutMs);
    ::close(socket);
    return status;
}

// A chunked body of the size, sent in 64 KiB chunks until the server stops taking them.
int chunkedBody(quint16 port, size_t bytes)
{
    const int socket = connectTo(port);
    if (socket < 0)
        return -1;
    sendAll(socket, "POST /?url=https%3A%2F%2Fhuge.example&title=Huge HTTP/1.1\r\n" + host(port) +
                        "Transfer-Encoding: chunked\r\n\r\n");
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    for (size_t sent = 0; sent < bytes && sendAll(socket, chunk); sent += 0x10000) {
    }
    const int status = readAnswer(socket, 3000);
    ::close(socket);
    return status;
}

void hostileRequests(quint16 port)
{
    std::printf("chunked_10mb_status=%d\n", chunkedBody(port, 10u << 20));
    std::printf("chunked_600mb_status=%d\n", chunkedBody(port, 600u << 20));
    std::printf("length_1tb_status=%d\n", sendAndRead(port, "POST /?url=a&title=b HTTP/1.1\r\n" + host(port) +
                                                                "Content-Length: 1099511627776\r\n\r\n"));
    std::string flood;
    for (int report = 0; report < 2000; ++report)
        flood += "POST /?url=https%3A%2F%2Fflood" + std::to_string(report) + ".example&title=F HTTP/1.1\r\n" +
                 host(port) + "\r\n";
    std::printf("pipelined_flood_status=%d\n", sendAndRead(port, flood, 5000));

    // A request line that goes on for 100 MB before it ends, and one that never ends.
    const auto longLine = [port](size_t bytes, bool ended) {
        const int socket = connectTo(port);
        if (socket < 0)
            return -1;
        sendAll(socket, "POST /?private=false&url=");
        const std::string piece(1 << 16, 'a');
        for (size_t sent = 0; sent < bytes && sendAll(socket, piece); sent += piece.size()) {
        }
        if (ended)
            sendAll(socket, "&title=t HTTP/1.1\r\n" + host(port) + "\r\n");
        const int status = readAnswer(socket, 3000);
        ::close(socket);
        return status;
    };
    std::printf("long_line_100mb_status=%d\n", longLine(100u << 20, true));
    std::printf("endless_line_status=%d\n", longLine(2000u << 20, false));
    // As many clients as the endpoint keeps, each holding a request line of 250 KB whose end never comes.
    std::vector<int> holders;
    for (int holder = 0; holder < 128; ++holder) {
        const int socket = connectTo(port);
        if (socket < 0)
            continue;
        sendAll(socket, "POST /?private=false&url=" + std::string(250 * 1024, 'a'));
        holders.push_back(socket);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::printf("long_heads_held=%zu rss_kb_with_long_heads=%lld\n", holders.size(),
                static_cast<long long>(residentKilobytes()));
    std::printf("report_among_long_heads_status=%d\n",
                sendAndRead(port, "POST /?url=https%3A%2F%2Famong.example&title=A HTTP/1.1\r\n" + host(port) +
                                      "Connection: close\r\n\r\n"));
    for (const int socket : holders)
        ::close(socket);

    // Clients that send a byte now and then, all at once.
    std::vector<std::thread> tricklers;
    for (int trickler = 0; trickler < 40; ++trickler) {
        tricklers.emplace_back([port] {
            const int socket = connectTo(port);
            const std::string request = "POST /?url=slow&title=slow HTTP/1.1\r\n" + host(port);
            for (const char c : request) {
                if (!sendAll(socket, std::string(1, c)))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ::close(socket);
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = std::chrono::steady_clock::now();
    const int status = sendAndRead(port, "POST /?url=https%3A%2F%2Fbetween.example&title=B HTTP/1.1\r\n" + host(port) +
                                             "Connection: close\r\n\r\n");
    std::printf(
        "report_among_tricklers_status=%d report_among_tricklers_ms=%lld\n", status,
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()));
    for (std::thread& trickler : tricklers)
        trickler.join();
}

std::string malformedRequest(std::mt19937& random, quint16 port)
{
    const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const auto junk = [&random](size_t length) {
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() & 0xff);
        return bytes;
    };
    const std::string target = "/?url=" + junk(8) + "&title=" + junk(4);
    switch (pick(16)) {
    case 0:
        return junk(1 + random() % 4096);
    case 1:
        return "POST " + target + " HTTP/1.1\r\n" + host(port) + "Content-Length: " + junk(6) + "\r\n\r\n";
    case 2:
        return "POST / HTTP/1.1\r\n" + host(port) + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!";
    case 3:
        return "POST / HTTP/1.1\r\n" + host(port) + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n";
    case 4:
        return "POST / HTTP/1.1\r\n" + host(port) + "Transfer-Encoding: chunked\r\n\r\n" + junk(3) + "\r\n" + junk(20);
    case 5:
        return "POST / HTTP/1.1\r\n" + host(port) + "Transfer-Encoding: chunked\r\n\r\nfffffffffffffffffff\r\n";
    case 6:
        return "GET /" + std::string(20000 + random() % 20000, 'a') + " HTTP/1.1\r\n\r\n";
    case 7:
        return "POST / HTTP/1.1\r\n" + std::string(30000, 'h') + ": x\r\n\r\n";
    case 8:
        return junk(5) + " " + target + " HTTP/9.9\r\n" + host(port) + "\r\n";
    case 9:
        return std::string("POST /\0?url=x HTTP/1.1\r\n", 26) + host(port) + "\r\n";
    case 10:
        return "POST " + target + " HTTP/1.1\r\n" + host(port) + " folded: line\r\n\r\n";
    case 11:
        return "POST / HTTP/1.1\r\n" + host(port) + "Transfer-Encoding: gzip\r\n\r\n" + junk(50);
    case 12:
        return "POST / HTTP/1.1\r\n" + host(port) + "Content-Length: 10\r\n\r\nshort";
    case 13:
        return "POST / HTTP/1.1\r\n" + host(port) + "Transfer-Encoding: chunked\r\n\r\n5\r\nhelloXX0\r\n\r\n";
    case 14:
        return "\r\n\r\n\r\n" + junk(100) + "\r\n\r\n";
    default:
        return "POST " + target + " HTTP/1.1\r\nHost: evil.example\r\nOrigin: https://evil.example\r\n\r\n";
    }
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
    std::printf("rss_kb_before=%lld\n", static_cast<long long>(residentKilobytes()));

    hostileRequests(port);
    std::printf("rss_kb_after_hostile=%lld\n", static_cast<long long>(residentKilobytes()));

    constexpr int malformed = 10000;
    std::mt19937 random(20240601);
    int answered = 0;
    for (int request = 0; request < malformed; ++request)
        answered += sendAndRead(port, malformedRequest(random, port)) > 0 ? 1 : 0;
    std::printf("malformed_requests=%d answered=%d\n", malformed, answered);
    std::printf("rss_kb_after_fuzz=%lld\n", static_cast<long long>(residentKilobytes()));

    const int status = sendAndRead(port, "POST /?url=https%3A%2F%2Fvalid.example%2Fpage&title=Valid HTTP/1.1\r\n" +
                                             host(port) + "Connection: close\r\n\r\n");
    const bool recorded = status == 200 && server.lastTabUrl() == QStringLiteral("https://valid.example/page") &&
                          server.lastTabTitle() == QStringLiteral("Valid");
    std::printf("valid_report_status=%d valid_report_recorded=%d\n", status, recorded ? 1 : 0);
    return recorded ? 0 : 1;
}
