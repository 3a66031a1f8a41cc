// The provider of bundled pictures: which file it reads for the size asked, how it
// scales, what it does with a picture that is not there, that reading loads no
// image-format plugin, and an item on a 2x screen (the whole test runs at a scale factor
// of 2) drawing the "@2x" twin through it.
#include "mapped_library.h"
#include <ui/bundled_pictures/bundled_pictures.h>

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

using norvik::BundledPictures;

namespace {

const QString icons = QStringLiteral("packages/norvik_ui/assets/core/icons/");

// A file read the way the provider reads it, so that the reference loads no plugin either.
QImage readFile(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TstBundledPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheFileForTheSizeAsked_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QString>("file"); // the file read, under the icons
        QTest::addColumn<QSize>("expected");
        QTest::newRow("its own size") << "logo-22.png" << QSize(22, 22) << "logo-22.png" << QSize(22, 22);
        QTest::newRow("nothing asked") << "logo-22.png" << QSize() << "logo-22.png" << QSize(22, 22);
        QTest::newRow("a 2x screen: the twin") << "logo-22.png" << QSize(44, 44) << "logo-22@2x.png" << QSize(44, 44);
        QTest::newRow("a 1.5x screen: the twin, scaled down")
            << "logo-22.png" << QSize(33, 33) << "logo-22@2x.png" << QSize(33, 33);
        QTest::newRow("the height alone") << "norvik-76.png" << QSize(0, 152) << "norvik-76@2x.png" << QSize(518, 152);
        QTest::newRow("a box of another shape: fitted")
            << "norvik-76.png" << QSize(518, 518) << "norvik-76@2x.png" << QSize(518, 152);
        QTest::newRow("smaller than the picture, no twin")
            << "norvik-4.png" << QSize(80, 80) << "norvik-4.png" << QSize(80, 80);
        QTest::newRow("larger than the picture, no twin: not scaled up")
            << "norvik-4.png" << QSize(320, 320) << "norvik-4.png" << QSize(160, 160);
    }

    void readsTheFileForTheSizeAsked()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QString, file);
        QFETCH(QSize, expected);
        BundledPictures pictures;
        QSize size;
        const QImage image = pictures.requestImage(icons + id, &size, requested);
        QCOMPARE(image.size(), expected);
        const QImage source = readFile(QStringLiteral(":/") + icons + file);
        QVERIFY(!source.isNull());
        QCOMPARE(size, source.size()); // the size of the file it read
        if (expected == source.size())
            QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), source);
        QVERIFY2(!mapped_library::imagePluginLoaded(), "an image-format plugin was loaded");
    }

    void drawsTheTwinOnA2xScreen()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "import Norvik.Ui\n"
                          "Window {\n"
                          "    width: 60; height: 60; visible: true; color: \"white\"\n"
                          "    Image {\n"
                          "        x: 10; y: 10\n"
                          "        source: \"image://norvik/packages/norvik_ui/assets/core/icons/logo-22.png\"\n"
                          "        sourceSize.width: 22; sourceSize.height: 22\n"
                          "    }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->devicePixelRatio(), 2.0);
        QQuickItem *logo = window->contentItem()->childItems().value(0);
        QVERIFY(logo);
        QCOMPARE(logo->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(QSizeF(logo->width(), logo->height()), QSizeF(22, 22));

        // The twin's own pixels over white, against the 1x picture scaled up: the drawn
        // logo is the first within a level or two, and far from the second.
        const auto overWhite = [](const QImage &picture) {
            QImage out(QSize(44, 44), QImage::Format_ARGB32);
            out.fill(Qt::white);
            QPainter painter(&out);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(0, 0, 44, 44), picture);
            return out;
        };
        const QImage twin = overWhite(readFile(QStringLiteral(":/") + icons + QStringLiteral("logo-22@2x.png")));
        const QImage blurred = overWhite(readFile(QStringLiteral(":/") + icons + QStringLiteral("logo-22.png")));
        const QImage drawn = window->grabWindow().copy(20, 20, 44, 44).convertToFormat(QImage::Format_ARGB32);
        const auto largestDifference = [&drawn](const QImage &expected) {
            int largest = 0;
            for (int y = 0; y < 44; ++y)
                for (int x = 0; x < 44; ++x) {
                    const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                    largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                }
            return largest;
        };
        QVERIFY2(largestDifference(twin) <= 2, qPrintable(QString::number(largestDifference(twin))));
        QVERIFY2(largestDifference(blurred) > 40, qPrintable(QString::number(largestDifference(blurred))));
    }

    void missingPicture()
    {
        BundledPictures pictures;
        QSize size(-7, -7);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no bundled picture")));
        QVERIFY(pictures.requestImage(icons + QStringLiteral("yok.png"), &size, QSize(22, 22)).isNull());
        QCOMPARE(size, QSize(-7, -7));
    }

    void unreadablePicture()
    {
        // A resource that is not a PNG file under a PNG name.
        BundledPictures pictures;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
        QVERIFY(pictures.requestImage(QStringLiteral("bozuk/bozuk.png"), nullptr, QSize()).isNull());
        QVERIFY(!mapped_library::imagePluginLoaded());
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    TstBundledPictures test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bundled_pictures.moc"
