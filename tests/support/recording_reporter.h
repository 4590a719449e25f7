#pragma once

#include "widgets/guard.h"

#include <QStringList>

// Collects the error boxes that would have been shown, for as long as it lives.
class RecordingReporter final : public widgets::ErrorReporter {
public:
    RecordingReporter() : m_previous(widgets::setErrorReporter(this)) {}
    ~RecordingReporter() override { widgets::setErrorReporter(m_previous); }
    RecordingReporter(const RecordingReporter&) = delete;
    RecordingReporter& operator=(const RecordingReporter&) = delete;

    void report(const QString& message) override { messages << message; }

    QStringList messages;

private:
    widgets::ErrorReporter* m_previous;
};
