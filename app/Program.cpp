#include "app/Program.h"

#include "app/UfrmMain.h"
#include "app/UfrmSplash.h"
#include "app/database_probe.h"
#include "assets/assets.h"
#include "data/UdtmMain.h"
#include "data/program_folder.h"
#include "dataset/client_library.h"
#include "process/termination.h"
#include "widgets/guard.h"
#include "widgets/plaintextboxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QSettings>
#include <QSocketNotifier>
#include <QStyle>
#include <QTranslator>

#ifndef _WIN32
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <typeinfo>
#include <utility>

namespace app {
namespace {

QString errorKind(const std::exception& error)
{
    int status = 0;
    const char* mangled = typeid(error).name();
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

bool g_terminationReceived = false;

// Reads the held termination signals in whichever message loop runs, a box's during start-up
// included, and ends them all. Windows has no such signals.
void endOnTerminationSignals()
{
#ifndef _WIN32
    const sigset_t held = process::terminationSignals();
    const int signalFile = signalfd(-1, &held, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFile < 0)
        return;
    auto* notifier = new QSocketNotifier(signalFile, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [signalFile] {
        signalfd_siginfo received {};
        while (read(signalFile, &received, sizeof received) == ssize_t(sizeof received)) {
        }
        g_terminationReceived = true;
        QCoreApplication::exit(0); // quit() would end no loop before the main one runs
    });
#endif
}

QtMessageHandler qtMessages = nullptr;

// What Qt says while it connects to the display, passed on once it has connected: without a
// display, its warnings only say the same as ours, before it.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage>& heldMessages()
{
    static QList<HeldMessage> held;
    return held;
}

// Qt's report that it found no display is fatal: Qt aborts right after it. It names the platform
// plugin that could not start.
void endWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg || !message.contains(QLatin1String("platform plugin"))) {
        heldMessages().append({type, context.category, message});
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "Verdalia: nenhuma tela gráfica foi encontrada (DISPLAY %s). No graphical display was found.\n",
                 display.isEmpty() ? "não definida" : ("= " + display).constData());
    // Nothing of the program exists yet, and Qt is half built: leave without running its teardown.
    std::_Exit(1);
}

// Runs `work` once `window` has painted for the first time, from the message loop.
void afterFirstPaint(QWidget& window, std::function<void()> work)
{
    class FirstPaint final : public QObject {
    public:
        FirstPaint(std::function<void()> work, QObject* window) : QObject(window), m_work(std::move(work)) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                QMetaObject::invokeMethod(qApp, std::move(m_work), Qt::QueuedConnection);
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> m_work;
    };
    window.installEventFilter(new FirstPaint(std::move(work), &window));
}

bool hasScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

std::unique_ptr<QTranslator> installQtTranslation()
{
    auto translator = std::make_unique<QTranslator>();
    const QString translation = QStringLiteral("qtbase_pt_BR");
    if (!translator->load(translation, QString::fromStdString(programFolder()) + QStringLiteral("translations"))
        && !translator->load(translation, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

Program::Program(process::OwnChild databaseProbe) : m_databaseProbe(std::move(databaseProbe))
{
    QApplication::setApplicationName(QStringLiteral("verdalia"));
    QApplication::setApplicationDisplayName(QStringLiteral("Verdalia"));
    m_qtTranslation = installQtTranslation();
    assets::init();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/verdalia.png")));

    m_splash = std::make_unique<TfrmSplash>();
    m_data = std::make_unique<TdtmMain>([](const std::exception& error) { widgets::reportError(error); });
    m_probeReaper.setInterval(std::chrono::milliseconds(50));
    QObject::connect(&m_probeReaper, &QTimer::timeout, &m_probeReaper, [this] {
        if (m_databaseProbe.reap())
            m_probeReaper.stop();
    });
    const auto probed = waitForProbe(m_databaseProbe, m_data->databaseFile);
    m_data->databaseDamage = probed.damage;
    m_data->attachAfterStart = probed.attached;
    if (!probed.attached) // refused, ended or never started: no word is to come
        reapProbeOnceEnded();
    m_main = std::make_unique<TfrmMain>();
}

Program::~Program() = default;

void Program::reapProbeOnceEnded()
{
    if (!m_databaseProbe.reap())
        m_probeReaper.start();
}

int Program::exec()
{
    m_splash->show();
    if (m_data->attachAfterStart)
        afterFirstPaint(*m_splash, [this] { widgets::guarded([this] { attachOnceRead(); }); });
    return QApplication::exec();
}

void Program::attachOnceRead()
{
    m_data->databaseDamage = waitForProbe(m_databaseProbe, m_data->databaseFile).damage;
    reapProbeOnceEnded();
    m_data->finishAttaching();
}

QString lastResortText(const std::exception& error)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral("Exception %1 in module %2.\n%3")
        .arg(errorKind(error), program, widgets::errorBoxText(QString::fromUtf8(error.what())));
}

void reportLastResort(const std::exception& error)
{
    const QString text = lastResortText(error);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (hasScreen()) {
        // Window titles carry the display name after them; this caption stands alone.
        QGuiApplication::setApplicationDisplayName(QString());
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

void neverStartASessionBus()
{
#ifndef _WIN32 // Windows has no session bus
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = "/run/user/" + QByteArray::number(getuid());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (runtime + "/bus").toPercentEncoding("/", "~"));
#endif
}

std::unique_ptr<QApplication> connectToDisplay(int& argc, char** argv)
{
#ifdef _WIN32
    // FreeType draws the text on Windows too, so that both programs set the same pixels.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif
    qtMessages = qInstallMessageHandler(endWithoutDisplay);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(qtMessages);
    for (const HeldMessage& message : std::exchange(heldMessages(), {}))
        qtMessages(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()), message.text);
#ifdef _WIN32
    // Linux draws the controls with Fusion in its own colours; the same style and palette here
    // give the same pixels, whatever colours the visitor's Windows has.
    if (QStyle* fusion = QApplication::setStyle(QStringLiteral("Fusion")))
        QApplication::setPalette(fusion->standardPalette());
#endif
    widgets::showMessageBoxesAsPlainText(*application);
    return application;
}

void keepQtFromWriting()
{
    // Qt's file dialog saves its state in the user's QtProject.conf whenever it closes; a folder
    // that nobody, root included, can make takes the user's settings, so none is ever written.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));

#ifndef _WIN32 // Qt's runtime folder is a Linux one
    // Without XDG_RUNTIME_DIR Qt makes /tmp/runtime-USER at start-up and warns about it. The
    // engine's lock folder, which every run has, is private to the user as a runtime folder must be.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    try {
        dataset::ClientLibrary::useOwnLockFolder();
    } catch (const std::exception&) {
        return; // the data module reports it
    }
    const char* lockFolder = std::getenv("FIREBIRD_LOCK");
    struct stat info {};
    if (lockFolder && stat(lockFolder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
        && (info.st_mode & 07777) == 0700)
        setenv("XDG_RUNTIME_DIR", lockFolder, 1);
#endif
}

int runProgram(process::OwnChild databaseProbe)
{
    endOnTerminationSignals();
    std::unique_ptr<Program> program;
    try {
        program = std::make_unique<Program>(std::move(databaseProbe));
    } catch (const std::exception& error) {
        reportLastResort(error);
        return 1;
    }
    // A signal during start-up (while its error box showed, say) ends the run as the exit
    // hotspot does, without the start window.
    if (g_terminationReceived)
        return 0;
    return program->exec();
}

} // namespace app
