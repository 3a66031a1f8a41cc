#include <migration/norvik_form_data.h>

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace norvik {

std::optional<NorvikFilePart> NorvikFilePart::fromFile(const QString &path, const QString &field,
                                                       const QString &fileName, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    NorvikFilePart part;
    part.content = file.readAll();
    // A file that broke off while read (a removed medium, an I/O error) is not sent cut short.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    part.field = field;
    part.fileName = fileName.isEmpty() ? QFileInfo(path).fileName() : fileName;
    part.contentType = QMimeDatabase().mimeTypeForFileNameAndData(path, part.content).name().toLatin1();
    return part;
}

} // namespace norvik
