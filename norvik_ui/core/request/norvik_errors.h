#pragma once
// The errors of a server request, as the request call, the request engine and the reply
// rules all report them.

#include <QList>
#include <QString>

#include <optional>

namespace norvik {

struct NorvikError
{
    std::optional<QString> baslik;
    std::optional<QString> mesaj;
    bool operator==(const NorvikError &) const = default;
};

struct NorvikErrors
{
    QList<NorvikError> errors;
    bool operator==(const NorvikErrors &) const = default;
};

} // namespace norvik
