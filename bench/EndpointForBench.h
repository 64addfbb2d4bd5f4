// The endpoint for browser extensions as the endpoint benchmarks run it: on a free loopback port, on a
// fixed clock.
#pragma once

#include "FakeClock.h"

#include "tracking/Server.h"

#include <cstdio>
#include <memory>

struct EndpointForBench {
    FakeClock clock{1'700'000'000'000};
    std::unique_ptr<Server> server = std::make_unique<Server>(clock, 0);

    // False, said on stderr, when the endpoint could not listen.
    bool isListening() const
    {
        if (server->isListening())
            return true;
        std::fprintf(stderr, "the endpoint did not listen\n");
        return false;
    }
};
