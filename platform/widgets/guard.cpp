#include "widgets/guard.h"

#include "text/windows1252.h"

#include <QApplication>
#include <QMessageBox>

namespace widgets {
namespace {

class MessageBoxReporter final : public ErrorReporter {
public:
    void report(const QString& message) override
    {
        QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                        errorBoxText(message), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText); // messages name files, whose names may hold markup
        box.exec();
    }
};

MessageBoxReporter g_messageBox;
ErrorReporter* g_reporter = &g_messageBox;

// Engine texts are UTF-8: file names in the system's encoding, data in the connection's. Bytes that
// are not UTF-8 are read as Windows-1252.
QString messageText(const char* what)
{
    const QByteArray bytes(what);
    const QString utf8 = QString::fromUtf8(bytes);
    return utf8.contains(QChar::ReplacementCharacter) ? text::fromCp1252(bytes.toStdString()) : utf8;
}

} // namespace

WaitCursor::WaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (m_shown)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}

ErrorReporter* setErrorReporter(ErrorReporter* reporter)
{
    ErrorReporter* previous = g_reporter == &g_messageBox ? nullptr : g_reporter;
    g_reporter = reporter ? reporter : &g_messageBox;
    return previous;
}

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void reportError(const std::exception& error)
{
    reportError(messageText(error.what()));
}

void reportError(const QString& message)
{
    g_reporter->report(message);
}

} // namespace widgets
