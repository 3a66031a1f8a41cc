#pragma once
// The one converter between the client's JSON values and QVariant, for what QML reads and
// hands back. Walks the tree directly: no JSON text in between, and object members keep
// their order as far as QVariantMap can (it sorts its keys; QML reads members by name).

#include <json/json.h>

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace norvik::json {

// null becomes a variant holding nullptr (null in QML); integers become qint64 or
// quint64, other numbers double; objects QVariantMap, arrays QVariantList.
[[nodiscard]] inline QVariant toVariant(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer: return QVariant::fromValue(value.get<qint64>());
    case Json::value_t::number_unsigned: return QVariant::fromValue(value.get<quint64>());
    case Json::value_t::number_float: return value.get<double>();
    case Json::value_t::string: return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const Json &item : value)
            list.append(toVariant(item));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), toVariant(it.value()));
        return map;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
    case Json::value_t::null: break;
    }
    return QVariant::fromValue(nullptr);
}

// An invalid or null variant becomes null; lists and maps (what QML hands a method for a
// JavaScript array or object) become arrays and objects; numbers, texts and flags their
// JSON kind. Anything else is taken as its text, or null when it has none.
[[nodiscard]] inline Json fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong: return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return value.toULongLong();
    case QMetaType::Float:
    case QMetaType::Double: return value.toDouble();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Json array = Json::array();
        for (const QVariant &item : value.toList())
            array.push_back(fromVariant(item));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // A hash has no order of its own; a map's is by key.
        Json object = Json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object[it.key().toStdString()] = fromVariant(it.value());
        return object;
    }
    default: break;
    }
    if (value.canConvert<QString>())
        return value.toString().toStdString();
    return nullptr;
}

} // namespace norvik::json
