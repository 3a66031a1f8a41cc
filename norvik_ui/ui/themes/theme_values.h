#pragma once

// The small values the theme extensions are made of (insets, corner radii, borders,
// size limits, shadows, alignments), their interpolation and their conversion to and
// from the shapes QML code uses.
//
// QML sees every nested value as a plain JS object or list (see toVariant below) so
// that widgets read them without registering more value types. Parsing is lenient:
// a value of the wrong shape is reported on the console and treated as absent, so a
// page that passes something odd gets the fallback instead of a crash.

#include <QColor>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <limits>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcNorvikTheme)

namespace norvik::theme {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Insets
{
    double left = 0, top = 0, right = 0, bottom = 0;
    static Insets all(double v) { return {v, v, v, v}; }
    static Insets symmetric(double horizontal, double vertical) { return {horizontal, vertical, horizontal, vertical}; }
    bool operator==(const Insets &) const = default;
};

struct CornerRadii
{
    double topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
    static CornerRadii circular(double r) { return {r, r, r, r}; }
    bool operator==(const CornerRadii &) const = default;
};

struct BorderSide
{
    QColor color = QColor::fromRgba(0xFF000000);
    double width = 1;
    bool operator==(const BorderSide &) const = default;
};

struct Border
{
    BorderSide left, top, right, bottom;
    static Border all(const BorderSide &s) { return {s, s, s, s}; }
    bool operator==(const Border &) const = default;
};

struct BoxConstraints
{
    double minWidth = 0, maxWidth = kInfinity, minHeight = 0, maxHeight = kInfinity;
    bool operator==(const BoxConstraints &) const = default;
};

struct TextShadow
{
    QColor color = QColor::fromRgba(0xFF000000);
    double offsetX = 0, offsetY = 0, blurRadius = 0;
    bool operator==(const TextShadow &) const = default;
};

enum class BlurStyle { Normal, Solid, Outer, Inner };

struct BoxShadow
{
    QColor color = QColor::fromRgba(0xFF000000);
    double offsetX = 0, offsetY = 0, blurRadius = 0, spreadRadius = 0;
    BlurStyle blurStyle = BlurStyle::Normal;
    bool operator==(const BoxShadow &) const = default;
};

enum class TextAlign { Left, Right, Center, Justify, Start, End };
enum class MainAxisAlignment { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly };
enum class CrossAxisAlignment { Start, End, Center, Stretch, Baseline };

// --- interpolation: the usual rules for each kind of value ------------------------
// A colour against an absent one fades its alpha; a number absent counts as 0 (both
// absent stays absent); insets, radii, borders and size limits against an absent one
// are scaled by t (or 1 - t); shadow lists pair up and the extra entries are scaled.

std::optional<QColor> lerpColor(const std::optional<QColor> &a, const std::optional<QColor> &b, double t);
std::optional<double> lerpNumber(const std::optional<double> &a, const std::optional<double> &b, double t);
std::optional<int> lerpFontWeight(const std::optional<int> &a, const std::optional<int> &b, double t);
std::optional<Insets> lerpInsets(const std::optional<Insets> &a, const std::optional<Insets> &b, double t);
std::optional<CornerRadii> lerpRadii(const std::optional<CornerRadii> &a, const std::optional<CornerRadii> &b,
                                     double t);
std::optional<Border> lerpBorder(const std::optional<Border> &a, const std::optional<Border> &b, double t);
std::optional<BoxConstraints> lerpConstraints(const std::optional<BoxConstraints> &a,
                                              const std::optional<BoxConstraints> &b, double t);
std::optional<QList<TextShadow>> lerpTextShadows(const std::optional<QList<TextShadow>> &a,
                                                 const std::optional<QList<TextShadow>> &b, double t);

// --- to QML --------------------------------------------------------------------------
// Absent values become an invalid QVariant, which QML reads as undefined.

QVariant toVariant(const std::optional<QColor> &v);
QVariant toVariant(const std::optional<double> &v);
QVariant toVariant(const std::optional<int> &v);
QVariant toVariant(const std::optional<Insets> &v);
QVariant toVariant(const std::optional<CornerRadii> &v);
QVariant toVariant(const std::optional<Border> &v);
QVariant toVariant(const std::optional<BoxConstraints> &v);
QVariant toVariant(const std::optional<QList<TextShadow>> &v);
QVariant toVariant(const std::optional<QList<BoxShadow>> &v);
QVariant toVariant(const std::optional<TextAlign> &v);
QVariant toVariant(const std::optional<MainAxisAlignment> &v);
QVariant toVariant(const std::optional<CrossAxisAlignment> &v);

QVariantMap insetsMap(const Insets &v);
QVariantMap radiiMap(const CornerRadii &v);
QVariantMap borderMap(const Border &v);
QVariantMap constraintsMap(const BoxConstraints &v);
QVariantMap textShadowMap(const TextShadow &v);
QVariantMap boxShadowMap(const BoxShadow &v);
QString alignName(TextAlign v);
QString alignName(MainAxisAlignment v);
QString alignName(CrossAxisAlignment v);

// --- from QML ------------------------------------------------------------------------
// Accepted shapes:
//   colour       "white", "#2196F3", "#AARRGGBB", a QML color, or a number 0xAARRGGBB
//   number       a number
//   insets       a number (all sides), {left, top, right, bottom}, {horizontal, vertical},
//                {all}; missing sides are 0
//   radii        a number (all corners), {topLeft, topRight, bottomLeft, bottomRight},
//                {all}; missing corners are 0
//   border       {color, width} for all four sides, or {left, top, right, bottom} each
//                {color, width}; a missing side is none (width 0)
//   constraints  {minWidth, maxWidth, minHeight, maxHeight}, or {width}/{height} for
//                tight limits; missing minimums are 0, missing maximums unbounded
//   textShadows  a list of {color, offsetX, offsetY, blurRadius}
//   boxShadows   a list of {color, offsetX, offsetY, blurRadius, spreadRadius,
//                blurStyle: "normal" | "solid" | "outer" | "inner"}
//   fontWeight   100..900 (Font.DemiBold and friends), or "normal", "bold", "w600"
//   textAlign    "left", "right", "center" ("centre"), "justify", "start", "end", or
//                Text.AlignLeft / AlignRight / AlignHCenter / AlignJustify
//   alignments   "start", "end", "center" ("centre"), "spaceBetween", "spaceAround",
//                "spaceEvenly" (main axis); "start", "end", "center", "stretch",
//                "baseline" (cross axis)
// null or undefined is absent.

QVariant plain(const QVariant &v); // unwraps QJSValue
bool isAbsent(const QVariant &v);

std::optional<QColor> parseColor(const QVariant &v);
std::optional<double> parseNumber(const QVariant &v);
std::optional<int> parseFontWeight(const QVariant &v);
std::optional<Insets> parseInsets(const QVariant &v);
std::optional<CornerRadii> parseRadii(const QVariant &v);
std::optional<Border> parseBorder(const QVariant &v);
std::optional<BoxConstraints> parseConstraints(const QVariant &v);
std::optional<QList<TextShadow>> parseTextShadows(const QVariant &v);
std::optional<QList<BoxShadow>> parseBoxShadows(const QVariant &v);
std::optional<TextAlign> parseTextAlign(const QVariant &v);
std::optional<MainAxisAlignment> parseMainAxis(const QVariant &v);
std::optional<CrossAxisAlignment> parseCrossAxis(const QVariant &v);

// The map behind a QVariant coming from QML (a JS object), or empty with a warning.
QVariantMap asMap(const QVariant &v, const char *what);

} // namespace norvik::theme

namespace norvik::theme {

// lerp for QML: `other` of another kind (or absent) gives the receiver unchanged.
template<class T>
QVariant lerpVariant(const T &self, const QVariant &other, double t)
{
    const QVariant o = plain(other);
    if (o.metaType() == QMetaType::fromType<T>())
        return QVariant::fromValue(self.lerp(o.value<T>(), t));
    return QVariant::fromValue(self);
}

// Warns about keys a factory does not know, so a typo in a page shows on the console.
void warnUnknownKeys(const QVariantMap &m, std::initializer_list<const char *> known, const char *what);

} // namespace norvik::theme
