/*
 * Serves a flat list of toasts to a view through Qt's model interface. Additions go to the end and
 * removals take out one row by id, so a view can keep the items of the other rows, while clearing
 * resets the whole model. A change is announced by countChanged only after the list has its new
 * size, and a call that changes nothing emits nothing.
 */
#include <toast/toast_model.h>

namespace norvik::toast {

ToastModel::ToastModel(QObject *parent) : QAbstractListModel(parent) {}

int ToastModel::rowCount(const QModelIndex &parent) const
{
    // Toasts have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant ToastModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Toast &toast = m_toasts.at(index.row());
    switch (role) {
    case IdRole: return toast.id;
    case KindRole: return toast.kind;
    case TitleRole:
    case Qt::DisplayRole: return toast.title;
    case ColorRole: return toast.color;
    case IconRole: return toast.icon;
    default: return {};
    }
}

QHash<int, QByteArray> ToastModel::roleNames() const
{
    return {
        {IdRole, "toastId"}, {KindRole, "kind"}, {TitleRole, "title"}, {ColorRole, "toastColor"}, {IconRole, "icon"}};
}

QVariantMap ToastModel::get(int row) const
{
    QVariantMap out;
    if (row < 0 || row >= count())
        return out;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out.insert(QString::fromLatin1(it.value()), data(index(row), it.key()));
    return out;
}

void ToastModel::append(Toast toast)
{
    // The new row's number is the count before the append: with 2 toasts, both bounds are 2.
    beginInsertRows({}, count(), count());
    m_toasts.append(std::move(toast));
    endInsertRows();
    Q_EMIT countChanged();
}

bool ToastModel::remove(int id)
{
    for (qsizetype i = 0; i < m_toasts.size(); ++i) {
        if (m_toasts.at(i).id != id)
            continue;
        beginRemoveRows({}, int(i), int(i));
        m_toasts.removeAt(i);
        endRemoveRows();
        Q_EMIT countChanged();
        return true;
    }
    return false;
}

void ToastModel::clear()
{
    if (m_toasts.isEmpty())
        return;
    beginResetModel();
    m_toasts.clear();
    endResetModel();
    Q_EMIT countChanged();
}

} // namespace norvik::toast
