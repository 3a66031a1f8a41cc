/*
 * Keeps the menu's device counts current from the socket's totals event. componentComplete() calls
 * baslat(), which subscribes and then starts the announcement without waiting for it. An event's
 * arguments go through sayilarOf() and, if accepted, replace the whole map. bitir(), also run by
 * the destructor, ends the subscription.
 */
#include <apps/keral/uye/sol_menu/sol_menu_state.h>

#include <apps/keral/core/services/keral_service.h>
#include <core/coro/start_detached.h>
#include <services/norvik_core_service.h>
#include <socketio/socketio_client.h>

#include <QCoroTask>
#include <QLoggingCategory>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcSolMenu, "norvik.solmenu")

namespace norvik::sistem {

namespace {

// The announcement's task ends on its own; a connection that ends meanwhile makes it
// throw, which must not reach the event loop.
QCoro::Task<> cihaziDuyur()
{
    try {
        co_await NorvikCoreService::ioEmit(Json::object());
    } catch (const std::exception &e) {
        qCInfo(lcSolMenu) << "device announcement not sent:" << e.what();
    }
}

} // namespace

SolMenuState::SolMenuState(QObject *parent)
    : QObject(parent), m_keralService(KeralService::instance()), m_deviceCounts{{QStringLiteral("desktop"), 0},
                                                                                {QStringLiteral("machine"), 0},
                                                                                {QStringLiteral("mobile"), 0},
                                                                                {QStringLiteral("tablet"), 0},
                                                                                {QStringLiteral("tv"), 0}}
{
}

SolMenuState::~SolMenuState()
{
    bitir();
}

void SolMenuState::baslat()
{
    if (m_basladi)
        return;
    // Set before the socket is looked up, so a start that found none is not tried again by a later
    // call, nor is one that bitir() ended.
    m_basladi = true;
    // Without a socket (switched off in the service settings) the menu shows zeros.
    socketio::Client *socket = NorvikCoreService::socket();
    if (!socket)
        return;
    m_socket = socket;
    QPointer<SolMenuState> self(this);
    m_totalsListenerCancel = socket->on(kToplamlarOlayi, [self](const Json &args) {
        if (self)
            self->toplamlarGeldi(args);
    });
    Q_EMIT dinliyorChanged();
    startDetached(cihaziDuyur());
}

void SolMenuState::bitir()
{
    if (!m_totalsListenerCancel)
        return;
    auto cancel = std::move(m_totalsListenerCancel);
    // A moved-from std::function has no specified content, so it is emptied explicitly; dinliyor()
    // is then false and a second bitir() returns early.
    m_totalsListenerCancel = nullptr;
    if (m_socket)
        cancel();
    Q_EMIT dinliyorChanged();
}

std::optional<QVariantMap> SolMenuState::sayilarOf(const Json &args)
{
    if (!args.is_array() || args.empty() || !args.front().is_object())
        return std::nullopt;
    QVariantMap out;
    for (const auto &[kind, value] : args.front().items()) {
        qint64 n = 0;
        if (value.is_number_integer()) {
            // An unsigned value above the signed limit, such as 9223372036854775808, does not fit
            // qint64, and one such value refuses the whole map.
            if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            n = value.get<qint64>();
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            // Takes 3.0 as 3 and refuses 3.5. The limit is 2^53, above which a double cannot hold
            // every whole number; it also keeps the cast below in range.
            if (!std::isfinite(d) || d != std::trunc(d) || std::abs(d) > 9.007199254740992e15)
                return std::nullopt;
            n = qint64(d);
        } else {
            return std::nullopt;
        }
        out.insert(QString::fromStdString(kind), n);
    }
    return out;
}

void SolMenuState::toplamlarGeldi(const Json &args)
{
    auto sayilar = sayilarOf(args);
    if (!sayilar) {
        qCDebug(lcSolMenu) << "totals event ignored: not a map of kinds to whole numbers";
        return;
    }
    // Replaced, not merged: a kind absent from the event disappears, even one of the five that
    // started at 0.
    m_deviceCounts = std::move(*sayilar);
    Q_EMIT deviceCountsChanged();
}

} // namespace norvik::sistem
