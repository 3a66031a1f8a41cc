// A window of a few kit buttons, busy, disabled (by themselves or through a parent) and
// plain, for atspi_durumlar.sh to read over AT-SPI as a screen reader does. B toggles
// the busy one, E the disabled ones.
#include <accessibility/accessible_item_factory.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Norvik durumlar"));
    // As the program's shell does before its first window.
    norvik::AccessibleItemFactory::install();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl::fromLocalFile(QStringLiteral(NORVIK_SOURCE_DIR "/tests/accessibility/Durumlar.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
