#pragma once
// A page's own check of an address (QML: UpdateCheck): each check() runs one check and
// answers with checked() or failed(); checks may overlap, each answers once. Like the
// controller's, it runs only in a self-updating folder and under its update lock.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <qqmlregistration.h>

namespace norvik::updater {

class UpdateCheckRunner : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UpdateCheck)
public:
    using QObject::QObject;

    Q_INVOKABLE void check(const QUrl &address);

Q_SIGNALS:
    // An offer was found (true) or the running application is up to date (false).
    void checked(bool updateFound);
    void failed(const QString &error);

private:
    QCoro::Task<> run(QUrl address);
};

} // namespace norvik::updater
