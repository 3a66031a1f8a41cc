#pragma once
// The one place where server requests are built and the one place where replies are
// judged; the request call and the request engine both go through here.

#include <core/request/reply_errors.h>
#include <migration/norvik_form_data.h>
#include <migration/shared_http_client.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace norvik::socketio {
class Client;
}

namespace norvik::server {

// What the kit's services hand down to the requests (when they make the socket and when
// their settings change): requests never look the services up.
void useSocket(const socketio::Client *socket);
void useRequestPrefix(const QString &prefix);
// The prefix the request call puts before an endpoint's name.
[[nodiscard]] QString requestPrefix();

// The "fsid" header: the socket's identifier, the text "null" while it has none.
// Nothing when no socket was handed down.
[[nodiscard]] std::optional<QByteArray> fsidHeader();

struct StartedPost
{
    HttpTransfer *transfer = nullptr; // set when the request went out
    QString error;                    // why it did not, otherwise
};

// POSTs `body` to the base URL followed by `path`, with "fsid". Without a socket nothing
// is sent.
[[nodiscard]] StartedPost post(const QString &path, const NorvikRequestBody &body, CancelToken *token = nullptr);

// How an exchange ended, before any envelope is looked at.
struct Verdict
{
    enum class Kind {
        Success,       // a success status with a JSON body (in `body`)
        ClientFailure, // the HTTP client failed: failure status, no reply, time limit, not JSON
        OtherFailure,  // anything else
    };
    Kind kind = Kind::OtherFailure;
    bool cancelled = false; // a ClientFailure through the cancel token
    Json body;
    NorvikErrors errors; // for the two failures
};

// Reads a success's body in place of decoding it; false refuses it (see judge()).
using BodyReader = std::function<bool(std::string_view body)>;

// With `read` given, a success's body is not decoded (`body` stays null): the reader
// takes it in one pass, and a body it refuses is judged as a reply that is not JSON.
[[nodiscard]] Verdict judge(const HttpOutcome &outcome, const BodyReader &read = {});
// A failure that is not the HTTP client's (no socket, a callback that failed...).
[[nodiscard]] Verdict otherFailure(const QString &description);

} // namespace norvik::server
