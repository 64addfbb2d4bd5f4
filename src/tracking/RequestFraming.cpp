/*
 * Splits the bytes appended from one connection into whole requests, one per call of next(), which
 * dispatches on m_phase. readHead finds the request line and the blank line that ends the head,
 * and picks the body's framing. The length-body branch of next() or readChunks then gathers the
 * body, and finish builds the rewritten request. startOver resets per-request state but keeps
 * m_buffer, which may already hold the next request. A request line past its limit goes through
 * cutRequestLine and readPastRestOfLongLine, which put a short line back into m_buffer and
 * re-enter readHead with m_lineEnd already set.
 */
#include "tracking/RequestFraming.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

// A chunk-size line is a few hex digits and perhaps an extension; anything longer is not one.
constexpr size_t longestChunkSizeLine = 1024;
// More hex digits than this is more than any limit allows.
constexpr size_t mostChunkSizeDigits = 8;
// Of the end of a cut request line, enough to hold its version.
constexpr size_t keptBytesOfCutLineEnd = 32;

// Lowers byte by byte; the unsigned char parameter keeps bytes above 0x7F from reaching tolower as
// negative values, which would be undefined.
std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Only spaces and tabs are stripped, from both ends; an all-blank input gives an empty view.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A line without its end ("\r\n" or "\n").
std::string_view withoutLineEnd(std::string_view line)
{
    // Drops "\n" and then "\r", so both "\r\n" and "\n" endings go, and so does a lone trailing
    // "\r".
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace

RequestFraming::RequestFraming(Limits limits) : m_limits(limits) {}

int RequestFraming::hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void RequestFraming::append(const char* data, size_t size)
{
    m_buffer.append(data, size);
}

RequestFraming::Result RequestFraming::next()
{
    if (m_phase == Phase::head)
        return readHead();
    if (m_phase == Phase::restOfLongLine)
        return readPastRestOfLongLine();
    if (m_phase == Phase::lengthBody) {
        // Takes no more than the body still lacks, so pipelined bytes stay buffered: with a length
        // of 10, 4 bytes held and 20 buffered, it takes 6 and leaves 14.
        const size_t taken = std::min(m_bodyLength - m_body.size(), m_buffer.size());
        m_body.append(m_buffer, 0, taken);
        m_buffer.erase(0, taken);
        return m_body.size() == m_bodyLength ? finish() : Result::needMore;
    }
    return readChunks();
}

RequestFraming::Result RequestFraming::readHead()
{
    // Empty lines before a request line are left over from the client's last request.
    while (m_searched == 0 && !m_buffer.empty() && (m_buffer.front() == '\n' || m_buffer.rfind("\r\n", 0) == 0))
        m_buffer.erase(0, m_buffer.front() == '\n' ? 1 : 2);
    // npos means the request line's end is not found yet; once it is, later calls only look for
    // the head's end, and m_searched spares rescanning bytes already seen.
    if (m_lineEnd == std::string::npos) {
        const size_t lineEnd = m_buffer.find('\n', m_searched);
        // A line still without '\n' is cut as soon as the buffer passes the limit, so it cannot
        // grow without bound. With a limit of 8192, a '\n' at index 8193 means 8193 bytes before
        // it, and the line is cut.
        if (lineEnd == std::string::npos ? m_buffer.size() > m_limits.requestLineBytes
                                         : lineEnd > m_limits.requestLineBytes)
            return cutRequestLine();
        if (lineEnd == std::string::npos) {
            m_searched = m_buffer.size();
            return Result::needMore;
        }
        m_lineEnd = lineEnd + 1;
        m_searched = m_lineEnd;
    }
    // The blank line that ends the head may follow the request line's own line end at once.
    const size_t from = m_searched > 3 ? m_searched - 3 : 0;
    const size_t crlf = m_buffer.find("\r\n\r\n", from);
    const size_t lf = m_buffer.find("\n\n", from);
    // npos is the largest size_t, so min picks whichever terminator comes first; end is the index
    // just past it.
    const size_t end = std::min(crlf == std::string::npos ? crlf : crlf + 4, lf == std::string::npos ? lf : lf + 2);
    if (end == std::string::npos) {
        m_searched = m_buffer.size();
        // Counted from m_lineEnd, so the request line is held to its own limit and not to
        // headBytes.
        return m_buffer.size() - m_lineEnd > m_limits.headBytes ? Result::headTooLarge : Result::needMore;
    }
    if (end - m_lineEnd > m_limits.headBytes)
        return Result::headTooLarge;

    const std::string head = m_buffer.substr(0, end);
    m_buffer.erase(0, end);
    m_searched = 0;

    std::string_view rest(head);
    const size_t firstEnd = rest.find('\n');
    // The first line's end is rewritten as "\r\n". firstEnd is never npos here, since head ends
    // with a line end.
    m_head = std::string(withoutLineEnd(rest.substr(0, firstEnd + 1))) + "\r\n";
    rest.remove_prefix(firstEnd + 1);

    std::optional<size_t> contentLength;
    bool chunked = false;
    bool hasTransferEncoding = false;
    while (!rest.empty()) {
        const size_t lineEnd = rest.find('\n');
        const std::string_view line = withoutLineEnd(rest.substr(0, lineEnd + 1));
        rest.remove_prefix(lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1);
        // The blank line that ends the head.
        if (line.empty())
            continue;
        // A folded line or a name with blanks can be read two ways; neither is taken.
        const size_t colon = line.find(':');
        if (line.front() == ' ' || line.front() == '\t' || colon == std::string_view::npos || colon == 0 ||
            line.substr(0, colon).find_first_of(" \t") != std::string_view::npos)
            return Result::malformed;
        // The name is lowered so the header checks below match whatever case the client used.
        const std::string name = lowerCase(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return Result::malformed;
            // Longer than any limit: no need to read the number to the end.
            const size_t length = value.size() > 15 ? SIZE_MAX : std::stoull(std::string(value));
            if (contentLength && *contentLength != length)
                return Result::malformed;
            contentLength = length;
        } else if (name == "transfer-encoding") {
            // Only the plain chunked coding is understood; a second header could hide another.
            if (hasTransferEncoding || lowerCase(value) != "chunked")
                return Result::malformed;
            hasTransferEncoding = true;
            chunked = true;
        } else if (name == "expect") {
            if (lowerCase(value) == "100-continue")
                m_expectsContinue = true;
        } else {
            // Headers other than the three handled above are kept in order; finish writes its own
            // Content-Length in their place.
            m_head.append(line);
            m_head.append("\r\n");
        }
    }
    // Both lengths at once is how one request is smuggled inside another.
    if (chunked && contentLength)
        return Result::malformed;
    if (chunked) {
        m_phase = Phase::chunkSize;
        return readChunks();
    }
    if (contentLength && *contentLength > m_limits.bodyBytes)
        return Result::bodyTooLarge;
    m_bodyLength = contentLength.value_or(0);
    if (m_bodyLength == 0)
        return finish();
    m_phase = Phase::lengthBody;
    // Goes through next() so that body bytes already buffered are taken at once.
    return next();
}

RequestFraming::Result RequestFraming::cutRequestLine()
{
    m_lineCut = true;
    // The buffer holds more than requestLineBytes bytes here, so this keeps exactly the smaller of
    // the two limits.
    m_cutLineStart = m_buffer.substr(0, std::min(keptBytesOfCutLine, m_limits.requestLineBytes));
    m_cutLineEnd.clear();
    m_buffer.erase(0, m_cutLineStart.size());
    m_phase = Phase::restOfLongLine;
    return readPastRestOfLongLine();
}

RequestFraming::Result RequestFraming::readPastRestOfLongLine()
{
    const size_t lineEnd = m_buffer.find('\n');
    m_cutLineEnd.append(m_buffer, 0, lineEnd == std::string::npos ? m_buffer.size() : lineEnd);
    // Only the last 32 bytes read past are kept, so memory stays bounded however long the line is.
    if (m_cutLineEnd.size() > keptBytesOfCutLineEnd)
        m_cutLineEnd.erase(0, m_cutLineEnd.size() - keptBytesOfCutLineEnd);
    if (lineEnd == std::string::npos) {
        m_buffer.clear();
        return Result::needMore;
    }
    m_buffer.erase(0, lineEnd + 1);
    // The line again, as its beginning and its version, in front of the header lines.
    const std::string_view end = withoutLineEnd(m_cutLineEnd);
    // The version is whatever follows the last blank: "GET /aaa…" and "…aaa HTTP/1.1" become "GET
    // /aaa… HTTP/1.1\r\n". With no blank, the version is empty.
    const size_t blank = end.rfind(' ');
    const std::string line = m_cutLineStart + " " +
                             std::string(blank == std::string_view::npos ? std::string_view() : end.substr(blank + 1)) +
                             "\r\n";
    m_buffer.insert(0, line);
    // readHead sees the rebuilt line as already found and goes on looking for the head's end just
    // after it.
    m_lineEnd = line.size();
    m_searched = m_lineEnd;
    m_cutLineStart.clear();
    m_cutLineEnd.clear();
    m_phase = Phase::head;
    return readHead();
}

RequestFraming::Result RequestFraming::readChunks()
{
    for (;;) {
        switch (m_phase) {
        case Phase::chunkSize: {
            const size_t lineEnd = m_buffer.find('\n');
            if (lineEnd == std::string::npos)
                return m_buffer.size() > longestChunkSizeLine ? Result::malformed : Result::needMore;
            if (lineEnd > longestChunkSizeLine)
                return Result::malformed;
            const std::string_view line = withoutLineEnd(std::string_view(m_buffer).substr(0, lineEnd + 1));
            size_t digits = 0;
            size_t size = 0;
            // Reading stops at the first non-hex character; a ninth digit is refused before size
            // could overflow. "1a;x=y" gives 26, with ";x=y" left as an extension.
            while (digits < line.size() && hexDigitValue(line[digits]) >= 0) {
                if (digits == mostChunkSizeDigits)
                    return Result::bodyTooLarge;
                size = size * 16 + static_cast<size_t>(hexDigitValue(line[digits]));
                ++digits;
            }
            const std::string_view after = trimmed(line.substr(digits));
            if (digits == 0 || (!after.empty() && after.front() != ';'))
                return Result::malformed;
            m_buffer.erase(0, lineEnd + 1);
            if (size == 0) {
                m_phase = Phase::trailers;
                break;
            }
            // Compared against the room still left, so no sum can overflow; every chunk together
            // stays within bodyBytes.
            if (size > m_limits.bodyBytes - m_body.size())
                return Result::bodyTooLarge;
            m_chunkLeft = size;
            m_phase = Phase::chunkData;
            break;
        }
        case Phase::chunkData: {
            const size_t taken = std::min(m_chunkLeft, m_buffer.size());
            m_body.append(m_buffer, 0, taken);
            m_buffer.erase(0, taken);
            m_chunkLeft -= taken;
            if (m_chunkLeft > 0)
                return Result::needMore;
            m_phase = Phase::chunkDataEnd;
            break;
        }
        case Phase::chunkDataEnd:
            // Chunk data must be followed by a line end. A buffer holding only "\r" may be the
            // first half of "\r\n", so it waits.
            if (m_buffer.rfind("\r\n", 0) == 0) {
                m_buffer.erase(0, 2);
            } else if (!m_buffer.empty() && m_buffer.front() == '\n') {
                m_buffer.erase(0, 1);
            } else if (m_buffer.empty() || m_buffer == "\r") {
                return Result::needMore;
            } else {
                return Result::malformed;
            }
            m_phase = Phase::chunkSize;
            break;
        case Phase::trailers: {
            const size_t lineEnd = m_buffer.find('\n');
            if (lineEnd == std::string::npos)
                return m_trailerBytes + m_buffer.size() > m_limits.headBytes ? Result::headTooLarge : Result::needMore;
            m_trailerBytes += lineEnd + 1;
            if (m_trailerBytes > m_limits.headBytes)
                return Result::headTooLarge;
            // Trailer fields are not used: they are read past.
            const bool last = withoutLineEnd(std::string_view(m_buffer).substr(0, lineEnd + 1)).empty();
            m_buffer.erase(0, lineEnd + 1);
            if (last)
                return finish();
            break;
        }
        // Only chunk phases are routed here by next(), and those are all handled above.
        default:
            return Result::malformed;
        }
    }
}

RequestFraming::Result RequestFraming::finish()
{
    m_request = m_head;
    // The body's real size replaces any framing the client sent: chunks of 5 and 3 bytes give
    // "Content-Length: 8".
    m_request.append("Content-Length: ").append(std::to_string(m_body.size())).append("\r\n\r\n");
    m_request.append(m_body);
    // Copied before startOver clears m_lineCut, so requestLineWasCut() matches request() until the
    // next finish.
    m_requestLineWasCut = m_lineCut;
    startOver();
    return Result::complete;
}

void RequestFraming::startOver()
{
    m_phase = Phase::head;
    m_searched = 0;
    m_lineEnd = std::string::npos;
    m_lineCut = false;
    m_head.clear();
    m_body.clear();
    // Frees a large body's memory between requests. m_buffer is left alone because it may hold the
    // next request.
    m_body.shrink_to_fit();
    m_bodyLength = 0;
    m_chunkLeft = 0;
    m_trailerBytes = 0;
    m_expectsContinue = false;
    m_continueTaken = false;
}

bool RequestFraming::takeContinueRequest()
{
    // True only after the head is read and only once per request. For a head with "Expect:
    // 100-continue" and a Content-Length of 10, the first call in lengthBody returns true and the
    // second returns false.
    if (!m_expectsContinue || m_continueTaken || m_phase == Phase::head)
        return false;
    m_continueTaken = true;
    return true;
}
