#pragma once
// The toasts on screen, oldest first, as the host's view reads them: a toast keeps its
// row (and its item) while others come and go.

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <qqmlregistration.h>

namespace norvik::toast {

struct Toast
{
    int id = 0;
    int kind = 0; // a ToastService::Kind
    QString title;
    QColor color;
    QString icon;
};

class ToastModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the toast service's own list")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { IdRole = Qt::UserRole + 1, KindRole, TitleRole, ColorRole, IconRole };

    explicit ToastModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_toasts.size()); }
    [[nodiscard]] const QList<Toast> &toasts() const { return m_toasts; }
    // The toast of a row by its role names ({} outside the rows), for scripts and tests.
    Q_INVOKABLE QVariantMap get(int row) const;

    void append(Toast toast);
    // False when no toast has this id (it was dismissed already).
    bool remove(int id);
    void clear();

Q_SIGNALS:
    void countChanged();

private:
    QList<Toast> m_toasts;
};

} // namespace norvik::toast
