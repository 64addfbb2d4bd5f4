#include "TestNames.h"

#include "tracking/RequestFraming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Result = RequestFraming::Result;

constexpr RequestFraming::Limits smallLimits{256, 64};

// What the framing makes of bytes that arrive in the given slices: the outcome after the last slice,
// and the whole requests it gave on the way.
struct Framed {
    Result last = Result::needMore;
    std::vector<std::string> requests;
};

Framed frame(const std::vector<std::string>& slices, RequestFraming::Limits limits = smallLimits)
{
    RequestFraming framing(limits);
    Framed framed;
    for (const std::string& slice : slices) {
        framing.append(slice.data(), slice.size());
        for (;;) {
            framed.last = framing.next();
            if (framed.last != Result::complete)
                break;
            framed.requests.push_back(framing.request());
        }
        if (framed.last != Result::needMore)
            break;
    }
    return framed;
}

struct FramingCase {
    const char* name;
    std::vector<std::string> slices;
    Result last;
    std::vector<std::string> requests;
};

class RequestFramingTable : public ::testing::TestWithParam<FramingCase> {};

} // namespace

TEST_P(RequestFramingTable, CutsTheBytesIntoWholeRequests)
{
    const FramingCase& c = GetParam();
    const Framed framed = frame(c.slices);
    EXPECT_EQ(framed.last, c.last);
    EXPECT_EQ(framed.requests, c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Framing, RequestFramingTable,
    ::testing::Values(
        // Without Content-Length or chunks a request has no body: it is whole at its blank line.
        FramingCase{"PostWithoutLengthHasNoBody",
                    {"POST /?url=a HTTP/1.1\r\nHost: h\r\n\r\n"},
                    Result::needMore,
                    {"POST /?url=a HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n"}},
        FramingCase{"LengthBodyInSlices",
                    {"POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhe", "llo"},
                    Result::needMore,
                    {"POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello"}},
        FramingCase{"HeadInSlicesAcrossItsEnd",
                    {"GET / HTTP/1.1\r\nHost: h\r", "\n\r", "\n"},
                    Result::needMore,
                    {"GET / HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n"}},
        FramingCase{"ChunkedBodyIsDecoded",
                    {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhel",
                     "lo\r\n3\r\n, w\r\n0\r\nTrailer: t\r\n\r\n"},
                    Result::needMore,
                    {"POST / HTTP/1.1\r\nContent-Length: 8\r\n\r\nhello, w"}},
        FramingCase{
            "PipelinedRequestsComeOneByOne",
            {"GET /1 HTTP/1.1\r\n\r\nPOST /2 HTTP/1.1\r\nContent-Length: 2\r\n\r\nabGET /3 HTTP/1.1\r\n"},
            Result::needMore,
            {"GET /1 HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "POST /2 HTTP/1.1\r\nContent-Length: 2\r\n\r\nab"}},
        FramingCase{"EmptyLinesBeforeARequestAreSkipped",
                    {"\r\n\r\nGET / HTTP/1.1\r\n\r\n"},
                    Result::needMore,
                    {"GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n"}},
        FramingCase{"ExpectHeaderIsAnsweredHereNotPassedOn",
                    {"POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 1\r\n\r\nx"},
                    Result::needMore,
                    {"POST / HTTP/1.1\r\nContent-Length: 1\r\n\r\nx"}},
        FramingCase{"LengthOverTheLimit", {"POST / HTTP/1.1\r\nContent-Length: 65\r\n\r\n"}, Result::bodyTooLarge, {}},
        FramingCase{"HugeLength",
                    {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n"},
                    Result::bodyTooLarge,
                    {}},
        FramingCase{
            "ChunksOverTheLimit",
            {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n20\r\n" + std::string(32, 'a') + "\r\n", "21\r\n"},
            Result::bodyTooLarge,
            {}},
        FramingCase{"HugeChunkSize",
                    {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\n"},
                    Result::bodyTooLarge,
                    {}},
        FramingCase{
            "HeaderLinesOverTheLimit", {"GET / HTTP/1.1\r\nX: " + std::string(300, 'x')}, Result::headTooLarge, {}},
        // The request line has a limit of its own, which the header lines' does not restrict.
        FramingCase{"RequestLineLongerThanTheHeaderLinesMay",
                    {"GET /" + std::string(300, 'a') + " HTTP/1.1\r\nX: y\r\n\r\n"},
                    Result::needMore,
                    {"GET /" + std::string(300, 'a') + " HTTP/1.1\r\nX: y\r\nContent-Length: 0\r\n\r\n"}},
        FramingCase{"TrailersOverTheLimit",
                    {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nT: " + std::string(300, 't')},
                    Result::headTooLarge,
                    {}},
        FramingCase{"BothLengths",
                    {"POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n"},
                    Result::malformed,
                    {}},
        FramingCase{"TwoDifferentLengths",
                    {"POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n"},
                    Result::malformed,
                    {}},
        FramingCase{"LengthThatIsNoNumber", {"POST / HTTP/1.1\r\nContent-Length: 3x\r\n\r\n"}, Result::malformed, {}},
        FramingCase{"UnknownTransferCoding",
                    {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"},
                    Result::malformed,
                    {}},
        FramingCase{"FoldedHeaderLine", {"GET / HTTP/1.1\r\nX: a\r\n b\r\n\r\n"}, Result::malformed, {}},
        FramingCase{"BlankBeforeTheColon", {"GET / HTTP/1.1\r\nContent-Length : 3\r\n\r\n"}, Result::malformed, {}},
        FramingCase{"ChunkSizeThatIsNoNumber",
                    {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"},
                    Result::malformed,
                    {}},
        FramingCase{"ChunkWithoutItsLineEnd",
                    {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nxy\r\n"},
                    Result::malformed,
                    {}}),
    TestNames::ByName{});

TEST(RequestFraming, AHundredMegabytesOfChunksNeverHoldMoreThanTheLimit)
{
    RequestFraming framing(RequestFraming::Limits{16 * 1024, 64 * 1024});
    const std::string head = "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    framing.append(head.data(), head.size());
    const std::string chunk = "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
    Result result = Result::needMore;
    size_t sent = 0;
    size_t mostHeld = 0;
    while (result == Result::needMore && sent < 100u * 1024 * 1024) {
        framing.append(chunk.data(), chunk.size());
        sent += chunk.size();
        result = framing.next();
        mostHeld = std::max(mostHeld, framing.bufferedBytes());
    }
    EXPECT_EQ(result, Result::bodyTooLarge);
    EXPECT_LE(sent, 64u * 1024 + 2 * chunk.size());
    EXPECT_LE(mostHeld, 64u * 1024 + chunk.size());
}

// A request line past its limit keeps its beginning and its version, and the request goes on to its
// end, flagged; however long the line, what is held stays within the limits, and the next request on
// the connection is read as usual.
TEST(RequestFraming, ARequestLinePastItsLimitIsCutAndTheRequestReadOn)
{
    const RequestFraming::Limits limits{256, 64, 128};
    const std::string start = "POST /?private=true&url=";
    for (const size_t lineBytes : {size_t(129), size_t(4096), size_t(20) * 1024 * 1024}) {
        RequestFraming framing(limits);
        const std::string head = start;
        framing.append(head.data(), head.size());
        EXPECT_EQ(framing.next(), Result::needMore);
        const std::string piece(16 * 1024, 'a');
        size_t sent = start.size();
        size_t mostHeld = 0;
        while (sent < lineBytes) {
            const size_t count = std::min(piece.size(), lineBytes - sent);
            framing.append(piece.data(), count);
            sent += count;
            EXPECT_EQ(framing.next(), Result::needMore);
            mostHeld = std::max(mostHeld, framing.bufferedBytes());
        }
        EXPECT_TRUE(framing.isReadingHead());
        // The line's end and the rest of the head come in slices, the line end split.
        for (const char* slice : {" HTTP/1.1\r", "\nHost: h\r\n", "Content-Length: 2\r\n\r\no"}) {
            framing.append(slice, std::strlen(slice));
            EXPECT_EQ(framing.next(), Result::needMore);
        }
        framing.append("k", 1);
        ASSERT_EQ(framing.next(), Result::complete) << lineBytes;
        EXPECT_LE(mostHeld, limits.requestLineBytes + piece.size());
        EXPECT_TRUE(framing.requestLineWasCut());
        EXPECT_EQ(framing.request(),
                  start + std::string(128 - start.size(), 'a') + " HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\n\r\nok");

        const std::string next = "GET / HTTP/1.1\r\n\r\n";
        framing.append(next.data(), next.size());
        ASSERT_EQ(framing.next(), Result::complete);
        EXPECT_FALSE(framing.requestLineWasCut());
        EXPECT_EQ(framing.request(), "GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    }
}

TEST(RequestFraming, AContinueIsAskedForOnceWhenTheBodyIsAwaited)
{
    RequestFraming framing(smallLimits);
    const std::string head = "POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n";
    EXPECT_FALSE(framing.takeContinueRequest());
    framing.append(head.data(), head.size());
    EXPECT_EQ(framing.next(), Result::needMore);
    EXPECT_TRUE(framing.takeContinueRequest());
    EXPECT_FALSE(framing.takeContinueRequest());
    framing.append("ok", 2);
    EXPECT_EQ(framing.next(), Result::complete);
    EXPECT_FALSE(framing.takeContinueRequest());
    EXPECT_FALSE(framing.isInsideRequest());
}
