#pragma once

#include <json/json.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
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

    // The file at `path`, read whole, as the part `field`: its file name is `fileName`
    // (the file's own name when empty), its content type the one its name and content
    // show (application/octet-stream when neither tells). Nothing when the file cannot
    // be read to its end; `error` then says why. Every form that sends a picked file
    // makes its part here.
    [[nodiscard]] static std::optional<NorvikFilePart> fromFile(const QString &path, const QString &field,
                                                                const QString &fileName, QString *error);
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
