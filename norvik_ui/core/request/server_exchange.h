#pragma once
// The one place where server requests are built and the one place where replies are
// judged; the request call and the request engine both go through here.

#include "norvik_form_data.h"
#include "reply_errors.h"
#include "shared_http_client.h"

#include <QByteArray>
#include <QString>

#include <optional>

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

// With `decode` false a JSON reply is only checked, not decoded: `body` stays null.
[[nodiscard]] Verdict judge(const HttpOutcome &outcome, bool decode = true);
// A failure that is not the HTTP client's (no socket, a callback that failed...).
[[nodiscard]] Verdict otherFailure(const QString &description);

} // namespace norvik::server
