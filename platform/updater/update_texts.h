#pragma once
// The texts a page gives the updater for its update card (grouped under the
// controller's `texts`).

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

namespace norvik::updater {

class UpdateTexts : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString cardTitle MEMBER cardTitle NOTIFY changed FINAL)
    // "{}" twice: the application's name, then the offered version.
    Q_PROPERTY(QString versionLine MEMBER versionLine NOTIFY changed FINAL)
    Q_PROPERTY(QString explanation MEMBER explanation NOTIFY changed FINAL)
    Q_PROPERTY(QString download MEMBER download NOTIFY changed FINAL)
    Q_PROPERTY(QString skip MEMBER skip NOTIFY changed FINAL)
    Q_PROPERTY(QString restart MEMBER restart NOTIFY changed FINAL)
    Q_PROPERTY(QString questionTitle MEMBER questionTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString questionText MEMBER questionText NOTIFY changed FINAL)
    Q_PROPERTY(QString questionRefuse MEMBER questionRefuse NOTIFY changed FINAL)
    Q_PROPERTY(QString questionConfirm MEMBER questionConfirm NOTIFY changed FINAL)
public:
    using QObject::QObject;

    QString cardTitle;
    QString versionLine;
    QString explanation;
    QString download;
    QString skip;
    QString restart;
    QString questionTitle;
    QString questionText;
    QString questionRefuse;
    QString questionConfirm;

    // `pattern` with its first "{}" replaced by `first` and its second by `second`.
    [[nodiscard]] static QString fill(const QString &pattern, const QString &first, const QString &second);

Q_SIGNALS:
    void changed();
};

} // namespace norvik::updater
