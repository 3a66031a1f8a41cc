#include "norvik_theme_data.h"

namespace norvik {

namespace {

template <class T>
QVariant find(const QVariantList &list)
{
    for (const QVariant &e : list) {
        if (e.metaType() == QMetaType::fromType<T>())
            return e;
    }
    return {};
}

QMetaType kindType(const QString &kind)
{
    if (kind == QLatin1String("ZunoTheme") || kind == QLatin1String("zuno"))
        return QMetaType::fromType<ZunoTheme>();
    if (kind == QLatin1String("TableTheme") || kind == QLatin1String("table"))
        return QMetaType::fromType<TableTheme>();
    if (kind == QLatin1String("NorvikButtonTheme") || kind == QLatin1String("button"))
        return QMetaType::fromType<NorvikButtonTheme>();
    if (kind == QLatin1String("NorvikCardTheme") || kind == QLatin1String("card"))
        return QMetaType::fromType<NorvikCardTheme>();
    if (kind == QLatin1String("NorvikOvalResimTheme") || kind == QLatin1String("ovalResim"))
        return QMetaType::fromType<NorvikOvalResimTheme>();
    return {};
}

} // namespace

QVariant NorvikThemeData::qmlZuno() const { return find<ZunoTheme>(extensions); }
QVariant NorvikThemeData::qmlTable() const { return find<TableTheme>(extensions); }
QVariant NorvikThemeData::qmlButton() const { return find<NorvikButtonTheme>(extensions); }
QVariant NorvikThemeData::qmlCard() const { return find<NorvikCardTheme>(extensions); }
QVariant NorvikThemeData::qmlOvalResim() const { return find<NorvikOvalResimTheme>(extensions); }

NorvikThemeData NorvikThemeData::withoutExtension(const QString &kind) const
{
    NorvikThemeData copy = *this;
    const QMetaType type = kindType(kind);
    if (!type.isValid()) {
        qCWarning(lcNorvikTheme) << "no theme extension kind" << kind;
        return copy;
    }
    copy.extensions.removeIf([&](const QVariant &e) { return e.metaType() == type; });
    return copy;
}

NorvikThemeData NorvikThemeData::withExtension(const QVariant &raw) const
{
    NorvikThemeData copy = *this;
    const QVariant ext = theme::plain(raw);
    const QMetaType type = ext.metaType();
    const bool known = type == QMetaType::fromType<ZunoTheme>() || type == QMetaType::fromType<TableTheme>()
        || type == QMetaType::fromType<NorvikButtonTheme>() || type == QMetaType::fromType<NorvikCardTheme>()
        || type == QMetaType::fromType<NorvikOvalResimTheme>();
    if (!known) {
        qCWarning(lcNorvikTheme) << "not a theme extension:" << raw;
        return copy;
    }
    for (QVariant &e : copy.extensions) {
        if (e.metaType() == type) {
            e = ext;
            return copy;
        }
    }
    copy.extensions.append(ext);
    return copy;
}

QVariantMap NorvikThemeData::sharedBase()
{
    const auto argb = [](quint32 v) { return QColor::fromRgba(v); };
    QVariantMap b;
    // "The platform's default density": compact on desktop platforms.
    b["visualDensity"] = QVariantMap{{"horizontal", -2}, {"vertical", -2}};
    b["textSizeLarge"] = 14;
    b["textSizeMedium"] = 12;
    b["textSizeSmall"] = 10;
    b["textButton"] = QVariantMap{
        {"paddingHorizontal", 5},       {"paddingVertical", 0},
        {"foregroundColor", argb(0xFF000000)}, {"iconColor", argb(0xFFB0BEC5)},
        {"minimumWidth", 12},           {"minimumHeight", 12},
        {"shrinkWrap", true},           {"alignment", "centerLeft"},
        {"densityHorizontal", 0},       {"densityVertical", -4},
    };
    b["outlinedButton"] = QVariantMap{{"paddingHorizontal", 3}, {"paddingVertical", 0}};
    b["slider"] = QVariantMap{
        {"trackHeight", 2},
        {"activeTrackColor", argb(0xFF6A1B9A)},
        {"inactiveTrackColor", argb(0xFFE1BEE7)},
        {"activeTickMarkColor", argb(0xFFFF4081)},
        {"inactiveTickMarkColor", argb(0xFFFFFFFF)},
        {"thumbColor", argb(0xFF448AFF)},
        {"overlayColor", argb(0x33E91E63)}, // pink 500 at opacity 0.2
        {"valueIndicatorColor", argb(0xFF000000)},
        {"valueIndicatorTextColor", argb(0xFFFFFFFF)},
        {"valueIndicatorTextSize", 20},
        {"overlayShape", "round"},
        {"overlayRadius", 16},
        {"tickMarkShape", "round"},
        {"thumbShape", "round"},
        {"thumbRadius", 8},
        {"thumbElevation", 1},
        {"thumbPressedElevation", 6},
        {"trackShape", "roundedRectangle"},
        {"valueIndicatorShape", "paddle"},
    };
    b["listTile"] = QVariantMap{
        {"dense", true},
        {"radius", 5},
        {"selectedColor", argb(0xFFFFFFFF)},
        {"selectedTileColor", argb(0xFF90CAF9)},
        {"contentPadding", 5},
        {"horizontalTitleGap", 0},
        {"minVerticalPadding", 0},
        {"minLeadingWidth", 0},
        {"densityHorizontal", 0},
        {"densityVertical", -4},
    };
    b["iconSize"] = 12;
    b["iconButtonIconSize"] = 12;
    b["menuButtonIconSize"] = 24;
    b["divider"] = QVariantMap{{"space", 1}, {"thickness", 1}};
    return b;
}

} // namespace norvik
