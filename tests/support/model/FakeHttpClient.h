#pragma once

#include "core/HttpClient.h"

#include <vector>

// Records requests and answers them only when a test says so.
class FakeHttpClient final : public HttpClient {
public:
    struct Pending {
        HttpRequest request;
        Completion completion;
    };

    void send(const HttpRequest& request, Completion completion) override
    {
        sent.push_back({request, std::move(completion)});
    }

    // Answers the oldest unanswered request.
    void answer(const HttpResponse& response)
    {
        for (Pending& pending : sent) {
            if (pending.completion) {
                const Completion completion = std::move(pending.completion);
                pending.completion = nullptr;
                completion(response);
                return;
            }
        }
    }

    std::vector<Pending> sent;
};
