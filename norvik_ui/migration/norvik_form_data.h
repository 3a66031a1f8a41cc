#pragma once

#include "json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <variant>

namespace norvik {

// One file of a multipart form. `headers` are extra headers of this part only (besides
// its Content-Disposition and Content-Type).
struct NorvikFilePart
{
    QString field;
    QString fileName;
    QByteArray content;
    QByteArray contentType = "application/octet-stream";
    QList<QPair<QByteArray, QByteArray>> headers;
};

// A multipart form as the server expects it: the text field "req_body" with the JSON
// text of the request object, then any file parts.
struct NorvikFormData
{
    Json reqBody = Json::object();
    QList<NorvikFilePart> files;
};

// A request body: a multipart form, or a JSON value sent as application/json.
using NorvikRequestBody = std::variant<Json, NorvikFormData>;

} // namespace norvik
