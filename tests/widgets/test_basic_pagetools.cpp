// The tools on a shown page: finding in it (accents, counts, wrap-around, Esc), its text size,
// its context menu, and saving it as a PDF whose text is text.

#include "widgets/error.h"
#include "widgets/findbar.h"
#include "widgets/pagetools.h"
#include "widgets/panel.h"
#include "widgets/webbrowser.h"

#include "support/recording_reporter.h"
#include "support/wheel.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QScopeGuard>
#include <QTimer>

#include <sys/stat.h>

#include <functional>
#include <memory>

using widgets::PageTools;

namespace {

// Decodes the literals as UTF-8, which the accented, Cyrillic and Greek samples need.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList texts(std::initializer_list<const char*> utf8Texts)
{
    QStringList list;
    for (const char* utf8 : utf8Texts)
        list << text(utf8);
    return list;
}

// Runs `act` on the modal dialog once it shows. A dialog still open afterwards, or one that
// never shows, is rejected in the end, so that a failing test fails instead of waiting forever.
void whenDialogShows(std::function<void(QDialog&)> act)
{
    // A modal dialog blocks its caller, so the action has to come from a timer, which the dialog's
    // own event loop keeps firing. Call this before whatever opens the dialog.
    auto* timer = new QTimer(QCoreApplication::instance());
    // The counter is shared because the lambda cannot change its own copies. At 10 ms a tick, 500
    // ticks give the dialog about five seconds.
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog && ++*waited < 500)
            return;
        // Stopped before `act` runs, since `act` may open a further dialog whose event loop would
        // fire the timer again. The deletion is deferred because the running lambda belongs to the
        // timer's connection.
        timer->stop();
        timer->deleteLater();
        if (!dialog)
            return;
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start(10);
}

// The word for sugar stands here four times, in this order: "Açúcar", "AÇÚCAR", "acucar",
// "açúcar". The counts and selections expected by the find tests rest on that order, and the sizes
// expected by the zoom tests on the 10pt body.
const QByteArray kPage = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                         "<title>Trabalho 7</title><style>body { font-size: 10pt; } h1 { font-size: 14pt; }</style>"
                         "</head><body><h1>Açúcar mascavo na agroindústria familiar</h1>"
                         "<p>O AÇÚCAR e a rapadura; o acucar refinado.</p>"
                         "<p>Produção de açúcar orgânico.</p>"
                         "<p>Сахар и ЁЛКА; Ζάχαρη.</p></body></html>";
// Holds no form of the word searched for, and its text has the same 10pt size as the first page's.
const QByteArray kOtherPage = "<html><head><style>body { font-size: 10pt; }</style></head>"
                              "<body><p>Outra página, sem a palavra.</p></body></html>";

// A page of the main window in small: the browser over a navigation bar with a button.
struct Page {
    // The order matters: the files must exist before navigate() reads one, and the window must be
    // active before the view can take the keyboard focus that the tests check.
    Page()
    {
        write(QStringLiteral("trab_7.htm"), kPage);
        write(QStringLiteral("trab_8.htm"), kOtherPage);
        page.resize(741, 441);
        browser = new widgets::WebBrowser(&page);
        browser->setGeometry(0, 0, 741, 401);
        bar = new widgets::Panel(&page);
        bar->setGeometry(0, 401, 741, 40);
        bar->setColor(QColor(0, 153, 57));
        bar->setFontColor(Qt::white);
        tools = new PageTools(*browser, *bar);
        browser->navigate(path(QStringLiteral("trab_7.htm")));
        page.show();
        page.activateWindow();
        if (!QTest::qWaitForWindowActive(&page))
            qFatal("window not active");
        view()->setFocus();
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    void write(const QString& name, const QByteArray& contents) const
    {
        // A short write counts as a failure too. The file is closed when `file` goes out of scope,
        // so the contents are on disk when the browser reads them.
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write the fixture");
    }
    QTextBrowser* view() const { return browser->view(); }
    widgets::FindBar& findBar() const { return tools->findBar(); }
    // Finding is judged by the selection it leaves in the document; with nothing selected this is
    // empty.
    QString selected() const { return view()->textCursor().selectedText(); }
    // The size of the first letter of the paragraph that starts with `start`.
    qreal sizeOf(const QString& start) const
    {
        // The first matching block decides. `start` must not be empty: a block that begins with
        // some text has a first fragment to read the format from. Without a match the result is
        // -1, which equals no expected size.
        for (QTextBlock block = view()->document()->begin(); block.isValid(); block = block.next())
            if (block.text().startsWith(start))
                return block.begin().fragment().charFormat().font().pointSizeF();
        return -1;
    }

    // Declared before `page`, and so destroyed after it: the widgets are gone by the time the
    // folder is removed.
    QTemporaryDir folder{QCoreApplication::applicationDirPath() + QStringLiteral("/pages-XXXXXX")}; // the browser reads no other
    QWidget page;
    widgets::WebBrowser* browser = nullptr;
    widgets::Panel* bar = nullptr;
    PageTools* tools = nullptr;
};

} // namespace

// Each test builds its own Page, with a new folder and new tools, so a search, a zoom or a saved
// file does not carry over from one row to the next.
class TestPageTools : public QObject {
    Q_OBJECT

private slots:
    void findsWithoutCaseOrAccentsAndGoesRound_data();
    void findsWithoutCaseOrAccentsAndGoesRound();
    void escapeHidesTheBarAndGivesTheNavigationBarBack();
    void findBarFollowsANewPage();
    void textSizeKeysScaleThePageForTheRun_data();
    void textSizeKeysScaleThePageForTheRun();
    void contextMenuOffersPrintAndPdf();
    void savedPdfHoldsThePageText();
    void aPdfThatCannotBeWrittenIsReportedAndLeavesNothing();
    void saveDialogIsTheOneWriter_data();
    void saveDialogIsTheOneWriter();
    void anExistingFileIsReplacedOnlyWhenTheVisitorSaysSo_data();
    void anExistingFileIsReplacedOnlyWhenTheVisitorSaysSo();
    void ctrlPShowsThePrintDialog();
};

void TestPageTools::findsWithoutCaseOrAccentsAndGoesRound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("keys");     // after typing: Enter, F3, Shift+F3 or Shift+Enter
    QTest::addColumn<QStringList>("statuses"); // after typing, then after each key
    QTest::addColumn<QString>("selected");
    QTest::newRow("accents and case aside") << text("acucar") << QStringList() << texts({"1 de 4"}) << text("Açúcar");
    // Typing already selects the first match; the four keys then lead through 2, 3 and 4 back to
    // 1, the "Açúcar" of the heading.
    QTest::newRow("Enter and F3 to the next, round the end")
        << text("acucar") << texts({"Enter", "F3", "F3", "Enter"})
        << texts({"1 de 4", "2 de 4", "3 de 4", "4 de 4", "1 de 4"}) << text("Açúcar");
    // Going back from match 1 leads to 4 and then to 3, which is the unaccented "acucar".
    QTest::newRow("Shift+F3 to the previous, round the start")
        << text("acucar") << texts({"Shift+F3", "Shift+Enter"}) << texts({"1 de 4", "4 de 4", "3 de 4"})
        << text("acucar");
    QTest::newRow("accents typed") << text("AÇÚCAR") << texts({"Enter"}) << texts({"1 de 4", "2 de 4"})
                                   << text("AÇÚCAR");
    // Only "o acucar refinado" fits: the other "O AÇÚCAR" is followed by "e". The spaces are part
    // of the match.
    QTest::newRow("across words") << text("o acucar r") << QStringList() << texts({"1 de 1"}) << text("o acucar r");
    QTest::newRow("Cyrillic, case and marks aside") << text("елка") << QStringList() << texts({"1 de 1"}) << text("ЁЛКА");
    QTest::newRow("Greek, case and accents aside") << text("ΖΑΧΑΡΗ") << QStringList() << texts({"1 de 1"}) << text("Ζάχαρη");
    // The first letter alone occurs in "mascavo", so a selection made while typing must be gone
    // once the whole word matches nothing. F3 then has nowhere to go and leaves the status as it
    // was.
    QTest::newRow("nothing found") << text("mel") << texts({"F3"})
                                   << texts({"Nenhuma ocorrência", "Nenhuma ocorrência"}) << QString();
}

void TestPageTools::findsWithoutCaseOrAccentsAndGoesRound()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, statuses);
    QFETCH(QString, selected);
    Page page;
    QTest::keyClick(page.view(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(page.findBar().isVisible());
    // The cast gives both sides one type, which QCOMPARE requires.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page.findBar().edit()));
    for (const QChar c : typed) // as an input method delivers what no key has
        QTest::sendKeyEvent(QTest::Click, page.findBar().edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);

    // Starts with the status after typing, so the list is one longer than `keys`, just as
    // `statuses` is.
    QStringList seen{page.findBar().status()};
    for (const QString& key : keys) {
        // "Shift+Enter" gives Return with Shift, and "F3" gives F3 without it; whatever does not
        // end in F3 is sent as Return.
        const Qt::KeyboardModifiers shift = key.startsWith(QLatin1String("Shift")) ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(page.findBar().edit(), key.endsWith(QLatin1String("F3")) ? Qt::Key_F3 : Qt::Key_Return, shift);
        seen << page.findBar().status();
    }
    QCOMPARE(seen, statuses);
    QCOMPARE(page.selected(), selected);
}

void TestPageTools::escapeHidesTheBarAndGivesTheNavigationBarBack()
{
    Page page;
    QVERIFY(!page.findBar().isVisible());
    QTest::keyClick(page.view(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(page.findBar().geometry(), page.bar->geometry()); // over the navigation bar
    // Kept for comparison: once the find bar is hidden, the same area must look different, which
    // shows that the navigation bar is really drawn again.
    const QImage covered = page.page.grab().toImage().copy(page.bar->geometry());
    QTest::keyClicks(page.findBar().edit(), QStringLiteral("rapadura"));
    QCOMPARE(page.findBar().status(), QStringLiteral("1 de 1"));

    QTest::keyClick(page.findBar().edit(), Qt::Key_Escape);
    QVERIFY(!page.findBar().isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page.view()));
    QVERIFY(page.page.grab().toImage().copy(page.bar->geometry()) != covered);

    // Opened again, the bar offers the same text to find, and its close button hides it too.
    QTest::keyClick(page.view(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(page.findBar().edit()->text(), QStringLiteral("rapadura"));
    // The whole text is selected, so typing replaces the old search instead of adding to it.
    QCOMPARE(page.findBar().edit()->selectedText(), QStringLiteral("rapadura"));
    QAbstractButton* close = nullptr;
    // The button is known by its accessible name, which this lookup therefore also checks.
    for (auto* button : page.findBar().findChildren<QAbstractButton*>())
        if (button->accessibleName() == QStringLiteral("Fechar a busca"))
            close = button;
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!page.findBar().isVisible());
}

void TestPageTools::findBarFollowsANewPage()
{
    Page page;
    QTest::keyClick(page.view(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(page.findBar().edit(), QStringLiteral("acucar"));
    QCOMPARE(page.findBar().status(), QStringLiteral("1 de 4"));
    // No key goes to the find bar here: the new page alone must make it search again, or the old
    // count of four would remain.
    page.browser->navigate(page.path(QStringLiteral("trab_8.htm")));
    QCOMPARE(page.findBar().status(), text("Nenhuma ocorrência"));
}

void TestPageTools::textSizeKeysScaleThePageForTheRun_data()
{
    // Each entry is pressed or turned with Ctrl held. The steps are uneven: from 100 up to 110 and
    // then 125, down to 90 and then 80.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("percent");
    QTest::newRow("Ctrl+plus") << texts({"+"}) << 110;
    QTest::newRow("Ctrl+plus twice") << texts({"+", "+"}) << 125;
    QTest::newRow("Ctrl+equals, as on keyboards without a plus key") << texts({"="}) << 110;
    QTest::newRow("Ctrl+minus") << texts({"-"}) << 90;
    QTest::newRow("Ctrl+0 back to normal") << texts({"+", "+", "0"}) << 100;
    QTest::newRow("Ctrl+wheel up a notch") << texts({"wheel+"}) << 110;
    QTest::newRow("Ctrl+wheel down two notches") << texts({"wheel-", "wheel-"}) << 80;
    // Ten presses, and the size must come to rest at 50.
    QTest::newRow("no smaller than the smallest") << QStringList(10, text("-")) << 50;
}

void TestPageTools::textSizeKeysScaleThePageForTheRun()
{
    QFETCH(QStringList, keys);
    QFETCH(int, percent);
    Page page;
    QCOMPARE(page.sizeOf(text("O AÇÚCAR")), 10.0);
    // Measured before the keys, so the check needs only the proportion between heading and body,
    // not the heading's size.
    const qreal heading = page.sizeOf(text("Açúcar mascavo"));
    for (const QString& key : keys) {
        // Qt reports wheel turns in eighths of a degree, and 120 is one notch of 15 degrees. The
        // sign gives the direction.
        if (key.startsWith(QLatin1String("wheel")))
            testsupport::turnWheel(page.view()->viewport(), key.endsWith(QLatin1Char('+')) ? 120 : -120,
                                   Qt::ControlModifier);
        else
            QTest::keyClick(page.view(), key.front().toLatin1(), Qt::ControlModifier);
    }
    QCOMPARE(page.tools->zoomPercent(), percent);
    // At 125 percent, for example, the 10pt paragraph must measure 12.5pt. Body and heading are
    // both checked, since their sizes come from different style rules.
    QCOMPARE(page.sizeOf(text("O AÇÚCAR")), 10.0 * percent / 100);
    QCOMPARE(page.sizeOf(text("Açúcar mascavo")), heading * percent / 100);

    // Kept for every page shown afterwards.
    page.browser->navigate(page.path(QStringLiteral("trab_8.htm")));
    QCOMPARE(page.sizeOf(QStringLiteral("Outra")), 10.0 * percent / 100);
    // Coming back must not scale twice: at 125 percent the paragraph stays at 12.5pt and does not
    // grow to 15.625pt.
    page.browser->navigate(page.path(QStringLiteral("trab_7.htm")));
    QCOMPARE(page.sizeOf(text("O AÇÚCAR")), 10.0 * percent / 100);
}

void TestPageTools::contextMenuOffersPrintAndPdf()
{
    Page page;
    // The event carries the place both within the viewport and on the screen. The menu must open
    // without blocking, because the test looks for it after sendEvent returns.
    QContextMenuEvent event(QContextMenuEvent::Mouse, {30, 30}, page.view()->viewport()->mapToGlobal(QPoint(30, 30)));
    QApplication::sendEvent(page.view()->viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text();
    // The whole list is compared, so an additional entry, such as the text view's own Copy, would
    // fail here.
    QCOMPARE(captions, (QStringList{text("Imprimir…"), text("Salvar como PDF…")}));
    QCOMPARE(page.tools->printAction()->shortcut(), QKeySequence(QKeySequence::Print));
    // Closed first, so that the popup found next can only be the one opened by the keyboard.
    menu->close();

    QTest::keyClick(page.view(), Qt::Key_F10, Qt::ShiftModifier); // from the keyboard
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    menu->close();
}

void TestPageTools::savedPdfHoldsThePageText()
{
    Page page;
    // Saved at 110 percent, so the text of an enlarged page has to come out whole as well.
    QTest::keyClick(page.view(), '+', Qt::ControlModifier);
    const QString pdf = page.path(QStringLiteral("resumo.pdf"));
    page.tools->writePdf(pdf);

    QProcess pdftotext;
    // The last "-" sends the text to standard output. If the program cannot be started,
    // waitForFinished returns false and the test fails there.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY2(pdftotext.waitForFinished(30000), "pdftotext did not finish");
    QCOMPARE(pdftotext.exitCode(), 0);
    // Line breaks and runs of blanks become single spaces, so a sentence that wraps in the PDF
    // still matches.
    const QString extracted = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    QVERIFY2(extracted.contains(text("Açúcar mascavo na agroindústria familiar")), qPrintable(extracted));
    QVERIFY2(extracted.contains(text("Produção de açúcar orgânico.")), qPrintable(extracted));
    QVERIFY2(extracted.contains(text("Сахар и ЁЛКА; Ζάχαρη.")), qPrintable(extracted));
    QCOMPARE(QDir(page.folder.path()).entryList(QDir::Files).size(), 3); // the two pages and the PDF, nothing else
}

void TestPageTools::aPdfThatCannotBeWrittenIsReportedAndLeavesNothing()
{
    Page page;
    // The folder in this path does not exist, so the file cannot be created.
    const QString pdf = page.path(QStringLiteral("sem-pasta/resumo.pdf"));
    try {
        page.tools->writePdf(pdf);
        QFAIL("no failure reported");
    } catch (const widgets::Error& error) {
        const QString message = QString::fromUtf8(error.what());
        // Only the beginning is compared, up to the colon; the reason that follows is left open.
        QVERIFY2(message.startsWith(text("Não foi possível salvar o PDF em \"") + pdf + QStringLiteral("\": ")),
                 qPrintable(message));
    }
    QVERIFY(!QFile::exists(pdf));
    // Folders count here as well, so creating the missing one would show. Only the two fixture
    // pages may remain.
    QCOMPARE(QDir(page.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

void TestPageTools::saveDialogIsTheOneWriter_data()
{
    QTest::addColumn<QString>("folder");   // the dialog's folder; empty: a new one ("fifo": with a named pipe)
    QTest::addColumn<QString>("named");    // typed in the dialog; empty: cancelled
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("reported");
    QTest::newRow("a name with its suffix") << QString() << text("escolhido.pdf") << texts({"escolhido.pdf"}) << false;
    QTest::newRow("the suffix added") << QString() << text("sem-sufixo") << texts({"sem-sufixo.pdf"}) << false;
    QTest::newRow("cancelled") << QString() << QString() << QStringList() << false;
    // Not even root creates files there.
    QTest::newRow("a folder that takes no files") << text("/proc") << text("resumo.pdf") << QStringList() << true;
    // Opening a named pipe for reading waits until someone writes to it, so a dialog that looked
    // into its files would hang here.
    QTest::newRow("a folder holding a named pipe, which the dialog must not read")
        << text("fifo") << text("resumo.pdf") << texts({"resumo.pdf"}) << false;
    // Opening a pipe for writing waits for a reader in the same way. The save has to be refused
    // and reported, not started.
    QTest::newRow("the named pipe itself, which would take the PDF for ever")
        << text("fifo") << text("tubo.pdf") << QStringList() << true;
    // The link leads to /dev/null, which would swallow the PDF while the save seemed to succeed.
    QTest::newRow("a link to a device") << text("fifo") << text("nulo.pdf") << QStringList() << true;
}

void TestPageTools::saveDialogIsTheOneWriter()
{
    QFETCH(QString, folder);
    QFETCH(QString, named);
    QFETCH(QStringList, files);
    QFETCH(bool, reported);
    // The save action reports its failures as messages, which are gathered here, whereas writePdf
    // called directly throws.
    RecordingReporter errors;
    Page page;
    // The dialog opens in the home folder: one of the test's own, so that nothing there matters.
    QTemporaryDir scratch{QCoreApplication::applicationDirPath() + QStringLiteral("/save-XXXXXX")};
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(scratch.path()));
    // Restores HOME also when a check leaves the function early. Being declared after `scratch`,
    // the guard runs before that folder is removed.
    const auto restoreHome = qScopeGuard([&home] { qputenv("HOME", home); });
    const bool ownFolder = folder.isEmpty() || folder == QLatin1String("fifo");
    if (folder == QLatin1String("fifo")) {
        // One pipe merely lies in the folder, while the other bears the very name that a row saves
        // under.
        QCOMPARE(::mkfifo(QFile::encodeName(scratch.filePath(QStringLiteral("tubo"))).constData(), 0644), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(scratch.filePath(QStringLiteral("tubo.pdf"))).constData(), 0644), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), scratch.filePath(QStringLiteral("nulo.pdf"))));
    }
    const QString target = ownFolder ? scratch.path() : folder;
    bool dialogShown = false;
    whenDialogShows([&](QDialog& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        if (!dialog)
            return;
        // Set only for a file dialog, so a dialog of another kind fails the check after trigger().
        dialogShown = true;
        if (named.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(target);
        // This is the name field of Qt's own file dialog, found by its object name; the platform's
        // native dialog would not offer it.
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(fileName);
        fileName->setText(named); // as typed
        // QFileDialog makes done() protected, so the call goes through QDialog, yet being virtual
        // it still runs the file dialog's version. Unlike accept(), it does not ask about a file
        // that already exists, so the rows naming the pipe or the link reach the writer.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted); // as its Save button does
    });
    page.tools->savePdfAction()->trigger();
    QVERIFY(dialogShown);
    // The filter leaves out pipes and links, so what remains are the regular files that the save
    // created. A folder outside the test's own, such as /proc, is not listed.
    if (ownFolder)
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::NoSymLinks), files);
    // One failure gives exactly one message; a successful or cancelled save gives none.
    QCOMPARE(errors.messages.size(), reported ? 1 : 0);
    // The message names the full path. For "resumo.pdf" in /proc it must quote /proc/resumo.pdf.
    if (reported)
        QVERIFY2(errors.messages.front().startsWith(text("Não foi possível salvar o PDF em \"") +
                                                    QDir(target).filePath(named) + QStringLiteral("\": ")),
                 qPrintable(errors.messages.front()));
}

void TestPageTools::anExistingFileIsReplacedOnlyWhenTheVisitorSaysSo_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("replace");
    QTest::newRow("declined: the file stays as it was") << text("resumo.pdf") << false;
    QTest::newRow("confirmed: the PDF takes its place") << text("resumo.pdf") << true;
    // Only "resumo.pdf" exists, so the suffix must be added before the check for an existing file,
    // or no question would come.
    QTest::newRow("declined, the name typed without its suffix") << text("resumo") << false;
}

void TestPageTools::anExistingFileIsReplacedOnlyWhenTheVisitorSaysSo()
{
    QFETCH(QString, named);
    QFETCH(bool, replace);
    RecordingReporter errors;
    Page page;
    QTemporaryDir scratch{QCoreApplication::applicationDirPath() + QStringLiteral("/save-XXXXXX")};
    const QString existing = scratch.filePath(QStringLiteral("resumo.pdf"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("antigo"), 6);
    // Closing puts the six bytes on disk before the dialog looks at the file, and lets the same
    // object be opened for reading at the end.
    file.close();
    bool asked = false;
    // The question needs a timer of its own: the one in whenDialogShows has already stopped by
    // then and is still inside its callback.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        // Until the question appears, the active modal widget is the file dialog; the cast then
        // gives null and the tick passes without effect.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            answer.stop();
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        }
    });
    whenDialogShows([&](QDialog& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        QVERIFY(dialog);
        dialog->setDirectory(scratch.path());
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(fileName);
        fileName->setText(named);
        // Started before accept(), which does not return until the question is answered. After a
        // No the file dialog stays open, and whenDialogShows rejects it, which lets trigger()
        // return.
        answer.start(10);
        static_cast<QDialog*>(dialog)->accept(); // as its Save button does, asking first
    });
    page.tools->savePdfAction()->trigger();
    QVERIFY(asked);
    // Declining to replace the file is no error, so nothing may be reported in any row.
    QCOMPARE(errors.messages, QStringList());
    // Hidden files are listed too, so a temporary file left beside the target would show up.
    QCOMPARE(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(existing).fileName()});
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    // A PDF begins with "%PDF"; after a No the old six bytes must be there unchanged.
    QVERIFY2(replace ? contents.startsWith("%PDF") : contents == "antigo", contents.left(16).constData());
}

// The print dialog lists the printers alone; a file is named in the save dialog, which is the only
// one there is without a printer.
void TestPageTools::ctrlPShowsThePrintDialog()
{
    Page page;
    QString title;
    // Starts as true, so the check on a machine with printers fails unless a print dialog really
    // appeared and cleared it.
    bool printsToFile = true;
    whenDialogShows([&](QDialog& dialog) {
        title = dialog.windowTitle();
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog))
            printsToFile = print->testOption(QAbstractPrintDialog::PrintToFile);
        // Closes the dialog without printing or saving; the title has been copied by then.
        dialog.reject();
    });
    QTest::keyClick(page.view(), Qt::Key_P, Qt::ControlModifier);
    // The expected dialog depends on the machine the test runs on, so each run checks one of the
    // two cases.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        QCOMPARE(title, text("Salvar como PDF"));
    } else {
        QCOMPARE(title, text("Imprimir"));
        QVERIFY(!printsToFile);
    }
}

// Creates the QApplication that the widgets need and that whenDialogShows makes the parent of its
// timers.
QTEST_MAIN(TestPageTools)
#include "test_basic_pagetools.moc"
