// Qt Quick Test entry shared by the QML test groups: every module of the tree is
// importable and C++ fixtures may be exposed through the engine.
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QUICK_TEST_MAIN_WITH_SETUP(NORVIK_TEST_NAME, Setup)

#include "qml_test_main.moc"
