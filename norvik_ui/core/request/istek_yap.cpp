/*
 * Runs one request call from its first stage event to the end of its stream. The typed stream sets
 * the callbacks and calls listen(), which queues start(); the transfer's signals then drive
 * send(), fail() and close(). The cancelled and closed flags gate what the listener still hears.
 */
#include <core/request/istek_yap.h>

#include <core/request/server_exchange.h>

#include <QLoggingCategory>
#include <QTimer>

namespace norvik::istek::detail {

IstekCall::IstekCall(QString endpoint, NorvikRequestBody body)
    : m_endpoint(std::move(endpoint)), m_body(std::move(body))
{
}

void IstekCall::listen()
{
    // Set at once, not in start(), so a second listen() in the same turn is already refused.
    m_listened = true;
    // The call keeps itself alive until its stream has ended.
    QTimer::singleShot(0, [self = shared_from_this()] { self->start(); });
}

void IstekCall::send(NorvikRequestType type)
{
    // The stage is recorded even after a cancel, because the upload handler reads it.
    m_type = type;
    if (!m_cancelled && !m_closed && stage)
        stage(type);
}

void IstekCall::close()
{
    if (m_closed)
        return;
    // Set before done runs, so a callback that comes back here cannot end the stream twice.
    m_closed = true;
    if (!m_cancelled && done)
        done();
}

void IstekCall::fail(const NorvikErrors &errors)
{
    if (!m_cancelled && !m_closed && error)
        error(errors);
    // The error comes first, the end after it, and a cancelled call is still marked closed.
    close();
}

void IstekCall::start()
{
    // The held first event, then the start of the request.
    send(NorvikRequestType::IDLE);
    send(NorvikRequestType::REQUESTING);

    const QString path = server::requestPrefix() + m_endpoint;
    const server::StartedPost started = server::post(path, m_body);
    if (!started.transfer) {
        fail(server::otherFailure(started.error).errors);
        return;
    }
    HttpTransfer *transfer = started.transfer;
    auto self = shared_from_this();
    // The transfer is the context: the lambdas (and with them this call) go when it does.
    QObject::connect(transfer, &HttpTransfer::uploadProgress, transfer, [self](qint64, qint64) {
        // Upload progress that arrives after the first download piece is dropped, so the stages
        // never step back from RESPONSING.
        if (self->m_type == NorvikRequestType::REQUESTING)
            self->send(NorvikRequestType::REQUESTING);
    });
    QObject::connect(transfer, &HttpTransfer::downloadProgress, transfer,
                     [self](qint64, qint64) { self->send(NorvikRequestType::RESPONSING); });
    QObject::connect(transfer, &HttpTransfer::finished, transfer, [self, transfer] {
        try {
            server::Verdict verdict = server::judge(transfer->outcome());
            if (verdict.kind == server::Verdict::Kind::Success) {
                // The type check runs before the envelope check, so a body that does not fit T is
                // reported as a wrong type even if its envelope lists errors.
                if (const std::optional<QString> wrongType = self->accept(verdict.body)) {
                    self->fail(server::otherFailure(*wrongType).errors);
                    return;
                }
                if (const std::optional<NorvikErrors> errors = reply::envelopeErrors(verdict.body)) {
                    // Assigned directly, not through send(): the listener gets the errors in place
                    // of a RESPONDED event.
                    self->m_type = NorvikRequestType::RESPONDED;
                    self->fail(*errors);
                    return;
                }
                self->send(NorvikRequestType::RESPONDED);
                self->close();
                return;
            }
            self->fail(verdict.errors);
        } catch (const std::exception &e) {
            // Building the errors failed in turn: end the stream and say so.
            qCCritical(lcNorvikHttp) << "unhandled error of the request call:" << e.what();
            self->close();
        }
    });
}

} // namespace norvik::istek::detail
