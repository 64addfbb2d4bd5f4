#pragma once

#include <QByteArray>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

// Random inputs for a parser: valid inputs and the parser's own tokens (escape sequences, separators,
// encoding names), cut, spliced, flipped and repeated by a generator of fixed seed, so a run that finds a
// fault finds it again. Each test runs its parser on them for a bounded time. (Without valid inputs and
// tokens, it gives random bytes only.)
class RandomInput {
public:
    RandomInput(std::vector<QByteArray> seeds, std::vector<QByteArray> tokens, uint32_t seed = 20240611)
        : m_seeds(std::move(seeds)), m_tokens(std::move(tokens)), m_random(seed)
    {
    }

    // One of the valid inputs with one to eight changes.
    QByteArray next()
    {
        QByteArray bytes = m_seeds[below(m_seeds.size())];
        const size_t changes = 1 + below(8);
        for (size_t change = 0; change < changes; ++change)
            mutate(bytes);
        return bytes;
    }

    // A number in [0, bound).
    size_t below(size_t bound)
    {
        return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(m_random);
    }

    QByteArray randomBytes(size_t count)
    {
        QByteArray bytes(static_cast<qsizetype>(count), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(below(256));
        return bytes;
    }

private:
    void mutate(QByteArray& bytes)
    {
        const auto at = static_cast<qsizetype>(below(static_cast<size_t>(bytes.size()) + 1));
        switch (below(8)) {
        case 0: // a bit flipped
            if (!bytes.isEmpty())
                bytes[at % bytes.size()] = static_cast<char>(bytes[at % bytes.size()] ^ (1 << below(8)));
            break;
        case 1: // a byte replaced
            if (!bytes.isEmpty())
                bytes[at % bytes.size()] = static_cast<char>(below(256));
            break;
        case 2: // random bytes put in
            bytes.insert(at, randomBytes(1 + below(8)));
            break;
        case 3: // a token put in
            bytes.insert(at, m_tokens[below(m_tokens.size())]);
            break;
        case 4: // a piece taken out
            bytes.remove(at, static_cast<qsizetype>(1 + below(16)));
            break;
        case 5: // cut short
            bytes.truncate(at);
            break;
        case 6: { // a piece repeated
            const QByteArray piece = bytes.mid(at, static_cast<qsizetype>(1 + below(16)));
            bytes.insert(at, piece.repeated(static_cast<qsizetype>(1 + below(64))));
            break;
        }
        default: { // spliced with another valid input
            const QByteArray& other = m_seeds[below(m_seeds.size())];
            bytes = bytes.left(at) + other.mid(static_cast<qsizetype>(below(static_cast<size_t>(other.size()) + 1)));
            break;
        }
        }
    }

    std::vector<QByteArray> m_seeds;
    std::vector<QByteArray> m_tokens;
    std::mt19937 m_random;
};

// Runs the check on the generator's inputs until the time is up (or the count is reached) and says how
// many it ran. A fault ends the program through the sanitizers; the check adds what it expects of any
// answer.
template <typename Check> int runRandomInputs(RandomInput& input, std::chrono::milliseconds time, int most, Check check)
{
    const auto end = std::chrono::steady_clock::now() + time;
    int count = 0;
    while (count < most && std::chrono::steady_clock::now() < end) {
        check(input.next());
        ++count;
    }
    ::testing::Test::RecordProperty("random_inputs", count);
    return count;
}
