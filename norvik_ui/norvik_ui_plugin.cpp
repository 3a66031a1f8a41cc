// The Norvik.Ui module's plugin: its types, and in every engine that imports the module
// the provider of the pictures bundled with the program (image://norvik/...).
#include <ui/bundled_pictures/bundled_pictures.h>

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>

// Generated with the module's type registrations.
void qml_register_types_Norvik_Ui();

class Norvik_UiPlugin : public QQmlEngineExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit Norvik_UiPlugin(QObject *parent = nullptr) : QQmlEngineExtensionPlugin(parent)
    {
        // Keeps the registrations in the program: the module is a static library.
        volatile auto registration = &qml_register_types_Norvik_Ui;
        Q_UNUSED(registration)
    }

    void initializeEngine(QQmlEngine *engine, const char *uri) override
    {
        Q_UNUSED(uri)
        engine->addImageProvider(QLatin1String(norvik::BundledPictures::providerId), new norvik::BundledPictures);
    }
};

#include "norvik_ui_plugin.moc"
