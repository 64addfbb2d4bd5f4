#pragma once

#include "core/records/CategoryRecord.h"

#include <QMap>
#include <QtGlobal>

class State;

// The part of the model that the shared view models read: the settings store, the categories and
// when the report totals were last rebuilt. The model implements it; tests give a fake.
class ModelAccess {
public:
    virtual ~ModelAccess() = default;

    // The settings and live state, or none when the model could not set itself up.
    virtual State* state() const = 0;
    // Unix seconds of the last rebuild of the report totals.
    virtual qint64 lastTotalsUpdate() const = 0;
    // Category id -> category.
    virtual QMap<int, CategoryRecord> findAllCategories() = 0;
};
