#pragma once

#include <services/norvik_app_settings.h>

#include <QObject>
#include <QQmlEngine>
#include <qqmlregistration.h>

namespace norvik {

// The shell's logic behind NorvikApp.qml: the joined route list, the router's
// configuration and the platform brightness.
class NorvikAppState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    // Read from here rather than spelt with Qt's enums in QML: the first lookup of an enum
    // of the Qt namespace there builds tables for all of them, several milliseconds at
    // start-up.
    Q_PROPERTY(Qt::WindowFlags windowFlags READ windowFlags CONSTANT)
public:
    explicit NorvikAppState(QObject *parent = nullptr);
    ~NorvikAppState() override;

    // The application's routes, then the kit's (inside the window layout when the
    // settings name one), catch-all last.
    [[nodiscard]] static QList<router::RouteElement> routeList(const NorvikAppSettings &settings);
    // The kit's own routes, in the order they follow the application's.
    [[nodiscard]] static QList<router::RouteElement> kitRoutes();
    [[nodiscard]] static QUrl unknownRouteView();

    [[nodiscard]] QString title() const;
    [[nodiscard]] static Qt::WindowFlags windowFlags() { return Qt::Window | Qt::FramelessWindowHint; }

    // Builds the route list, configures the router and opens the first address.
    Q_INVOKABLE void mount();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readPlatformBrightness();
};

} // namespace norvik
