#pragma once

#include <cstddef>
#include <string>

// Cuts the bytes a client sends into whole HTTP/1.1 requests before anything else looks at them, and
// refuses at once what would have no end or too large an end. A request's body is framed as RFC 7230
// section 3.3.3 says: by Transfer-Encoding chunked (decoded here), by Content-Length, or, with neither,
// there is none. Each whole request comes out rewritten with the plain length of its body, so what
// reads it next never meets chunks or waits for a body that is not coming. Bytes after a request stay
// for the next one (pipelining). Memory stays bounded by the limits, however much a client sends.
//
// A request line longer than its limit is not refused outright: its beginning (the method and the
// start of the target) is kept, the rest of the line is read past, and the request goes on as any
// other, flagged as cut, so that whoever answers it knows what its headers say (who sent it).
class RequestFraming {
public:
    struct Limits {
        // The header lines; also the chunked body's trailer lines.
        size_t headBytes = 16 * 1024;
        // The body, however it is sent.
        size_t bodyBytes = 64 * 1024;
        // The request line (method, target, version); a longer one is cut.
        size_t requestLineBytes = 8 * 1024;
    };

    // Of a request line past its limit, this much of its beginning is kept.
    static constexpr size_t keptBytesOfCutLine = 4 * 1024;

    enum class Result {
        // Not a whole request yet.
        needMore,
        // A whole request was taken out; it is in `request()`.
        complete,
        // The head, or the chunked body's trailers, grew past the limit (431).
        headTooLarge,
        // The body is, or would become, larger than the limit (413).
        bodyTooLarge,
        // The request's framing cannot be read (400).
        malformed,
    };

    explicit RequestFraming(Limits limits);

    // The value of a hexadecimal digit; -1 for any other character.
    static int hexDigitValue(char c);

    // Bytes as they arrived.
    void append(const char* data, size_t size);
    // Reads on in what arrived. After an outcome other than needMore and complete, the connection can
    // only be answered and closed.
    Result next();
    // The whole request `next` last gave: its head without Content-Length, Transfer-Encoding and Expect,
    // a Content-Length of the body's real size, and the body.
    const std::string& request() const { return m_request; }
    // Whether that request's line was cut: it then holds the line's beginning and its version only.
    bool requestLineWasCut() const { return m_requestLineWasCut; }

    // True once per request that waits for "100 Continue" before it sends its body.
    bool takeContinueRequest();
    // Whether a request has begun: bytes that belong to no finished request are buffered.
    bool isInsideRequest() const { return !m_buffer.empty() || m_phase != Phase::head; }
    // Whether the end of the head of the request under way (if any) is still to come.
    bool isReadingHead() const { return m_phase == Phase::head || m_phase == Phase::restOfLongLine; }
    // Bytes held for the request in progress (for the bound on memory).
    size_t bufferedBytes() const { return m_buffer.size() + m_body.size(); }

private:
    enum class Phase { head, restOfLongLine, lengthBody, chunkSize, chunkData, chunkDataEnd, trailers };

    Result readHead();
    Result cutRequestLine();
    Result readPastRestOfLongLine();
    Result readChunks();
    Result finish();
    void startOver();

    Limits m_limits;
    std::string m_buffer;
    Phase m_phase = Phase::head;
    // Where the search for the end of the head goes on.
    size_t m_searched = 0;
    // Where the header lines begin, once the request line is whole.
    size_t m_lineEnd = std::string::npos;
    // Of a request line being cut: its beginning, and the last bytes read past (its version).
    bool m_lineCut = false;
    std::string m_cutLineStart;
    std::string m_cutLineEnd;
    std::string m_head;
    std::string m_body;
    size_t m_bodyLength = 0;
    size_t m_chunkLeft = 0;
    size_t m_trailerBytes = 0;
    bool m_expectsContinue = false;
    bool m_continueTaken = false;
    std::string m_request;
    bool m_requestLineWasCut = false;
};
