/*
 * Handles theme values in three ways: blending two of them, turning them into QVariants for QML,
 * and parsing what QML passes in. The parse functions share one contract: plain strips the script
 * wrapper first, an absent value gives nullopt in silence, and a value of the wrong kind gives
 * nullopt after a warning, so a bad field acts like one left out. Blending and toVariant respect
 * that absence: two absent inputs blend to absent, and absent becomes an invalid QVariant. Nothing
 * is remembered between calls.
 */
#include <ui/themes/theme_values.h>

#include <QJSValue>
#include <QMetaType>

#include <algorithm>
#include <array>
#include <cmath>

// Theme warnings go to this category, so Qt's logging rules can switch them on or off by its name.
Q_LOGGING_CATEGORY(lcNorvikTheme, "norvik.theme")

namespace norvik::theme {

namespace {

// The names of each enumeration's values, in the enumeration's order: one table serves
// both directions, to QML and from it.
template<typename E>
struct Names;
template<>
struct Names<BlurStyle>
{
    static constexpr std::array<const char *, 4> values{"normal", "solid", "outer", "inner"};
};
template<>
struct Names<TextAlign>
{
    static constexpr std::array<const char *, 6> values{"left", "right", "center", "justify", "start", "end"};
};
template<>
struct Names<MainAxisAlignment>
{
    static constexpr std::array<const char *, 6> values{"start",        "end",         "center",
                                                        "spaceBetween", "spaceAround", "spaceEvenly"};
};
template<>
struct Names<CrossAxisAlignment>
{
    static constexpr std::array<const char *, 5> values{"start", "end", "center", "stretch", "baseline"};
};

template<typename E>
QString nameOf(E value)
{
    // The value is used as an index without a range check, so an enumerator added to one of these
    // enumerations needs its name in the array as well.
    return QString::fromLatin1(Names<E>::values[std::size_t(value)]);
}

// The value named `name`; "centre" is taken for "center" where there is one.
template<typename E>
std::optional<E> byName(const QString &name)
{
    const auto &names = Names<E>::values;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == QLatin1String(names[i]))
            return E(i);
    }
    // The retry ends after one step, as the name no longer matches this test. BlurStyle has no
    // "center", so both spellings give nullopt there.
    if (name == QLatin1String("centre"))
        return byName<E>(QStringLiteral("center"));
    return std::nullopt;
}

double lerpD(double a, double b, double t)
{
    // As a weighted sum this gives exactly b at t = 1 for finite inputs, where a + (b - a) * t can
    // miss it by a rounding error. t is not clamped, so an overshooting animation runs past the
    // ends: 10 to 20 at t = 1.5 gives 25.
    return a * (1.0 - t) + b * t;
}

int lerpChannel(int a, int b, double t)
{
    // Truncated like the toolkit's integer lerp, then kept in range.
    return std::clamp(int(a + (b - a) * t), 0, 255);
}

QColor scaleAlpha(const QColor &c, double factor)
{
    QColor out = c;
    out.setAlpha(std::clamp(int(std::lround(c.alpha() * factor)), 0, 255));
    return out;
}

double scaleLimit(double v, double factor)
{
    // An unbounded limit stays unbounded (infinity * 0 would be NaN).
    return std::isinf(v) ? v : v * factor;
}

// With one end unbounded there is no midpoint to compute, so the limit switches halfway: from 200
// to unbounded it is 200 at t = 0.49 and unbounded from t = 0.5 on.
double lerpLimit(double a, double b, double t)
{
    if (std::isinf(a) && std::isinf(b))
        return a;
    if (std::isinf(a) || std::isinf(b))
        return t < 0.5 ? a : b;
    return lerpD(a, b, t);
}

Insets scaled(const Insets &v, double f)
{
    return {v.left * f, v.top * f, v.right * f, v.bottom * f};
}

// The braces fill CornerRadii by position, with bottomLeft ahead of bottomRight. Swapping the two
// would exchange corners without a compiler error.
CornerRadii scaled(const CornerRadii &v, double f)
{
    return {v.topLeft * f, v.topRight * f, v.bottomLeft * f, v.bottomRight * f};
}

// The side keeps its colour and loses only width. The lower bound matters when t passes 1 and the
// factor 1 - t turns negative.
BorderSide scaled(const BorderSide &s, double f)
{
    return {s.color, std::max(0.0, s.width * f)};
}

BorderSide lerpSide(const BorderSide &a, const BorderSide &b, double t)
{
    if (t == 0.0)
        return a;
    if (t == 1.0)
        return b;
    const double width = lerpD(a.width, b.width, t);
    // An overshooting t can drive the width below zero, as from 1 to 3 at t = -1, which gives -1.
    // Such a side is made invisible.
    if (width < 0)
        return {Qt::transparent, 0};
    // Both colours are present here, so lerpColor returns a value and the dereference is valid.
    return {*lerpColor(a.color, b.color, t), width};
}

TextShadow scaled(const TextShadow &s, double f)
{
    return {s.color, s.offsetX * f, s.offsetY * f, s.blurRadius * f};
}

bool warnBad(const QVariant &v, const char *what)
{
    qCWarning(lcNorvikTheme) << "ignoring a" << what << "of unexpected shape:" << v;
    return false;
}

// A missing key gives nullopt silently, and a value that isn't a number gives it after a warning
// from parseNumber. The caller's default then covers both cases.
std::optional<double> number(const QVariantMap &m, const char *key)
{
    const auto it = m.constFind(QLatin1String(key));
    if (it == m.cend())
        return std::nullopt;
    return parseNumber(*it);
}

} // namespace

// --- interpolation ----------------------------------------------------------------

std::optional<QColor> lerpColor(const std::optional<QColor> &a, const std::optional<QColor> &b, double t)
{
    // A colour missing on one side fades through alpha alone, so it doesn't darken on the way:
    // absent to opaque red at t = 0.5 is red with alpha 128. When both are present the four 8-bit
    // channels are blended, and 0 to 255 at t = 0.5 gives 127, because lerpChannel truncates where
    // scaleAlpha rounds.
    if (!a && !b)
        return std::nullopt;
    if (!b)
        return scaleAlpha(*a, 1.0 - t);
    if (!a)
        return scaleAlpha(*b, t);
    const QRgb x = a->rgba();
    const QRgb y = b->rgba();
    return QColor::fromRgba(qRgba(lerpChannel(qRed(x), qRed(y), t), lerpChannel(qGreen(x), qGreen(y), t),
                                  lerpChannel(qBlue(x), qBlue(y), t), lerpChannel(qAlpha(x), qAlpha(y), t)));
}

// Once one side is present the absent one counts as 0: absent to 10 at t = 0.25 gives 2.5.
std::optional<double> lerpNumber(const std::optional<double> &a, const std::optional<double> &b, double t)
{
    if (!a && !b)
        return std::nullopt;
    return lerpD(a.value_or(0), b.value_or(0), t);
}

std::optional<int> lerpFontWeight(const std::optional<int> &a, const std::optional<int> &b, double t)
{
    if (!a && !b)
        return std::nullopt;
    // Weights step by 100 from 100 to 900; absent counts as the normal weight.
    const double ia = a.value_or(400) / 100.0 - 1;
    const double ib = b.value_or(400) / 100.0 - 1;
    // From absent (position 3) to 700 (position 6) at t = 0.5 the blend is 4.5, which rounds to 5
    // and gives 600. The clamp holds the result within 100 to 900 when t overshoots.
    const long index = std::clamp(std::lround(ia + (ib - ia) * t), 0L, 8L);
    return int((index + 1) * 100);
}

// A missing side makes the other shrink towards zero: a left inset of 8 blended to absent is 6 at
// t = 0.25. The result stays present even at the absent end, where it is all zeros and not
// nullopt.
std::optional<Insets> lerpInsets(const std::optional<Insets> &a, const std::optional<Insets> &b, double t)
{
    if (!a && !b)
        return std::nullopt;
    if (!a)
        return scaled(*b, t);
    if (!b)
        return scaled(*a, 1.0 - t);
    return Insets{lerpD(a->left, b->left, t), lerpD(a->top, b->top, t), lerpD(a->right, b->right, t),
                  lerpD(a->bottom, b->bottom, t)};
}

std::optional<CornerRadii> lerpRadii(const std::optional<CornerRadii> &a, const std::optional<CornerRadii> &b, double t)
{
    if (!a && !b)
        return std::nullopt;
    if (!a)
        return scaled(*b, t);
    if (!b)
        return scaled(*a, 1.0 - t);
    return CornerRadii{lerpD(a->topLeft, b->topLeft, t), lerpD(a->topRight, b->topRight, t),
                       lerpD(a->bottomLeft, b->bottomLeft, t), lerpD(a->bottomRight, b->bottomRight, t)};
}

// When one border is missing there is no colour to blend with, so the sides of the other just get
// thinner in their own colours.
std::optional<Border> lerpBorder(const std::optional<Border> &a, const std::optional<Border> &b, double t)
{
    if (!a && !b)
        return std::nullopt;
    if (!a)
        return Border{scaled(b->left, t), scaled(b->top, t), scaled(b->right, t), scaled(b->bottom, t)};
    if (!b) {
        const double f = 1.0 - t;
        return Border{scaled(a->left, f), scaled(a->top, f), scaled(a->right, f), scaled(a->bottom, f)};
    }
    return Border{lerpSide(a->left, b->left, t), lerpSide(a->top, b->top, t), lerpSide(a->right, b->right, t),
                  lerpSide(a->bottom, b->bottom, t)};
}

std::optional<BoxConstraints> lerpConstraints(const std::optional<BoxConstraints> &a,
                                              const std::optional<BoxConstraints> &b, double t)
{
    if (!a && !b)
        return std::nullopt;
    const auto scale = [](const BoxConstraints &c, double f) {
        return BoxConstraints{scaleLimit(c.minWidth, f), scaleLimit(c.maxWidth, f), scaleLimit(c.minHeight, f),
                              scaleLimit(c.maxHeight, f)};
    };
    // Finite limits shrink towards 0 and unbounded ones stay: without a counterpart, a minWidth of
    // 100 is 50 at t = 0.5 while an infinite maxWidth remains infinite.
    if (!a)
        return scale(*b, t);
    if (!b)
        return scale(*a, 1.0 - t);
    return BoxConstraints{lerpLimit(a->minWidth, b->minWidth, t), lerpLimit(a->maxWidth, b->maxWidth, t),
                          lerpLimit(a->minHeight, b->minHeight, t), lerpLimit(a->maxHeight, b->maxHeight, t)};
}

std::optional<QList<TextShadow>> lerpTextShadows(const std::optional<QList<TextShadow>> &a,
                                                 const std::optional<QList<TextShadow>> &b, double t)
{
    if (!a && !b)
        return std::nullopt;
    const QList<TextShadow> la = a.value_or(QList<TextShadow>{});
    const QList<TextShadow> lb = b.value_or(QList<TextShadow>{});
    // Shadows are paired by position. The surplus of the longer list shrinks in offset and blur
    // but keeps its colour and place, so the result is as long as the longer list for every t,
    // including 0 and 1.
    const qsizetype common = std::min(la.size(), lb.size());
    QList<TextShadow> out;
    for (qsizetype i = 0; i < common; ++i) {
        out.append({*lerpColor(la[i].color, lb[i].color, t), lerpD(la[i].offsetX, lb[i].offsetX, t),
                    lerpD(la[i].offsetY, lb[i].offsetY, t), lerpD(la[i].blurRadius, lb[i].blurRadius, t)});
    }
    for (qsizetype i = common; i < la.size(); ++i)
        out.append(scaled(la[i], 1.0 - t));
    for (qsizetype i = common; i < lb.size(); ++i)
        out.append(scaled(lb[i], t));
    return out;
}

// --- to QML -------------------------------------------------------------------------

QVariantMap insetsMap(const Insets &v)
{
    // parseInsets reads these same keys, so a map obtained in QML can be passed back in. A renamed
    // key has to change in both places.
    return {{"left", v.left}, {"top", v.top}, {"right", v.right}, {"bottom", v.bottom}};
}

QVariantMap radiiMap(const CornerRadii &v)
{
    return {
        {"topLeft", v.topLeft}, {"topRight", v.topRight}, {"bottomLeft", v.bottomLeft}, {"bottomRight", v.bottomRight}};
}

QVariantMap borderMap(const Border &v)
{
    const auto side = [](const BorderSide &s) { return QVariantMap{{"color", s.color}, {"width", s.width}}; };
    return {{"left", side(v.left)}, {"top", side(v.top)}, {"right", side(v.right)}, {"bottom", side(v.bottom)}};
}

QVariantMap constraintsMap(const BoxConstraints &v)
{
    return {{"minWidth", v.minWidth}, {"maxWidth", v.maxWidth}, {"minHeight", v.minHeight}, {"maxHeight", v.maxHeight}};
}

QVariantMap textShadowMap(const TextShadow &v)
{
    return {{"color", v.color}, {"offsetX", v.offsetX}, {"offsetY", v.offsetY}, {"blurRadius", v.blurRadius}};
}

QVariantMap boxShadowMap(const BoxShadow &v)
{
    return {{"color", v.color},           {"offsetX", v.offsetX},           {"offsetY", v.offsetY},
            {"blurRadius", v.blurRadius}, {"spreadRadius", v.spreadRadius}, {"blurStyle", nameOf(v.blurStyle)}};
}

QString alignName(TextAlign v)
{
    return nameOf(v);
}
QString alignName(MainAxisAlignment v)
{
    return nameOf(v);
}
QString alignName(CrossAxisAlignment v)
{
    return nameOf(v);
}

// QML sees an invalid QVariant as undefined, so a script can tell an unset field from one set to 0
// or to a transparent colour. The overloads below keep the same rule.
QVariant toVariant(const std::optional<QColor> &v)
{
    return v ? QVariant(*v) : QVariant();
}
QVariant toVariant(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}
QVariant toVariant(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}
QVariant toVariant(const std::optional<Insets> &v)
{
    return v ? QVariant(insetsMap(*v)) : QVariant();
}
QVariant toVariant(const std::optional<CornerRadii> &v)
{
    return v ? QVariant(radiiMap(*v)) : QVariant();
}
QVariant toVariant(const std::optional<Border> &v)
{
    return v ? QVariant(borderMap(*v)) : QVariant();
}
QVariant toVariant(const std::optional<BoxConstraints> &v)
{
    return v ? QVariant(constraintsMap(*v)) : QVariant();
}
QVariant toVariant(const std::optional<QList<TextShadow>> &v)
{
    // Only an unset list becomes undefined; one that is present but empty reaches QML as an empty
    // list.
    if (!v)
        return {};
    QVariantList out;
    for (const auto &s : *v)
        out.append(textShadowMap(s));
    return out;
}
QVariant toVariant(const std::optional<QList<BoxShadow>> &v)
{
    if (!v)
        return {};
    QVariantList out;
    for (const auto &s : *v)
        out.append(boxShadowMap(s));
    return out;
}
QVariant toVariant(const std::optional<TextAlign> &v)
{
    return v ? QVariant(alignName(*v)) : QVariant();
}
QVariant toVariant(const std::optional<MainAxisAlignment> &v)
{
    return v ? QVariant(alignName(*v)) : QVariant();
}
QVariant toVariant(const std::optional<CrossAxisAlignment> &v)
{
    return v ? QVariant(alignName(*v)) : QVariant();
}

// --- from QML -----------------------------------------------------------------------

QVariant plain(const QVariant &v)
{
    // Values from script can arrive wrapped in a QJSValue, whose meta type would fail the exact
    // type tests in the parsers. Unwrapping turns an object into a QVariantMap and an array into a
    // QVariantList. A second call on the result changes nothing, so the functions here can pass
    // unwrapped values to each other.
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return v.value<QJSValue>().toVariant();
    return v;
}

bool isAbsent(const QVariant &raw)
{
    const QVariant v = plain(raw);
    return !v.isValid() || v.isNull() || v.metaType() == QMetaType::fromType<std::nullptr_t>();
}

QVariantMap asMap(const QVariant &raw, const char *what)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return {};
    // Whatever converts to a map is accepted, except a string. Callers get an empty map both for
    // an absent value and for a bad one, and only the bad one is logged.
    if (v.canConvert<QVariantMap>() && v.metaType() != QMetaType::fromType<QString>())
        return v.toMap();
    warnBad(v, what);
    return {};
}

std::optional<QColor> parseColor(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<QColor>()) {
        const QColor c = v.value<QColor>();
        if (c.isValid())
            return c;
    } else if (v.metaType() == QMetaType::fromType<QString>()) {
        const QColor c = QColor::fromString(v.toString());
        if (c.isValid())
            return c;
    } else {
        // A number is read as 0xAARRGGBB, so the alpha has to be written out: 0xFF2196F3 is
        // opaque, while 0x2196F3 has alpha 0 and is invisible. The upper bound, 0xFFFFFFFF, keeps
        // the cast to quint32 in range.
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && d >= 0 && d <= 4294967295.0)
            return QColor::fromRgba(QRgb(quint32(d)));
    }
    warnBad(v, "colour");
    return std::nullopt;
}

std::optional<double> parseNumber(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() != QMetaType::fromType<QString>() && v.metaType() != QMetaType::fromType<bool>()) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    warnBad(v, "number");
    return std::nullopt;
}

// Takes "normal", "bold", a number, or text such as "600" or "w600". Numbers from 1 to 1000 go to
// the nearest hundred, halves upwards, and then into 100 to 900: 650 gives 700, 20 gives 100 and
// 1000 gives 900. Others are refused with a warning.
std::optional<int> parseFontWeight(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<QString>()) {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("normal"))
            return 400;
        if (s == QLatin1String("bold"))
            return 700;
        bool ok = false;
        const int w = s.startsWith(QLatin1Char('w')) ? s.mid(1).toInt(&ok) : s.toInt(&ok);
        if (ok && w >= 1 && w <= 1000)
            return std::clamp(int(std::lround(w / 100.0)) * 100, 100, 900);
    } else if (auto d = parseNumber(v); d && *d >= 1 && *d <= 1000) {
        return std::clamp(int(std::lround(*d / 100.0)) * 100, 100, 900);
    }
    warnBad(v, "font weight");
    return std::nullopt;
}

std::optional<Insets> parseInsets(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() != QMetaType::fromType<QVariantMap>()) {
        if (auto d = parseNumber(v))
            return Insets::all(*d);
        return std::nullopt;
    }
    const QVariantMap m = v.toMap();
    // The keys are applied from general to particular: a valid "all" settles everything, the two
    // axes set pairs of sides, and single sides overwrite those. {horizontal: 8, left: 2} gives
    // left 2, right 8, and 0 for top and bottom.
    if (auto all = number(m, "all"))
        return Insets::all(*all);
    Insets out = Insets::symmetric(number(m, "horizontal").value_or(0), number(m, "vertical").value_or(0));
    if (auto x = number(m, "left"))
        out.left = *x;
    if (auto x = number(m, "top"))
        out.top = *x;
    if (auto x = number(m, "right"))
        out.right = *x;
    if (auto x = number(m, "bottom"))
        out.bottom = *x;
    return out;
}

std::optional<CornerRadii> parseRadii(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() != QMetaType::fromType<QVariantMap>()) {
        if (auto d = parseNumber(v))
            return CornerRadii::circular(*d);
        return std::nullopt;
    }
    const QVariantMap m = v.toMap();
    if (auto all = number(m, "all"))
        return CornerRadii::circular(*all);
    // A corner that isn't named is square: {topLeft: 8} leaves the other three at 0.
    return CornerRadii{number(m, "topLeft").value_or(0), number(m, "topRight").value_or(0),
                       number(m, "bottomLeft").value_or(0), number(m, "bottomRight").value_or(0)};
}

std::optional<Border> parseBorder(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() != QMetaType::fromType<QVariantMap>()) {
        warnBad(v, "border");
        return std::nullopt;
    }
    const QVariantMap m = v.toMap();
    // A side that is missing or empty has no line, but one that names either field gets a default
    // for the other: {width: 2} is black and {color: "red"} is 1 wide.
    const auto side = [](const QVariant &sv) -> BorderSide {
        const QVariantMap s = asMap(sv, "border side");
        if (s.isEmpty())
            return {Qt::transparent, 0};
        return {parseColor(s.value("color")).value_or(QColor::fromRgba(0xFF000000)),
                std::max(0.0, number(s, "width").value_or(1))};
    };
    // Either key at the top level makes the border uniform, and keys for single sides are then not
    // read.
    if (m.contains("color") || m.contains("width"))
        return Border::all(side(m));
    return Border{side(m.value("left")), side(m.value("top")), side(m.value("right")), side(m.value("bottom"))};
}

std::optional<BoxConstraints> parseConstraints(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() != QMetaType::fromType<QVariantMap>()) {
        warnBad(v, "size limit");
        return std::nullopt;
    }
    const QVariantMap m = v.toMap();
    BoxConstraints c;
    // width and height set both limits at once and have to come first, since their results are the
    // defaults for the explicit limits below: {width: 100, maxWidth: 200} allows 100 to 200.
    if (auto w = number(m, "width"))
        c.minWidth = c.maxWidth = *w;
    if (auto h = number(m, "height"))
        c.minHeight = c.maxHeight = *h;
    c.minWidth = number(m, "minWidth").value_or(c.minWidth);
    c.maxWidth = number(m, "maxWidth").value_or(c.maxWidth);
    c.minHeight = number(m, "minHeight").value_or(c.minHeight);
    c.maxHeight = number(m, "maxHeight").value_or(c.maxHeight);
    return c;
}

std::optional<QList<TextShadow>> parseTextShadows(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() != QMetaType::fromType<QVariantList>()) {
        warnBad(v, "shadow list");
        return std::nullopt;
    }
    QList<TextShadow> out;
    for (const QVariant &item : v.toList()) {
        // An item that isn't an object has been reported by asMap and is skipped, and the rest of
        // the list is kept. If no item remains, the result is still a present, empty list, which
        // resolveButton treats as no shadows and not as unset.
        const QVariantMap m = asMap(item, "text shadow");
        if (m.isEmpty())
            continue;
        out.append({parseColor(m.value("color")).value_or(QColor::fromRgba(0xFF000000)),
                    number(m, "offsetX").value_or(0), number(m, "offsetY").value_or(0),
                    std::max(0.0, number(m, "blurRadius").value_or(0))});
    }
    return out;
}

std::optional<QList<BoxShadow>> parseBoxShadows(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() != QMetaType::fromType<QVariantList>()) {
        warnBad(v, "shadow list");
        return std::nullopt;
    }
    QList<BoxShadow> out;
    for (const QVariant &item : v.toList()) {
        const QVariantMap m = asMap(item, "box shadow");
        if (m.isEmpty())
            continue;
        BoxShadow s;
        s.color = parseColor(m.value("color")).value_or(QColor::fromRgba(0xFF000000));
        s.offsetX = number(m, "offsetX").value_or(0);
        s.offsetY = number(m, "offsetY").value_or(0);
        // The blur can't go below 0, while the spread may be negative.
        s.blurRadius = std::max(0.0, number(m, "blurRadius").value_or(0));
        s.spreadRadius = number(m, "spreadRadius").value_or(0);
        // An unknown style name falls back to Normal without a warning, unlike a malformed colour
        // or number.
        s.blurStyle = byName<BlurStyle>(m.value("blurStyle").toString()).value_or(BlurStyle::Normal);
        out.append(s);
    }
    return out;
}

std::optional<TextAlign> parseTextAlign(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<QString>()) {
        if (const auto align = byName<TextAlign>(v.toString().trimmed().toLower()))
            return align;
    } else if (auto d = parseNumber(v)) {
        // Qt's alignment constants arrive as numbers. Only a single horizontal flag matches; a
        // combination such as Qt.AlignLeft | Qt.AlignTop ends in the warning below.
        switch (int(*d)) {
        case Qt::AlignLeft: return TextAlign::Left;
        case Qt::AlignRight: return TextAlign::Right;
        case Qt::AlignHCenter: return TextAlign::Center;
        case Qt::AlignJustify: return TextAlign::Justify;
        default: break;
        }
    }
    warnBad(v, "text alignment");
    return std::nullopt;
}

namespace {

// A value given by its name (surrounding spaces ignored), else a warning and nothing.
template<typename E>
std::optional<E> parseNamed(const QVariant &raw, const char *what)
{
    const QVariant v = plain(raw);
    if (isAbsent(v))
        return std::nullopt;
    // Case matters here, unlike in parseTextAlign: lower-casing would turn "spaceBetween" into a
    // name the table doesn't hold.
    if (const auto value = byName<E>(v.toString().trimmed()))
        return value;
    warnBad(v, what);
    return std::nullopt;
}

} // namespace

std::optional<MainAxisAlignment> parseMainAxis(const QVariant &raw)
{
    return parseNamed<MainAxisAlignment>(raw, "main-axis alignment");
}

std::optional<CrossAxisAlignment> parseCrossAxis(const QVariant &raw)
{
    return parseNamed<CrossAxisAlignment>(raw, "cross-axis alignment");
}

} // namespace norvik::theme

namespace norvik::theme {

void warnUnknownKeys(const QVariantMap &m, std::initializer_list<const char *> known, const char *what)
{
    // This only reports; the map is left as it is. Keys are compared exactly, so "Color1" is
    // reported where "color1" is known.
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        const bool found =
            std::any_of(known.begin(), known.end(), [&](const char *k) { return it.key() == QLatin1String(k); });
        if (!found)
            qCWarning(lcNorvikTheme) << what << "has no field" << it.key();
    }
}

} // namespace norvik::theme
