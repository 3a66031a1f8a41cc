#pragma once

#include <services/norvik_dialog_sonucu.h>
#include <services/tema_modu.h>

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <qqmlregistration.h>

namespace norvik {

// The observable part of the core service's process-wide state. QML sees it as the
// singleton NorvikCoreService.
class NorvikCoreState : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NorvikCoreService)
    QML_SINGLETON
    Q_PROPERTY(bool wsBagli READ wsBagli NOTIFY wsBagliChanged)
    Q_PROPERTY(bool internetBagli READ internetBagli NOTIFY internetBagliChanged)
    Q_PROPERTY(Parlaklik parlaklik READ parlaklik NOTIFY parlaklikChanged)
    Q_PROPERTY(norvik::TemaModuNs::Value temaModu READ temaModu CONSTANT)
public:
    enum Parlaklik { Light, Dark };
    Q_ENUM(Parlaklik)

    static NorvikCoreState *instance();
    static NorvikCoreState *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] bool wsBagli() const { return m_wsBagli; }
    [[nodiscard]] bool internetBagli() const { return m_internetBagli; }
    [[nodiscard]] Parlaklik parlaklik() const { return m_parlaklik; }
    [[nodiscard]] TemaModu temaModu() const { return TemaModu::SISTEM; }

    // NorvikCoreService.dialogGoster(this, icerik[, { ekIcerikler: [...] }]) in QML: the
    // dialog of NorvikCoreService::dialogGoster, returning its pending result.
    Q_INVOKABLE norvik::NorvikDialogSonucu *dialogGoster(QQuickItem *context, QQmlComponent *icerik,
                                                         const QVariant &ayarlar = {});

    void setWsBagli(bool value);
    void setInternetBagli(bool value);
    // Observers are told even when the value is the same.
    void setParlaklik(Parlaklik value);

    // The root window stands in for the root navigator's key: services without a view
    // of their own reach the overlay through it.
    [[nodiscard]] QQuickWindow *navigatorWindow() const { return m_window; }
    void setNavigatorWindow(QQuickWindow *window) { m_window = window; }

Q_SIGNALS:
    void wsBagliChanged();
    void internetBagliChanged();
    void parlaklikChanged();

private:
    explicit NorvikCoreState(QObject *parent = nullptr);
    bool m_wsBagli = false;
    bool m_internetBagli = false;
    Parlaklik m_parlaklik = Light;
    QPointer<QQuickWindow> m_window;
};

} // namespace norvik
