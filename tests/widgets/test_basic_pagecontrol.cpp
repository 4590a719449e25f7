/*
 * Builds a shown container of nine pages for each test and drives it by selectPage or by key
 * presses. The outcome is read from the active index, from the list of pages really visible and
 * from the pageChanged signal, so that index and display cannot drift apart unnoticed.
 */
#include "widgets/pagecontrol.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using widgets::PageControl;

namespace {

// The nine pages of the main window, in a container of its size.
struct Scene {
    Scene()
    {
        container.resize(749, 451);
        for (int i = 0; i < 9; ++i)
            container.addPage(QStringLiteral("page%1").arg(i), QStringLiteral("Caption %1").arg(i));
        container.show();
        if (!QTest::qWaitForWindowExposed(&container))
            qFatal("window not exposed");
    }

    // isVisible() is true only while the container itself is shown, so the list would be empty
    // before show().
    QList<int> visiblePages() const
    {
        QList<int> visible;
        for (int i = 0; i < container.pageCount(); ++i)
            if (container.page(i)->isVisible())
                visible << i;
        return visible;
    }

    PageControl container;
};

} // namespace

class TestPageControl : public QObject {
    Q_OBJECT

private slots:
    void pagesFillTheClientArea()
    {
        Scene scene;
        // Hidden pages are measured too. Of the container's 749 by 451, the pages get 8 less in
        // width and 10 less in height.
        for (int i = 0; i < scene.container.pageCount(); ++i)
            QCOMPARE(scene.container.page(i)->size(), QSize(741, 441));
        QCOMPARE(scene.container.pageName(4), QStringLiteral("page4"));
        QCOMPARE(scene.container.pageCaption(4), QStringLiteral("Caption 4"));
    }

    void selectingByIndexShowsOnlyThatPage()
    {
        Scene scene;
        // The first page shows without any call to selectPage.
        QCOMPARE(scene.visiblePages(), QList<int>{0});
        QSignalSpy changed(&scene.container, &PageControl::pageChanged);

        scene.container.selectPage(3);
        QCOMPARE(scene.container.activePageIndex(), 3);
        QCOMPARE(scene.visiblePages(), QList<int>{3});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.takeFirst().at(0).toInt(), 3);
    }

    void selectingTheVisiblePageChangesNothing()
    {
        Scene scene;
        scene.container.selectPage(2);
        auto* edit = new QLineEdit(scene.container.page(2));
        // A child added to a page that is already visible stays hidden until shown, and a hidden
        // field cannot hold the focus.
        edit->show();
        edit->setFocus();
        QSignalSpy changed(&scene.container, &PageControl::pageChanged);

        scene.container.selectPage(2);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(scene.visiblePages(), QList<int>{2});
        // Hiding the page and showing it again would have taken the focus from the field, even
        // with no signal sent.
        QVERIFY(edit->hasFocus());
    }

    void keysNeverSwitchPages_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Ctrl+Tab") << QKeySequence(Qt::CTRL | Qt::Key_Tab);
        QTest::newRow("Ctrl+PgDown") << QKeySequence(Qt::CTRL | Qt::Key_PageDown);
        QTest::newRow("Ctrl+PgUp") << QKeySequence(Qt::CTRL | Qt::Key_PageUp);
        QTest::newRow("Alt+digit") << QKeySequence(Qt::ALT | Qt::Key_1);
    }

    void keysNeverSwitchPages()
    {
        QFETCH(QKeySequence, keys);
        Scene scene;
        // Page 5 has neighbours on both sides, so a step either way would be noticed, and so would
        // a jump to one of the first pages.
        scene.container.selectPage(5);
        auto* edit = new QLineEdit(scene.container.page(5));
        edit->show();
        edit->setFocus();

        QTest::keySequence(edit, keys);
        QCOMPARE(scene.container.activePageIndex(), 5);
        QCOMPARE(scene.visiblePages(), QList<int>{5});
    }
};

QTEST_MAIN(TestPageControl)
#include "test_basic_pagecontrol.moc"
