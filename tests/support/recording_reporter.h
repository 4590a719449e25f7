#pragma once

#include "widgets/guard.h"

#include <QStringList>

// Collects the error boxes that would have been shown, for as long as it lives.
class RecordingReporter final : public widgets::ErrorReporter {
public:
    RecordingReporter() { widgets::setErrorReporter(this); }
    ~RecordingReporter() override { widgets::setErrorReporter(nullptr); }
    RecordingReporter(const RecordingReporter&) = delete;
    RecordingReporter& operator=(const RecordingReporter&) = delete;

    void report(const QString& message) override { messages << message; }

    QStringList messages;
};
