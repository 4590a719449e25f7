#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace widgets {

// Where failures go. The default shows the standard error box; tests install their own.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void report(const QString& message) = 0;
};

// Installs a reporter (nullptr restores the standard error box). Returns the previous one.
ErrorReporter* setErrorReporter(ErrorReporter* reporter);

// The body of the error box: the message, with a "." appended when its last character sorts
// after "." (so a message ending in "." or in a space is shown unchanged).
QString errorBoxText(const QString& message);

// Reports an error through the installed reporter.
void reportError(const std::exception& error);
void reportError(const QString& message);

// The wait cursor for as long as it lives: the handlers run their queries on this thread, so the
// pointer says the program is busy until the handler returns.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown = false;
};

// Runs an event handler; a failure abandons the rest of it and is reported, and the program
// goes on. Every handler of the program runs through here. The wait cursor shows while the
// handler runs and is gone before an error box.
template <typename Handler>
void guarded(Handler&& handler) noexcept
{
    try {
        const WaitCursor busy;
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        reportError(error);
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
}

} // namespace widgets
