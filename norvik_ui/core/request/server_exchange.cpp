/*
 * Sends server requests with the socket's identifier and sorts their outcomes into verdicts. The
 * socket and the prefix sit in two process-wide slots that must be filled before the first
 * request; until a socket is there, post() refuses. judge() leaves a success's envelope to its
 * callers.
 */
#include <core/request/server_exchange.h>

#include <socketio/socketio_client.h>

#include <QPointer>

namespace norvik::server {

namespace {
QPointer<const socketio::Client> &socketSlot()
{
    // A QPointer turns null when the client is destroyed, so later requests are refused and no
    // dangling pointer is read.
    static QPointer<const socketio::Client> socket;
    return socket;
}
QString &prefixSlot()
{
    static QString prefix;
    return prefix;
}
} // namespace

void useSocket(const socketio::Client *socket)
{
    socketSlot() = socket;
}

void useRequestPrefix(const QString &prefix)
{
    prefixSlot() = prefix;
}

QString requestPrefix()
{
    return prefixSlot();
}

std::optional<QByteArray> fsidHeader()
{
    const socketio::Client *socket = socketSlot();
    if (!socket)
        return std::nullopt;
    const QString id = socket->id();
    // The identifier is read anew for each request, so one sent after it changes carries the new
    // value.
    return id.isEmpty() ? QByteArrayLiteral("null") : id.toUtf8();
}

StartedPost post(const QString &path, const NorvikRequestBody &body, CancelToken *token)
{
    const std::optional<QByteArray> fsid = fsidHeader();
    if (!fsid)
        return {nullptr, QStringLiteral("the server socket was never created, so the request was not sent")};
    return {sharedHttpClient().post(path, body, {{"fsid", *fsid}}, token), {}};
}

Verdict otherFailure(const QString &description)
{
    Verdict v;
    v.kind = Verdict::Kind::OtherFailure;
    v.errors = reply::describedError(description);
    return v;
}

Verdict judge(const HttpOutcome &outcome, const BodyReader &read)
{
    using F = HttpOutcome::Failure;
    Verdict v;
    switch (outcome.failure) {
    case F::None: {
        const std::string_view text(outcome.body.constData(), outcome.body.size());
        // A reader that accepts yields a null Json and one that refuses yields nothing, so both
        // ways of reading share the check below.
        std::optional<Json> body = !read        ? reply::parseBody(text)
                                   : read(text) ? std::optional<Json>(Json())
                                                : std::nullopt;
        if (!body) {
            v.kind = Verdict::Kind::ClientFailure;
            v.errors = reply::describedError(QStringLiteral("the reply is not JSON"));
            return v;
        }
        v.kind = Verdict::Kind::Success;
        v.body = std::move(*body);
        return v;
    }
    // The kind matters to the request engine: it retries a ClientFailure that was not cancelled,
    // but never an OtherFailure.
    case F::Invalid: return otherFailure(outcome.description);
    case F::Status:
    case F::Transport:
    case F::Timeout:
    case F::Cancelled:
        v.kind = Verdict::Kind::ClientFailure;
        v.cancelled = outcome.failure == F::Cancelled;
        // Only a failure that has a reply gets its body searched for errors; a timeout without one
        // yields a single item with the description.
        v.errors = reply::failureErrors(
            outcome.hasReply(), std::string_view(outcome.body.constData(), outcome.body.size()), outcome.description);
        return v;
    }
    // Reached only by a value that none of the cases names.
    return otherFailure(outcome.description);
}

} // namespace norvik::server
