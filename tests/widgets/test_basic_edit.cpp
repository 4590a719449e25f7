/*
 * Sends key events to an Edit and compares its text, and the text carried by each textChanged
 * signal, with the expected capitals. A second test puts the field in a dialog with a default
 * button and requires Return and Enter to leave both the button and the dialog alone.
 */
#include "widgets/edit.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using widgets::Edit;

namespace {

// One key press per character, carrying the character as typed (accents included).
void type(QWidget* widget, const QString& text)
{
    // The field takes the event's text, so a character needs no key code of its own.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestEdit : public QObject {
    Q_OBJECT

private slots:
    void typedLettersBecomeCapitals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain letters") << QStringLiteral("silva") << QStringLiteral("SILVA");
        QTest::newRow("Portuguese accents") << QStringLiteral("conceição ângela") << QStringLiteral("CONCEIÇÃO ÂNGELA");
        QTest::newRow("digits and wildcards unchanged") << QStringLiteral("a%b_1'") << QStringLiteral("A%B_1'");
        QTest::newRow("y with diaeresis") << QStringLiteral("ÿ") << QStringLiteral("Ÿ");
        // Both forms of the small sigma, inside the word and at its end, become the same capital.
        QTest::newRow("every script") << QStringLiteral("łukasz богомолов οδυσσεύς") << QStringLiteral("ŁUKASZ БОГОМОЛОВ ΟΔΥΣΣΕΎΣ");
        QTest::newRow("micro sign has none and stays") << QStringLiteral("µm") << QStringLiteral("µM");
    }

    void typedLettersBecomeCapitals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Edit edit;
        edit.show();
        QSignalSpy changed(&edit, &QLineEdit::textChanged);

        type(&edit, typed);
        QCOMPARE(edit.text(), shown);
        // Change handlers see only converted text: each step is the start of the final text.
        QCOMPARE(changed.count(), typed.size());
        for (const QList<QVariant>& emitted : changed)
            QVERIFY2(shown.startsWith(emitted.at(0).toString()), qPrintable(emitted.at(0).toString()));
    }

    void enterTriggersNoDefaultButton()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* edit = new Edit(&dialog);
        auto* button = new QPushButton(QStringLiteral("Iniciar busca"), &dialog);
        // In a QDialog, a Return that the focused field lets through clicks the default button.
        button->setDefault(true);
        layout->addWidget(edit);
        layout->addWidget(button);
        dialog.show();
        edit->setFocus();
        QSignalSpy clicked(button, &QPushButton::clicked);

        // Return is the main key and Enter the keypad's; Qt gives them different codes, so both
        // are tried.
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TestEdit)
#include "test_basic_edit.moc"
