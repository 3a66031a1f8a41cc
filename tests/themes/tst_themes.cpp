// Theme extensions: interpolation, copyWith, the two builders, the factories' input
// shapes and the fallbacks the widgets resolve from them.
#include <ui/themes/norvik_theme_data.h>
#include <ui/themes/norvik_themes.h>
#include <ui/themes/theme_resolve.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace norvik;
using namespace norvik::theme;

namespace {
// Goes through fromRgba because constructing a QColor directly from an unsigned number drops the
// alpha: argb(0x80FF0000) is half-transparent red, where QColor(0x80FF0000) would be opaque.
QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}
} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// a table, and the slot of the same name without the suffix then runs once for each row, reading
// its columns with QFETCH. Cases take fresh themes from the two builder functions, so they do not
// affect each other; the exception is the NorvikThemes singleton, whose current theme is changed
// in ambientThemeSwitches, which runs last and puts the light theme back.
class TstThemes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lerpWithAbsentOrOtherKindGivesReceiver_data();
    void lerpWithAbsentOrOtherKindGivesReceiver();
    void buttonLerp();
    void cardLerpKeepsShadowsAndAlignments();
    void colourAndShadowListLerp();
    void copyWithAsTheKitPagesCallIt();
    void copyWithFromQml();
    void buildersMakeFiveFreshExtensions();
    void builderValues_data();
    void builderValues();
    void factoryShapes();
    void valueNames_data();
    void valueNames();
    void badInputIsIgnored();
    void buttonFallbacks();
    void buttonElevation_data();
    void buttonElevation();
    void cardFallbacks();
    void ovalRingWidth();
    void ambientThemeSwitches();
};

// Makes two rows for each extension of the light theme, named after the extension's type, so a
// failure says which kind broke.
void TstThemes::lerpWithAbsentOrOtherKindGivesReceiver_data()
{
    // The columns are QVariant because the five extension types share one table; the test recovers
    // the concrete type from the variant's metatype.
    QTest::addColumn<QVariant>("receiver");
    QTest::addColumn<QVariant>("other");
    const NorvikThemeData light = NorvikLightTheme();
    const QVariantList exts = light.extensions;
    // Each light extension against nothing and against the next extension kind.
    for (qsizetype i = 0; i < exts.size(); ++i) {
        const QByteArray name = exts[i].metaType().name();
        QTest::newRow((name + " vs absent").constData()) << exts[i] << QVariant();
        // The modulo wraps round so the last extension also gets a partner: with five extensions,
        // index 4 is paired with index 0. The partner is of another kind only as long as the list
        // holds no two neighbours of one type.
        QTest::newRow((name + " vs other kind").constData()) << exts[i] << exts[(i + 1) % exts.size()];
    }
}

// Expects the receiver back whole when the other value is missing or of another type, even at t =
// 0.5, where a field-by-field blend with nothing would have halved the numbers.
void TstThemes::lerpWithAbsentOrOtherKindGivesReceiver()
{
    QFETCH(QVariant, receiver);
    QFETCH(QVariant, other);
    // Through the meta-object, as QML calls it.
    const QMetaObject *mo = receiver.metaType().metaObject();
    // The metaobject is null for a type that is not a gadget, and the lookup below would then
    // dereference it.
    QVERIFY(mo);
    // indexOfMethod matches the normalised signature text exactly and gives -1 otherwise, so
    // changing the parameter types of lerp, or making it no longer invokable, shows up here and
    // not as a failed call in QML.
    const int index = mo->indexOfMethod("lerp(QVariant,double)");
    QVERIFY(index >= 0);
    QVariant result;
    // The gadget is no QObject, so the call needs the address of the value inside the variant, and
    // the return and argument types have to match the declared signature.
    QVERIFY(mo->method(index).invokeOnGadget(receiver.data(), Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, other),
                                             Q_ARG(double, 0.5)));
    // Comparing variants checks the stored type as well as the value, so an equal-looking theme of
    // another kind would not pass.
    QCOMPARE(result, receiver);

    // And the typed C++ form with nothing to blend with.
    const NorvikCardTheme card = NorvikLightTheme().extension<NorvikCardTheme>().value();
    // t = 0.7 tells the two meanings of absent apart: an absent theme returns the card unchanged,
    // while an absent field inside a given theme would scale the card's numbers by 0.3.
    QCOMPARE(card.lerp(std::nullopt, 0.7), card);
}

// The two themes are filled so that each situation occurs: padding only in a, fontSize and radius
// only in b, fontWeight and textAlign in both, outlineWidth in neither.
void TstThemes::buttonLerp()
{
    NorvikButtonTheme a;
    a.textAlign = TextAlign::Center;
    a.padding = Insets::all(4);
    a.fontWeight = 400;
    NorvikButtonTheme b;
    b.fontSize = 20;
    b.textAlign = TextAlign::Right;
    b.fontWeight = 700;
    b.radius = 10;

    const NorvikButtonTheme half = a.lerp(b, 0.5);
    QCOMPARE(half.fontSize, std::optional<double>(10)); // absent counts as 0
    QCOMPARE(half.radius, std::optional<double>(5));
    QCOMPARE(half.outlineWidth, std::nullopt);                     // both absent stays absent
    QCOMPARE(half.padding, std::optional<Insets>(Insets::all(2))); // other absent: scaled by 1 - t
    QCOMPARE(half.fontWeight, std::optional<int>(600));            // nearest weight: 400 -> 700 at 0.5 is 550 -> 600
    QCOMPARE(half.textAlign, std::optional<TextAlign>(TextAlign::Center));

    // t = 1.0 is checked separately because an interpolated theme would equal b there; the
    // alignment shows that a field can still belong to the receiver at the very end.
    const NorvikButtonTheme end = a.lerp(b, 1.0);
    QCOMPARE(end.textAlign, std::optional<TextAlign>(TextAlign::Center)); // never interpolated
    QCOMPARE(end.fontSize, std::optional<double>(20));
    // The receiver's 4 is scaled by 1 - 1 = 0, which leaves a padding that is present and zero. It
    // does not turn absent, so it would still count as set.
    QCOMPARE(end.padding, std::optional<Insets>(Insets::all(0)));

    // Receiver without alignment keeps none even when the other has one.
    QCOMPARE(b.lerp(NorvikButtonTheme{}, 1.0).textAlign, std::optional<TextAlign>(TextAlign::Right));
    QCOMPARE(NorvikButtonTheme{}.lerp(b, 1.0).textAlign, std::nullopt);
}

// The card does not treat alignments as the button does: a receiver without one takes the other's,
// whereas the button stays without.
void TstThemes::cardLerpKeepsShadowsAndAlignments()
{
    NorvikCardTheme none;
    none.mainAxisAlignment = MainAxisAlignment::End;
    NorvikCardTheme two;
    two.shadows = QList<BoxShadow>{{argb(0xFF000000), 1, 2, 3, 4, BlurStyle::Outer},
                                   {argb(0x80FF0000), 0, 0, 8, -1, BlurStyle::Normal}};
    two.mainAxisAlignment = MainAxisAlignment::Center;
    two.crossAxisAlignment = CrossAxisAlignment::Stretch;
    // The order is minWidth, maxWidth, minHeight, maxHeight, so this limits the width to 300 and
    // leaves the height unbounded.
    two.constraints = BoxConstraints{0, 300, 0, kInfinity};

    // t = 0.0 is the telling step: a plain multiply of an infinity by 0 gives NaN, so an unbounded
    // limit needs a case of its own, and the shadows of the other theme are expected even where
    // nothing of it should be blended in.
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
        const NorvikCardTheme r = none.lerp(two, t);
        // The whole list comes over as it is, with no scaling of colours, offsets or blur, at t =
        // 0 just as at t = 1.
        QCOMPARE(r.shadows, two.shadows);
        QCOMPARE(r.mainAxisAlignment, std::optional(MainAxisAlignment::End));
        QCOMPARE(r.crossAxisAlignment, std::optional(CrossAxisAlignment::Stretch)); // receiver unset: other's
        // Size limits against absent are scaled; an unbounded one stays unbounded.
        QCOMPARE(r.constraints->maxHeight, kInfinity);
        // Gives 0, 90, 150 and 300 over the four steps. At t = 0 the limit is a present 0, not an
        // absent one.
        QCOMPARE(r.constraints->maxWidth, 300 * t);
    }
}

// Uses ZunoTheme because it has both plain colours and a shadow list; b has no cardColor and one
// shadow more than a, which brings in the uneven cases.
void TstThemes::colourAndShadowListLerp()
{
    ZunoTheme a;
    a.textColor = argb(0xFF000000);
    a.cardColor = argb(0xFF336699);
    a.textShadows = QList<TextShadow>{{argb(0xFF000000), 2, 2, 4}};
    ZunoTheme b;
    b.textColor = argb(0xFFFFFFFF);
    b.textShadows = QList<TextShadow>{{argb(0xFFFFFFFF), 4, 0, 0}, {argb(0xFF00FF00), 10, 10, 10}};

    const ZunoTheme r = a.lerp(b, 0.5);
    // Each channel goes from 0 to 255, and 127.5 is cut to 127 = 0x7F; rounding would give 0x80
    // and fail.
    QCOMPARE(r.textColor->rgba(), 0xFF7F7F7Fu); // channel-wise, truncated
    // Here 255 * 0.5 = 127.5 ends up as 0x80, so fading against an absent colour rounds where the
    // blend of two colours truncates. The red, green and blue parts stay as they were.
    QCOMPARE(r.cardColor->rgba(), 0x80336699u); // against absent: alpha fades
    QCOMPARE(r.backgroundColor, std::nullopt);
    // The result is as long as the longer list, one entry against two giving two.
    QCOMPARE(r.textShadows->size(), 2);
    QCOMPARE(r.textShadows->at(0).offsetX, 3.0); // pairwise
    QCOMPARE(r.textShadows->at(0).blurRadius, 2.0);
    QCOMPARE(r.textShadows->at(1).offsetX, 5.0); // extra entry of the other: scaled by t
    // Only the lengths of an unpaired shadow shrink: its offset is halved from 10 to 5, but its
    // colour keeps full alpha, unlike a colour field blended against absent.
    QCOMPARE(r.textShadows->at(1).color, argb(0xFF00FF00));
}

// The typed copyWith takes a second theme as a set of changes: fields set there replace the
// receiver's, the others are kept.
void TstThemes::copyWithAsTheKitPagesCallIt()
{
    const NorvikCardTheme light = NorvikLightTheme().extension<NorvikCardTheme>().value();
    // Because an unset field means "keep", this form cannot clear a field; code that wants one
    // absent calls reset() on the copy, as cardFallbacks does with borderRadius.
    NorvikCardTheme changes; // only the fields to replace
    changes.constraints = BoxConstraints{0, 300, 0, kInfinity};
    changes.padding = Insets::all(5);
    changes.radius = 15;
    changes.spacing = 10;
    changes.shadowBlur = 5;
    changes.mainAxisAlignment = MainAxisAlignment::Center;
    changes.crossAxisAlignment = CrossAxisAlignment::Center;
    const NorvikCardTheme c = light.copyWith(changes);

    QCOMPARE(c.radius, std::optional<double>(15));
    QCOMPARE(c.spacing, std::optional<double>(10));
    QCOMPARE(c.shadowBlur, std::optional<double>(5));
    QCOMPARE(c.mainAxisAlignment, std::optional(MainAxisAlignment::Center));
    QCOMPARE(c.crossAxisAlignment, std::optional(CrossAxisAlignment::Center));
    QCOMPARE(c.padding, std::optional(Insets::all(5)));
    QCOMPARE(c.constraints->maxWidth, 300.0);
    // From here on the fields were not in the changes and must hold the light theme's own values,
    // the same ones builderValues_data lists.
    QCOMPARE(c.backgroundColor, std::optional(argb(0xFFFFFFFF)));
    QCOMPARE(c.borderColor, std::optional(argb(0x73000000)));
    QCOMPARE(c.shadowColor, std::optional(argb(0xFF000000)));
    QCOMPARE(c.borderRadius, std::optional(CornerRadii::circular(5)));
    // The shadow list is a field apart from shadowBlur and shadowColor, so setting shadowBlur to 5
    // above leaves it alone.
    QCOMPARE(c.shadows, light.shadows);
    // Absent in the light card and absent in the changes, so it stays absent instead of becoming a
    // zero margin.
    QCOMPARE(c.margin, std::nullopt);
    // borderRadius stayed, so it still wins over the new radius.
    QCOMPARE(resolveCard(c, NorvikLightTheme()).radii, CornerRadii::circular(5));
}

// The QML form takes a map and returns a variant. It goes through the same input parsing as the
// factories, so numbers may be integers, alignments are names and constraints are a nested map.
void TstThemes::copyWithFromQml()
{
    const NorvikCardTheme light = NorvikLightTheme().extension<NorvikCardTheme>().value();
    const QVariant r = light.copyWith(QVariantMap{{"radius", 15},
                                                  {"constraints", QVariantMap{{"maxWidth", 300}}},
                                                  {"crossAxisAlignment", "center"},
                                                  {"backgroundColor", QVariant()}}); // absent: kept
    // If the variant held another type, value() would give a default-constructed card, and the
    // radius comparison below would fail.
    const NorvikCardTheme c = r.value<NorvikCardTheme>();
    QCOMPARE(c.radius, std::optional<double>(15));
    QCOMPARE(c.constraints->maxWidth, 300.0);
    // The map names only maxWidth; the minimum it leaves out reads as 0.
    QCOMPARE(c.constraints->minWidth, 0.0);
    QCOMPARE(c.crossAxisAlignment, std::optional(CrossAxisAlignment::Center));
    QCOMPARE(c.backgroundColor, light.backgroundColor);
    QCOMPARE(c.borderRadius, light.borderRadius);
}

// Checks the set of extensions in each builder's theme, and that themes are independent values
// which a caller may change freely.
void TstThemes::buildersMakeFiveFreshExtensions()
{
    // The builders are called through pointers so that each pass can build several themes of the
    // same kind and compare them.
    for (const auto &build : {&NorvikLightTheme, &NorvikDarkTheme}) {
        const NorvikThemeData t = build();
        // The count alone would accept a duplicate, so the type ids are also gathered in a set:
        // two extensions of one type would leave five entries but only four ids.
        QCOMPARE(t.extensions.size(), 5);
        QSet<int> kinds;
        for (const QVariant &e : t.extensions)
            kinds.insert(e.metaType().id());
        QCOMPARE(kinds.size(), 5);
        QVERIFY(t.extension<ZunoTheme>() && t.extension<TableTheme>() && t.extension<NorvikButtonTheme>()
                && t.extension<NorvikCardTheme>() && t.extension<NorvikOvalResimTheme>());
        // A fresh theme each call: changing one leaves the next untouched.
        NorvikThemeData first = build();
        // Emptying this copy and then comparing a new build with t, which was built before the
        // change, would expose data shared between calls.
        first.extensions.clear();
        first.base = {};
        QCOMPARE(build(), t);
    }
    QVERIFY(!NorvikLightTheme().dark);
    QVERIFY(NorvikDarkTheme().dark);
    // withoutExtension takes the type name as text and returns a changed theme, which is why it
    // can be chained on a temporary.
    QVERIFY(!NorvikLightTheme().withoutExtension("NorvikCardTheme").extension<NorvikCardTheme>());
    QCOMPARE(NorvikLightTheme().withoutExtension("NorvikCardTheme").extensions.size(), 4);
}

// One row holds a value from the light and the dark theme with what each should be. The short
// lambdas fetch an extension or turn an optional field into a variant, so colours, numbers and
// absent fields fit the same four columns.
void TstThemes::builderValues_data()
{
    QTest::addColumn<QVariant>("light");
    QTest::addColumn<QVariant>("dark");
    QTest::addColumn<QVariant>("lightExpected");
    QTest::addColumn<QVariant>("darkExpected");
    const NorvikThemeData l = NorvikLightTheme();
    const NorvikThemeData d = NorvikDarkTheme();
    const auto z = [](const NorvikThemeData &t) { return t.extension<ZunoTheme>().value(); };
    const auto tb = [](const NorvikThemeData &t) { return t.extension<TableTheme>().value(); };
    const auto bt = [](const NorvikThemeData &t) { return t.extension<NorvikButtonTheme>().value(); };
    const auto ct = [](const NorvikThemeData &t) { return t.extension<NorvikCardTheme>().value(); };
    const auto ot = [](const NorvikThemeData &t) { return t.extension<NorvikOvalResimTheme>().value(); };
    // An unset colour becomes an invalid variant, not 0, because 0x00000000 is a real value here:
    // the button's outlineColor is set, and fully transparent.
    const auto c = [](const std::optional<QColor> &v) { return v ? QVariant(v->rgba()) : QVariant(); };
    const auto n = [](const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); };
    // Serves rows whose expected values are colours in both themes. Rows with doubles or an absent
    // side call newRow directly, since a quint32 cannot express either.
    const auto row = [](const char *name, QVariant a, QVariant b, quint32 ea, quint32 eb) {
        QTest::newRow(name) << a << b << QVariant(ea) << QVariant(eb);
    };
    row("zuno backgroundColor", c(z(l).backgroundColor), c(z(d).backgroundColor), 0xFFEEEEEE, 0xFF000000);
    row("zuno cardColor", c(z(l).cardColor), c(z(d).cardColor), 0xFFFFFFFF, 0x46009688);
    row("zuno textColor", c(z(l).textColor), c(z(d).textColor), 0xFF000000, 0xFFFFFFFF);
    row("zuno mutedColor", c(z(l).mutedColor), c(z(d).mutedColor), 0x64000000, 0x64FFFFFF);
    row("zuno faintColor", c(z(l).faintColor), c(z(d).faintColor), 0x4B000000, 0x4BFFFFFF);
    row("zuno softColor", c(z(l).softColor), c(z(d).softColor), 0x64000000, 0x64FFFFFF);
    row("zuno successColor", c(z(l).successColor), c(z(d).successColor), 0xFF4CAF50, 0xFFAED581);
    row("zuno errorColor", c(z(l).errorColor), c(z(d).errorColor), 0xFFF44336, 0xFFE57373);
    row("zuno primaryColor", c(z(l).primaryColor), c(z(d).primaryColor), 0xFF42A5F5, 0xFF42A5F5);
    row("zuno shadowColor", c(z(l).shadowColor), c(z(d).shadowColor), 0x96000000, 0x96FFFFFF);
    row("zuno secondaryColor", c(z(l).secondaryColor), c(z(d).secondaryColor), 0xFF2196F3, 0xFF004D40);
    row("table color1", c(tb(l).color1), c(tb(d).color1), 0xFF2196F3, 0xFFFFFFFF);
    row("table color2", c(tb(l).color2), c(tb(d).color2), 0xFF2962FF, 0xFF2979FF);
    row("table color3", c(tb(l).color3), c(tb(d).color3), 0xDD000000, 0xFF4CAF50);
    row("table color4", c(tb(l).color4), c(tb(d).color4), 0xFFD32F2F, 0xFFFF1744);
    row("table color5", c(tb(l).color5), c(tb(d).color5), 0xFF388E3C, 0xFFC5E1A5);
    row("table color6", c(tb(l).color6), c(tb(d).color6), 0x4664FFDA, 0x4664FFDA);
    row("table color7", c(tb(l).color7), c(tb(d).color7), 0x46FFEB3B, 0xFFFFEE58);
    row("table color8", c(tb(l).color8), c(tb(d).color8), 0xFF2196F3, 0xFF448AFF);
    row("button textColor", c(bt(l).textColor), c(bt(d).textColor), 0xFF000000, 0xFFFFFFFF);
    row("button outlineColor", c(bt(l).outlineColor), c(bt(d).outlineColor), 0x00000000, 0x00000000);
    row("card backgroundColor", c(ct(l).backgroundColor), c(ct(d).backgroundColor), 0xFFFFFFFF, 0x46009688);
    row("card borderColor", c(ct(l).borderColor), c(ct(d).borderColor), 0x73000000, 0xFF009688);
    row("card shadowColor", c(ct(l).shadowColor), c(ct(d).shadowColor), 0xFF000000, 0x96FFFFFF);
    // The shadow list has its own colour apart from the shadowColor field of the row above; both
    // are checked so they cannot drift from each other.
    row("card shadow colour", QVariant(ct(l).shadows->at(0).color.rgba()), QVariant(ct(d).shadows->at(0).color.rgba()),
        0xFF000000, 0x96FFFFFF);
    row("oval borderColor", c(ot(l).borderColor), c(ot(d).borderColor), 0xFF2196F3, 0xFF2196F3);
    QTest::newRow("button radius") << n(bt(l).radius) << n(bt(d).radius) << QVariant(15.0) << QVariant(15.0);
    QTest::newRow("card radius") << n(ct(l).radius) << n(ct(d).radius) << QVariant(5.0) << QVariant(5.0);
    QTest::newRow("oval radius") << n(ot(l).radius) << n(ot(d).radius) << QVariant(48.0) << QVariant(48.0);
    // ovalRingWidth depends on this: with no width in the built-in theme, resolving falls through
    // to the fixed 10.
    QTest::newRow("oval borderWidth absent")
        << n(ot(l).borderWidth) << n(ot(d).borderWidth) << QVariant() << QVariant();
    // Read through the names QML sees.
    const auto base = [](const NorvikThemeData &t, const char *key) {
        // The key must be the exact property name, as indexOfProperty gives -1 for anything else.
        // Renaming a property therefore breaks these rows as it would break QML.
        const QMetaObject &mo = NorvikBaseTheme::staticMetaObject;
        return mo.property(mo.indexOfProperty(key)).readOnGadget(&t.base).value<QColor>().rgba();
    };
    row("base primary", base(l, "primaryColor"), base(d, "primaryColor"), 0xFF42A5F5, 0xFFFFEE58);
    row("base scaffold", base(l, "scaffoldBackgroundColor"), base(d, "scaffoldBackgroundColor"), 0xFFEEEEEE,
        0xFF000000);
    row("base splash", base(l, "splashColor"), base(d, "splashColor"), 0x26000000, 0x32FFFFFF);
    row("base card", base(l, "cardColor"), base(d, "cardColor"), 0xFFFFFFFF, 0x46009688);
    row("base shadow", base(l, "shadowColor"), base(d, "shadowColor"), 0x1E000000, 0x1EFFFFFF);
    row("base bottom sheet", base(l, "bottomSheetBackgroundColor"), base(d, "bottomSheetBackgroundColor"), 0xE6FFFFFF,
        0xE6000000);
    row("base text", base(l, "textColor"), base(d, "textColor"), 0xFF000000, 0xFFFFFFFF);
    // Colours one theme leaves to the control.
    const auto input = [](const NorvikThemeData &t) { return t.base.inputDecoration; };
    // An invalid variant as the expected value asserts that the theme leaves the field unset, so
    // that side fails if a colour is ever filled in.
    QTest::newRow("input fill only in light")
        << c(input(l).fillColor) << c(input(d).fillColor) << QVariant(0xFFFFFFFFu) << QVariant();
    QTest::newRow("input label only in dark")
        << c(input(l).labelColor) << c(input(d).labelColor) << QVariant() << QVariant(0xFFFFFFFFu);
    QTest::newRow("popup text only in dark")
        << c(l.base.popupMenu.textColor) << c(d.base.popupMenu.textColor) << QVariant() << QVariant(0xFFFFFFFFu);
}

// Two invalid variants compare equal, which is how the rows with an absent side pass without a
// branch here.
void TstThemes::builderValues()
{
    QFETCH(QVariant, light);
    QFETCH(QVariant, dark);
    QFETCH(QVariant, lightExpected);
    QFETCH(QVariant, darkExpected);
    QCOMPARE(light, lightExpected);
    QCOMPARE(dark, darkExpected);
}

// Each named value read from QML and written back: every name of each kind, the "centre"
// spelling, the text alignment's case folding and what is not a name.
void TstThemes::valueNames_data()
{
    // The kind is not just a label: valueNames uses it to choose the parser, and any text other
    // than the three alignment kinds is handled as a blur style.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("readBack"); // invalid: the value counts as absent
    // For names that survive the round trip unchanged: the given text is also the text expected
    // back.
    const auto rows = [](const char *kind, std::initializer_list<const char *> names) {
        for (const char *name : names)
            QTest::addRow("%s %s", kind, name) << QString::fromLatin1(kind) << QVariant(QString::fromLatin1(name))
                                               << QVariant(QString::fromLatin1(name));
    };
    rows("textAlign", {"left", "right", "center", "justify", "start", "end"});
    rows("mainAxisAlignment", {"start", "end", "center", "spaceBetween", "spaceAround", "spaceEvenly"});
    rows("crossAxisAlignment", {"start", "end", "center", "stretch", "baseline"});
    rows("blurStyle", {"normal", "solid", "outer", "inner"});
    for (const char *kind : {"textAlign", "mainAxisAlignment", "crossAxisAlignment"})
        QTest::addRow("%s centre", kind) << QString::fromLatin1(kind) << QVariant(u"centre"_qs)
                                         << QVariant(u"center"_qs);
    // Both the surrounding spaces and the capital are dropped before matching, which the row for
    // mainAxisAlignment below shows is not done for that kind.
    QTest::newRow("textAlign folds case") << u"textAlign"_qs << QVariant(u" Justify "_qs) << QVariant(u"justify"_qs);
    // QML passes alignments such as Text.AlignRight as plain numbers, so a Qt flag has to be
    // accepted beside the names.
    QTest::newRow("textAlign from a Qt flag")
        << u"textAlign"_qs << QVariant(int(Qt::AlignRight)) << QVariant(u"right"_qs);
    // Differs from a valid name only in its first letter, and counts as absent.
    QTest::newRow("mainAxisAlignment keeps case")
        << u"mainAxisAlignment"_qs << QVariant(u"SpaceAround"_qs) << QVariant();
    QTest::newRow("crossAxisAlignment unknown") << u"crossAxisAlignment"_qs << QVariant(u"middle"_qs) << QVariant();
    // A blur style falls back to a value instead of becoming absent, so this row expects "normal"
    // and, with a valid readBack, asks for no warning.
    QTest::newRow("blurStyle unknown is normal") << u"blurStyle"_qs << QVariant(u"soft"_qs) << QVariant(u"normal"_qs);
}

// Parses the given value with the parser of its kind and turns the result back into what QML would
// read.
void TstThemes::valueNames()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, given);
    // An invalid readBack also demands a warning: ignoreMessage fails the test when the announced
    // message never comes, and the pattern "." accepts any non-empty text. Rejecting a name
    // silently would therefore fail.
    QFETCH(QVariant, readBack);
    if (!readBack.isValid())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"."_qs));
    QVariant read;
    if (kind == u"textAlign") {
        read = toVariant(parseTextAlign(given));
    } else if (kind == u"mainAxisAlignment") {
        read = toVariant(parseMainAxis(given));
    } else if (kind == u"crossAxisAlignment") {
        read = toVariant(parseCrossAxis(given));
    } else {
        // The blur style is reached only as part of a shadow here, so the value is wrapped in a
        // list with one shadow and read back from that shadow's map.
        const auto shadows = parseBoxShadows(QVariantList{QVariantMap{{u"blurStyle"_qs, given}}});
        QVERIFY(shadows && shadows->size() == 1);
        read = boxShadowMap(shadows->front()).value(u"blurStyle"_qs);
    }
    QCOMPARE(read, readBack);
}

// Gives the factories the different shapes QML may pass for a field: colour names, hex text and
// numbers, a single number or a map for sides, names or Qt flags for alignment.
void TstThemes::factoryShapes()
{
    NorvikThemes *themes = NorvikThemes::instance();
    const NorvikButtonTheme b = themes->buttonTheme(QVariantMap{
        {"textColor", "white"},
        {"backgroundColor", "#2196F3"},
        {"borderColor", 4282682111.0}, // 0xFF448AFF as a JS number
        {"fontSize", 12},
        {"padding", 3},
        {"borderRadius", QVariantMap{{"topLeft", 2}, {"bottomRight", 6}}},
        {"elevation", 3},
        {"fontWeight", "bold"},
        {"textAlign", int(Qt::AlignHCenter)},
        {"textShadows", QVariantList{QVariantMap{{"color", "#80000000"}, {"offsetX", 1}, {"blurRadius", 2}}}},
    });
    QCOMPARE(b.textColor, std::optional(argb(0xFFFFFFFF)));
    QCOMPARE(b.backgroundColor, std::optional(argb(0xFF2196F3)));
    // The number is above the largest signed 32-bit integer, 2147483647, so parsing it by way of
    // an int would lose the colour; a double holds it exactly.
    QCOMPARE(b.borderColor, std::optional(argb(0xFF448AFF)));
    // One number stands for all four sides.
    QCOMPARE(b.padding, std::optional(Insets::all(3)));
    // Top left comes first and bottom right last; the two corners the map leaves out become 0.
    QCOMPARE(b.borderRadius, std::optional(CornerRadii{2, 0, 0, 6}));
    QCOMPARE(b.fontWeight, std::optional(700));
    QCOMPARE(b.textAlign, std::optional(TextAlign::Center));
    QCOMPARE(b.textShadows->size(), 1);
    // Eight hex digits are read with the alpha first, so this is half-transparent black.
    QCOMPARE(b.textShadows->at(0).color, argb(0x80000000));
    // A key missing from the map stays absent, so the fallbacks can still apply to it.
    QCOMPARE(b.outlineColor, std::nullopt);

    const NorvikCardTheme c = themes->cardTheme(QVariantMap{
        {"padding", QVariantMap{{"horizontal", 10}, {"vertical", 5}}},
        {"margin", QVariantMap{{"left", 1}, {"top", 2}}},
        {"border", QVariantMap{{"color", "#BDBDBD"}, {"width", 1}}},
        {"constraints", QVariantMap{{"maxWidth", 160}, {"minHeight", 150}, {"maxHeight", 160}}},
    });
    // The sides run left, top, right, bottom: horizontal 10 fills the first and third, vertical 5
    // the second and fourth.
    QCOMPARE(c.padding, std::optional(Insets{10, 5, 10, 5}));
    // Sides not named become 0 once the map names at least one, so the margin as a whole counts as
    // set.
    QCOMPARE(c.margin, std::optional(Insets{1, 2, 0, 0}));
    QCOMPARE(c.border->top.color, argb(0xFFBDBDBD));
    // One colour and width describe the whole border, so the sides must come out alike.
    QCOMPARE(c.border->left, c.border->bottom);
    QCOMPARE(c.constraints, std::optional(BoxConstraints{0, 160, 150, 160}));

    const NorvikOvalResimTheme o =
        themes->ovalResimTheme(QVariantMap{{"radius", 36}, {"borderWidth", 7}, {"borderColor", "blue"}});
    QCOMPARE(o.radius, std::optional<double>(36));
    QCOMPARE(o.borderWidth, std::optional<double>(7));
    QCOMPARE(o.borderColor, std::optional(argb(0xFF0000FF)));
}

// Each field is judged alone: a bad value makes that field absent.
void TstThemes::badInputIsIgnored()
{
    // Wrong shapes become absent fields, never a crash.
    NorvikThemes *themes = NorvikThemes::instance();
    const NorvikButtonTheme b = themes->buttonTheme(QVariantMap{
        {"textColor", "not a colour"},
        {"fontSize", "big"},
        {"padding", "wide"},
        {"textShadows", 5},
        {"fontWeight", 5000},
        {"textAlign", "up"},
        {"radius", QVariantList{1, 2}},
        {"nonsense", 1},
    });
    // Comparing with a default theme covers all fields at once, including the weight 5000, the
    // list given as a radius and the unknown key "nonsense".
    QCOMPARE(b, NorvikButtonTheme{});
    // Something that is not a map at all gives an empty theme, the same as no value.
    QCOMPARE(themes->cardTheme(QVariant("text")), NorvikCardTheme{});
    QCOMPARE(themes->cardTheme(QVariant()), NorvikCardTheme{});
    const NorvikCardTheme c = themes->cardTheme(
        QVariantMap{{"border", 3}, {"shadows", QVariantList{"x", 1}}, {"mainAxisAlignment", "sideways"}});
    QCOMPARE(c.border, std::nullopt);
    // A list whose entries are all unusable is a present, empty list, whereas a value that is no
    // list, such as the 5 for textShadows above, makes the field absent.
    QCOMPARE(c.shadows, std::optional(QList<BoxShadow>{}));
    QCOMPARE(c.mainAxisAlignment, std::nullopt);
    // A theme of another kind given to a widget is ignored.
    QCOMPARE(NorvikThemes::given<NorvikButtonTheme>(QVariant::fromValue(NorvikCardTheme{})), std::nullopt);
}

// resolveButton turns optional fields into the final values a widget draws with. The cases remove
// one source at a time: the widget's own theme, the ZunoTheme, then the text-button style.
void TstThemes::buttonFallbacks()
{
    // No theme under the light theme: the ambient NorvikButtonTheme (centred) is not read.
    const ResolvedButton r = resolveButton(std::nullopt, NorvikLightTheme());
    // This black is the light ZunoTheme's text colour; without that extension the label turns
    // white, as checked further down.
    QCOMPARE(r.textColor, argb(0xFF000000));
    QCOMPARE(r.fontSize, 16.0);
    QCOMPARE(r.fontWeight, 600);
    QCOMPARE(r.outlineWidth, 0.8);
    QCOMPARE(r.outlineColor, argb(0x80000000));
    QCOMPARE(r.borderColor, QColor(Qt::transparent));
    QCOMPARE(r.radii, CornerRadii::circular(15));
    QCOMPARE(r.textAlign, std::nullopt);
    QCOMPARE(r.labelPadding, Insets{});
    QCOMPARE(r.backgroundColor, QColor(Qt::transparent));
    // The light theme's text-button style: 5 across; the dense vertical setting takes
    // the minimum height to nothing.
    QCOMPARE(r.padding, Insets::symmetric(5, 0));
    QCOMPARE(r.minimumWidth, 12.0);
    QCOMPARE(r.minimumHeight, 0.0);

    // No ZunoTheme anywhere: white label.
    const NorvikThemeData bare = NorvikLightTheme().withoutExtension("ZunoTheme");
    QCOMPARE(resolveButton(std::nullopt, bare).textColor, argb(0xFFFFFFFF));
    // The dark theme: white label, half-white outline.
    QCOMPARE(resolveButton(std::nullopt, NorvikDarkTheme()).outlineColor, argb(0x80FFFFFF));

    NorvikButtonTheme b;
    b.radius = 3;
    b.borderRadius = CornerRadii{1, 2, 3, 4};
    b.outlineColor = argb(0xFF000000);
    b.textColor = argb(0xFFFFEB3B);
    const ResolvedButton given = resolveButton(b, NorvikLightTheme());
    // borderRadius wins over the radius of 3 that is also set. The extra parentheses keep the
    // commas inside the braces from being read as further macro arguments.
    QCOMPARE(given.radii, (CornerRadii{1, 2, 3, 4}));
    QCOMPARE(given.outlineColor, argb(0xFF000000));
    QCOMPARE(given.textColor, argb(0xFFFFEB3B));

    // A theme without a text-button style: the button has no style of its own.
    NorvikThemeData noStyle = NorvikLightTheme();
    // Works on a copy of the built theme, so only this case sees a theme without the style.
    noStyle.base.textButton.reset();
    // Set on purpose to show that it has no effect: an unstyled button stays transparent even with
    // a background colour in its own theme.
    b.backgroundColor = argb(0xFF2196F3);
    const ResolvedButton plain = resolveButton(b, noStyle);
    QVERIFY(!plain.styled);
    QCOMPARE(plain.backgroundColor, QColor(Qt::transparent));
    QCOMPARE(plain.textColor, argb(0xFFFFEB3B)); // the label still follows the theme
}

// The rows sit around the threshold: a button is raised only above 1, so 1.0 gives 0 and 1.5 is
// kept as it is.
void TstThemes::buttonElevation_data()
{
    QTest::addColumn<QVariant>("elevation");
    QTest::addColumn<double>("expected");
    QTest::addColumn<quint32>("shadow");
    // A shadow of 0 stands for transparent in the test below.
    QTest::newRow("absent") << QVariant() << 0.0 << 0x00000000u;
    QTest::newRow("exactly 1 is flat") << QVariant(1.0) << 0.0 << 0x00000000u;
    // 0x96000000 is also the light ZunoTheme's shadowColor in builderValues_data.
    QTest::newRow("1.5 is raised") << QVariant(1.5) << 1.5 << 0x96000000u;
    QTest::newRow("3") << QVariant(3.0) << 3.0 << 0x96000000u;
}

void TstThemes::buttonElevation()
{
    QFETCH(QVariant, elevation);
    QFETCH(double, expected);
    QFETCH(quint32, shadow);
    NorvikButtonTheme b;
    // An invalid variant leaves the elevation unset, which is how the "absent" row reaches the
    // resolver.
    b.elevation = parseNumber(elevation);
    const ResolvedButton r = resolveButton(b, NorvikLightTheme());
    QCOMPARE(r.elevation, expected);
    QCOMPARE(r.shadowColor.rgba(), QColor(shadow == 0 ? QColor(Qt::transparent) : argb(shadow)).rgba());
}

// Three levels are told apart: a given theme, the ambient card theme when none is given, and fixed
// values for whatever the chosen theme leaves unset.
void TstThemes::cardFallbacks()
{
    // No theme anywhere.
    const NorvikThemeData bare = NorvikLightTheme().withoutExtension("NorvikCardTheme");
    const ResolvedCard r = resolveCard(std::nullopt, bare);
    QCOMPARE(r.backgroundColor, argb(0xFFFFFFFF));
    QCOMPARE(r.radii, CornerRadii::circular(5));
    QCOMPARE(r.shadowColor, argb(0x42000000));
    QCOMPARE(r.shadowBlur, 5.0);
    QCOMPARE(r.spacing, 3.0);
    QCOMPARE(r.margin, Insets::all(5));
    QCOMPARE(r.padding, Insets::all(5));
    QCOMPARE(r.mainAxisAlignment, MainAxisAlignment::Start);
    QCOMPARE(r.crossAxisAlignment, CrossAxisAlignment::Start);
    // The border has no fallback value, so a card without one stays without one.
    QCOMPARE(r.border, std::nullopt);

    // The ambient card theme when none is given: the light card's black shadow.
    QCOMPARE(resolveCard(std::nullopt, NorvikLightTheme()).shadowColor, argb(0xFF000000));

    // A given theme replaces the ambient one whole: its absent fields fall back to the
    // fixed values, not to the ambient card's.
    NorvikCardTheme c;
    c.radius = 15;
    c.borderRadius = CornerRadii::circular(5);
    // The dark theme makes the source visible: its card has background 0x46009688 and shadow
    // 0x96FFFFFF, so the white and 0x42000000 below can only be the fixed values.
    const ResolvedCard g = resolveCard(c, NorvikDarkTheme());
    QCOMPARE(g.radii, CornerRadii::circular(5));
    QCOMPARE(g.backgroundColor, argb(0xFFFFFFFF));
    QCOMPARE(g.shadowColor, argb(0x42000000));
    // With borderRadius gone, the radius of 15 takes effect; until now it was set but hidden.
    c.borderRadius.reset();
    QCOMPARE(resolveCard(c, NorvikDarkTheme()).radii, CornerRadii::circular(15));
}

// Unlike the card, the oval image borrows one field from the ambient theme, its ring width, in the
// order own width, ambient width, 10.
void TstThemes::ovalRingWidth()
{
    NorvikOvalResimTheme own;
    own.radius = 36;
    // Neither the widget's theme nor the ambient one sets a width: 10.
    QCOMPARE(resolveOvalResim(own, NorvikLightTheme()).ringWidth, 10.0);
    // The ambient width when the widget's theme has none.
    NorvikOvalResimTheme ambientOval;
    // A radius of 99 would show up in the result if more than the width were taken over.
    ambientOval.radius = 99;
    ambientOval.borderWidth = 4;
    const NorvikThemeData withWidth = NorvikLightTheme().withExtension(QVariant::fromValue(ambientOval));
    const ResolvedOvalResim a = resolveOvalResim(own, withWidth);
    QCOMPARE(a.ringWidth, 4.0);
    QCOMPARE(a.radius, 36.0); // only the width is borrowed
    QCOMPARE(a.ringColor, QColor(Qt::transparent));
    own.borderWidth = 7;
    // The widget's own width of 7 comes before the ambient 4.
    QCOMPARE(resolveOvalResim(own, withWidth).ringWidth, 7.0);
}

// Checks that the shared theme object signals real changes only.
void TstThemes::ambientThemeSwitches()
{
    NorvikThemes *themes = NorvikThemes::instance();
    // The object is shared by the whole process, so it is brought to a known state first. This
    // happens before the spy exists; otherwise the switch to dark might change nothing, or the
    // reset might be counted.
    themes->useDark(false);
    QSignalSpy spy(themes, &NorvikThemes::currentChanged);
    themes->useDark(true);
    QCOMPARE(spy.count(), 1);
    QVERIFY(themes->isDark());
    QCOMPARE(themes->current(), NorvikDarkTheme());
    themes->useDark(true); // same values: nobody needs to repaint
    QCOMPARE(spy.count(), 1);
    // Still dark, but one extension short, so it differs from the current theme and must signal
    // again.
    themes->setCurrent(NorvikDarkTheme().withoutExtension("ZunoTheme"));
    QCOMPARE(spy.count(), 2);
    QVERIFY(!themes->current().extension<ZunoTheme>());
    // Also leaves the shared object on the light theme for whatever runs after.
    themes->useDark(false);
    QVERIFY(!themes->isDark());
}

// Makes the application object and runs the slots of one TstThemes. The moc output is included
// after it because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TstThemes)
#include "tst_themes.moc"
