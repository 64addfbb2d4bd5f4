#pragma once

#include "core/Nexador.h"
#include "core/records/CategoryRecord.h"

#include <optional>

class State;

// Asks for the shared settings store; the Model answers.
struct ReqSharedState : BaseNexadorRequest {
    using Answer = State*;
    static constexpr const char* className = "ReqSharedState";
};

// Asks for the category with a database id; the history cache answers, none when it has no such category.
struct ReqCategoryRecord : BaseNexadorRequest {
    using Answer = std::optional<CategoryRecord>;
    static constexpr const char* className = "ReqCategoryRecord";

    explicit ReqCategoryRecord(qint32 categoryId) : m_categoryId(categoryId) {}
    qint32 categoryId() const { return m_categoryId; }

private:
    qint32 m_categoryId;
};
