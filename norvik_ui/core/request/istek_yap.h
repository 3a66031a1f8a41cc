#pragma once
// The request call: POSTs to an endpoint named by its dotted name below the request
// prefix and reports its stages on a single-listener stream.

#include <core/request/norvik_errors.h>
#include <json/json.h>
#include <migration/norvik_form_data.h>

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace norvik::istek {

enum class NorvikRequestType { IDLE, REQUESTING, RESPONSING, RESPONDED };

// What every data event of the request call carries; its errors are NorvikErrors.
template<typename T = Json>
struct NorvikRequestResponse
{
    NorvikRequestType type = NorvikRequestType::IDLE;
    std::optional<T> result;
};

namespace detail {

// The untyped part of one call; the stream below adds the result type.
class IstekCall : public std::enable_shared_from_this<IstekCall>
{
public:
    IstekCall(QString endpoint, NorvikRequestBody body);

    // Set by the typed stream when it is listened to.
    std::function<void(NorvikRequestType)> stage;
    // Takes the decoded body; returns why it is not of the expected type, if it is not.
    std::function<std::optional<QString>(const Json &)> accept;
    std::function<void(const NorvikErrors &)> error;
    std::function<void()> done;

    void listen(); // starts on a later turn of the event loop
    void cancel() { m_cancelled = true; }
    [[nodiscard]] bool isListened() const { return m_listened; }
    [[nodiscard]] bool isActive() const { return m_listened && !m_cancelled && !m_closed; }

private:
    void start();
    void send(NorvikRequestType type);
    void fail(const NorvikErrors &errors);
    void close();

    QString m_endpoint;
    NorvikRequestBody m_body;
    NorvikRequestType m_type = NorvikRequestType::IDLE;
    bool m_listened = false;
    bool m_cancelled = false;
    bool m_closed = false;
};

} // namespace detail

// Cancelling drops later events; the request itself goes on.
class IstekSubscription
{
public:
    IstekSubscription() = default;
    explicit IstekSubscription(std::shared_ptr<detail::IstekCall> call) : m_call(std::move(call)) {}
    void cancel()
    {
        if (m_call)
            m_call->cancel();
    }
    // False once cancelled or once the stream has ended.
    [[nodiscard]] bool isActive() const { return m_call && m_call->isActive(); }

private:
    std::shared_ptr<detail::IstekCall> m_call;
};

// A single-listener stream of NorvikRequestResponse<T>: IDLE, REQUESTING, more
// REQUESTING and then RESPONSING events, then one RESPONDED event or one NorvikErrors,
// then the end. Every data event carries the same record, updated in place.
template<typename T = Json>
class IstekStream
{
public:
    using Response = NorvikRequestResponse<T>;
    using DataListener = std::function<void(const Response &)>;
    using ErrorListener = std::function<void(const NorvikErrors &)>;
    using DoneListener = std::function<void()>;

    explicit IstekStream(std::shared_ptr<detail::IstekCall> call)
        : m_call(std::move(call)), m_record(std::make_shared<Response>())
    {
    }

    // Starts the request. Events arrive from the next turn of the event loop on.
    // A stream takes one listener: a second listen() throws std::logic_error.
    IstekSubscription listen(DataListener onData, ErrorListener onError = {}, DoneListener onDone = {})
    {
        if (m_call->isListened())
            throw std::logic_error("the request call's stream has already been listened to");
        auto record = m_record;
        m_call->stage = [record, onData](NorvikRequestType type) {
            record->type = type;
            if (onData)
                onData(*record);
        };
        m_call->accept = [record](const Json &body) -> std::optional<QString> {
            try {
                record->result = body.template get<T>();
                return std::nullopt;
            } catch (const std::exception &e) {
                return QStringLiteral("the reply is not of the expected type: %1").arg(QString::fromUtf8(e.what()));
            }
        };
        m_call->error = std::move(onError);
        m_call->done = std::move(onDone);
        m_call->listen();
        return IstekSubscription(m_call);
    }

private:
    std::shared_ptr<detail::IstekCall> m_call;
    std::shared_ptr<Response> m_record;
};

// The request call. `parameters`: a multipart form (whose "req_body" holds the request
// object) or a JSON value sent as application/json; the empty JSON object by default.
template<typename T = Json>
[[nodiscard]] IstekStream<T> istek_yap(const QString &endpoint, NorvikRequestBody parameters = Json::object())
{
    return IstekStream<T>(std::make_shared<detail::IstekCall>(endpoint, std::move(parameters)));
}

} // namespace norvik::istek
