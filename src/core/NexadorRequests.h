#pragma once

#include "core/Nexador.h"

class State;

// Asks for the shared settings store; the Model answers.
struct ReqSharedState : BaseNexadorRequest {
    using Answer = State*;
    static constexpr const char* className = "ReqSharedState";
};
