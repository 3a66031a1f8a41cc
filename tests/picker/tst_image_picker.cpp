// The image picker in a real window: it starts in the Pictures folder and lists only
// pictures, the keyboard picks a file or cancels, and the answer comes once, later, and
// not to a context that is gone; a second pick while one is open gets nothing.
#include <picker/image_picker.h>

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using norvik::picker::ImagePicker;

namespace {

// The dialog's file list (Qt Quick Dialogs names it) once it shows the folder's entries.
QQuickItem *fileList(QQuickItem *root)
{
    if (root->objectName() == QLatin1String("fileDialogListView") && root->isVisible()
        && root->property("count").toInt() > 0)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = fileList(child))
            return found;
    return nullptr;
}

} // namespace

class TstImagePicker : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;

    // Opens the picker and waits until its list shows the folder's three pictures with one
    // highlighted, as a person would before pressing a key. The dialog's folder model lists
    // on a thread of its own and may show every file for a moment before its filter
    // applies; a filter that never applies keeps the count at four and fails here.
    bool openPicker(QObject *context, std::function<void(std::optional<QString>)> done)
    {
        ImagePicker::pick(m_window, context, std::move(done));
        return QTest::qWaitFor(
            [&] {
                const QQuickItem *list = fileList(m_window->contentItem());
                return list && list->property("count").toInt() == 3 && list->property("currentIndex").toInt() >= 0
                       && list->property("currentItem").value<QQuickItem *>() != nullptr;
            },
            10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        const QDir pictures(m_home.filePath(QStringLiteral("Pictures")));
        QVERIFY(pictures.mkpath(QStringLiteral(".")));
        // "a" sorts first: were the filter missing, the text file would head the list.
        for (const char *name : {"a-notlar.txt", "b-kirmizi.png", "c-mavi.JPG", "d-yesil.webp"}) {
            QFile f(pictures.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        m_engine.loadData("import QtQuick\nWindow { width: 900; height: 640; visible: true }");
        QVERIFY(!m_engine.rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Keys go to the focus window, as they would on a desktop.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void keys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("picked"); // empty: cancelled
        QTest::newRow("Enter on the first picture") << QList<int>{Qt::Key_Return} << QStringLiteral("b-kirmizi.png");
        QTest::newRow("down to the next, upper-case extension")
            << QList<int>{Qt::Key_Down, Qt::Key_Return} << QStringLiteral("c-mavi.JPG");
        QTest::newRow("Escape cancels") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << QString();
    }
    void keys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, picked);
        int calls = 0;
        std::optional<QString> answer;
        QVERIFY(openPicker(this, [&](std::optional<QString> path) {
            ++calls;
            answer = std::move(path);
        }));
        // The dialog is kept and remembers its place: up to the first entry first.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(m_window, Qt::Key_Up);
        for (int key : keys)
            QTest::keyClick(m_window, Qt::Key(key));
        QTRY_COMPARE(calls, 1);
        if (picked.isEmpty())
            QVERIFY(!answer);
        else
            QCOMPARE(answer.value_or(QString()), QDir(m_home.filePath(QStringLiteral("Pictures"))).filePath(picked));
        // The dialog closed with its answer.
        QTRY_VERIFY(!fileList(m_window->contentItem()));
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    // A form closed while its picker is open hears nothing of it afterwards.
    void goneContextHearsNothing()
    {
        auto *context = new QObject;
        bool called = false;
        QVERIFY(openPicker(context, [&](std::optional<QString>) { called = true; }));
        delete context;
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!fileList(m_window->contentItem()));
        QTest::qWait(50);
        QVERIFY(!called);
    }

    void secondPickWhileOpenGetsNothing()
    {
        std::optional<QString> first = QStringLiteral("unset");
        std::optional<QString> second = QStringLiteral("unset");
        QVERIFY(openPicker(this, [&](std::optional<QString> path) { first = std::move(path); }));
        ImagePicker::pick(m_window, this, [&](std::optional<QString> path) { second = std::move(path); });
        QTRY_VERIFY(!second);
        QCOMPARE(first.value_or(QString()), QStringLiteral("unset")); // still open for the first
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!first);
    }

    // Without a window nothing can show: the answer is "nothing", and it comes later.
    void noWindowAnswersNothingLater()
    {
        int calls = 0;
        std::optional<QString> answer = QStringLiteral("unset");
        ImagePicker::pick(nullptr, this, [&](std::optional<QString> path) {
            ++calls;
            answer = std::move(path);
        });
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QVERIFY(!answer);
    }
};

QTEST_MAIN(TstImagePicker)
#include "tst_image_picker.moc"
