#pragma once

#include <services/norvik_core_state.h>
#include <services/norvik_dialog_sonucu.h>
#include <services/norvik_notification_settings.h>
#include <services/norvik_service_settings.h>
#include <services/zuno_dialog_ayarlari.h>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>
#include <stdexcept>
#include <type_traits>

class QQmlComponent;
class QQuickItem;

namespace norvik::socketio {
class Client;
}

namespace norvik {

// The one error the core service throws: a start-up step that could not be completed
// (its message is the one line printed), or an announcement or device identifier that
// could not be had. See docs/errors.md.
class ServiceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The kit's core service: process-wide statics, each created on first use.
class NorvikCoreService
{
public:
    NorvikCoreService() = delete;

    // The settings in force: the defaults until init() replaces them.
    static NorvikServiceSettings &serviceSettings();
    // The socket; null until init() has created it (and always when the socket is off).
    static socketio::Client *socket();
    static NorvikCoreState *state() { return NorvikCoreState::instance(); }
    static TemaModu temaModu() { return TemaModu::SISTEM; }

    // Prepares the process; throws ServiceError when a step fails.
    static QCoro::Task<> init(NorvikServiceSettings settings);
    // Sets the window effect, arranges the centred show and mounts the root view.
    static QCoro::Task<> uygulamaCalistir();

    // Device identity and announcement; ServiceError when either cannot be had.
    static QCoro::Task<QString> getDeviceID();
    static QCoro::Task<Json> getDeviceInfo();
    static QCoro::Task<Json> ioEmit(Json map);

    // Shows `icerik` (made inside the dialog, gone with it) in a modal dialog over the
    // window of `context`, `ayarlar.ekIcerikler` below it, and completes with the value
    // the dialog is closed with, or none when it is dismissed (a press outside, Escape).
    // The dialog opens at once; T is the type of the closing value.
    template<typename T = QVariant>
    static QCoro::Task<std::optional<T>> dialogGoster(QQuickItem *context, QQmlComponent *icerik,
                                                      ZunoDialogAyarlari ayarlar = {});
    // The same, returning the pending result itself (what QML receives).
    static NorvikDialogSonucu *dialogAc(QQuickItem *context, QQmlComponent *icerik, const ZunoDialogAyarlari &ayarlar);

    // Start-up hooks that this system leaves empty: the notification set-up (the default
    // settings, whose handler ignores a response) and the start intent.
    static QCoro::Task<> bildirimleriKur(NorvikNotificationSettings ayarlar = {});
    static QCoro::Task<> onInitialIntent();

    // Used by the start-up steps only.
    static void setSocket(socketio::Client *socket);
    static void setServiceSettings(NorvikServiceSettings settings);
};

template<typename T>
QCoro::Task<std::optional<T>> NorvikCoreService::dialogGoster(QQuickItem *context, QQmlComponent *icerik,
                                                              ZunoDialogAyarlari ayarlar)
{
    QPointer<NorvikDialogSonucu> sonuc = dialogAc(context, icerik, ayarlar);
    const std::optional<QVariant> deger = co_await sonuc->bekle();
    if constexpr (std::is_same_v<T, QVariant>)
        co_return deger;
    else
        co_return deger && deger->template canConvert<T>() ? std::optional<T>(deger->template value<T>())
                                                           : std::nullopt;
}

} // namespace norvik
