// Qt Quick Test entry shared by the QML test groups: every module of the tree is
// importable and C++ fixtures may be exposed through the engine.
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return quick_test_main_with_setup(argc, argv, NORVIK_TEST_NAME, QUICK_TEST_SOURCE_DIR, &setup);
}

#include "qml_test_main.moc"
