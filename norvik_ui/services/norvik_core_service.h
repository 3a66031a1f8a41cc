#pragma once

#include "norvik_core_state.h"
#include "norvik_service_settings.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

namespace norvik::socketio {
class Client;
}

namespace norvik {

// A start-up step that could not be completed; its message is the one line printed.
class StartupError : public std::runtime_error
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

    // Prepares the process; throws StartupError when a step fails.
    static QCoro::Task<> init(NorvikServiceSettings settings);
    // Sets the window effect, arranges the centred show and mounts the root view.
    static QCoro::Task<> uygulamaCalistir();

    // Device identity and announcement.
    static QCoro::Task<QString> getDeviceID();
    static QCoro::Task<Json> getDeviceInfo();
    static QCoro::Task<Json> ioEmit(Json map);

    // Start-up hooks that this system leaves empty.
    static QCoro::Task<> bildirimleriKur();
    static QCoro::Task<> onInitialIntent();

    // Used by the start-up steps only.
    static void setSocket(socketio::Client *socket);
    static void setServiceSettings(NorvikServiceSettings settings);
};

} // namespace norvik
