#pragma once
// The update-info address of the update page (QML: GuncellemeAdresi.bilgi): HTTPS, the
// host and the service domain baked into the build, port 9000. It is fixed in the page
// and does not follow the service settings.

#include <QObject>
#include <QUrl>
#include <qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace norvik::sistem {

class GuncellemeAdresi : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl bilgi READ bilgi CONSTANT FINAL)
public:
    static GuncellemeAdresi *create(QQmlEngine *, QJSEngine *);
    [[nodiscard]] static QUrl bilgi();

private:
    explicit GuncellemeAdresi(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace norvik::sistem
