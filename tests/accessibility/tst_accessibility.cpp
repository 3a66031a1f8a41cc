// The accessibility tree of the window, page by page, as assistive technology reads it:
// every control has a name, a label made of a NorvikButton without an action is text
// and not a button, and each page offers the controls a person would look for. And the
// keyboard's way through each page: Tab from the window's start reaches every control
// once, in reading order, each showing its focus.
#include "route_shell.h"
#include <router/router.h>
#include <services/norvik_core_service.h>
#include <uygulama.h>

#include <QAccessible>
#include <QTest>

using norvik::router::Router;
using namespace route_shell;

namespace {

// One accessible object as collect saw it. Role, name and password flag are copies, but object
// points into the live page, so a list of nodes is good only until the page changes.
struct Node
{
    QAccessible::Role role;
    QString name;
    QObject *object;
    bool password;
};

// The shown nodes below `iface`, depth first.
void collect(QAccessibleInterface *iface, QList<Node> &out)
{
    // An invisible child is left out with everything below it, so a hidden menu adds nothing to
    // the list. The interface passed in is not added itself, only what lies under it.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        // passwordEdit is a one-bit field of a wide integer; in a braced initializer it needs the
        // explicit bool to avoid a narrowing error.
        out.append({child->role(), child->text(QAccessible::Name), child->object(), bool(child->state().passwordEdit)});
        collect(child, out);
    }
}

// The roles that must carry a name, and the only ones tabOrder accepts as Tab stops. Graphic is
// among them, so a picture without a name fails too. StaticText, TitleBar and ProgressBar are not:
// pages checks the names of those only where a row lists them.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::Graphic: return true;
    default: return false;
    }
}

QString describe(const Node &n)
{
    // The name and the class go into one arg call, which fills both places at once; a "%3" inside
    // a name is therefore not taken for a placeholder.
    return QStringLiteral("%1 '%2' (%3)")
        .arg(int(n.role))
        .arg(n.name, n.object ? QString::fromLatin1(n.object->metaObject()->className()) : QStringLiteral("-"));
}

using Expected = QList<QPair<int, QString>>;

QString describe(const Expected &stops)
{
    QStringList lines;
    for (const auto &[role, name] : stops)
        lines.append(QStringLiteral("{%1, \"%2\"}").arg(role).arg(name));
    return lines.join(QStringLiteral(", "));
}

// The item of that object name below `item`, through the item tree.
QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    // The item itself is tried before its children, and each child's subtree before the next
    // child, so of several items with the name the first in that order is returned. Visibility is
    // not looked at.
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// The focus ring a control shows: its own, or one drawn beside it (a card's press area).
bool showsFocus(QQuickItem *item)
{
    if (item->inherits("QQuickTextInput")) // a text box shows it in its outline
        return true;
    // isVisible also counts hidden parents, so a ring inside a hidden part does not pass; a
    // control may have several rings and one shown is enough.
    const auto visibleRing = [](QQuickItem *in) {
        const auto rings = in->findChildren<QQuickItem *>(QStringLiteral("focusRing"));
        return std::any_of(rings.begin(), rings.end(), [](QQuickItem *r) { return r->isVisible(); });
    };
    return visibleRing(item) || (item->parentItem() && visibleRing(item->parentItem()));
}

} // namespace

// Drives one window through the application's pages by way of the Router. The rows and slots reuse
// the window and engine that initTestCase sets up, so a row starts from the page and focus the one
// before it left, and has to wait for its own page. pages reads the accessibility tree, tabOrder
// walks the focus chain with key events, and sideMenuKeys follows one path through the side menu.
class TstAccessibility : public QObject
{
    Q_OBJECT
    QQmlApplicationEngine m_engine;
    // Null until initTestCase has mounted the shell. The other methods use it unchecked, which
    // holds because Qt Test runs no test function after a failed initTestCase.
    QQuickWindow *m_window = nullptr;

    // The controls Tab stops at, from the window's first one until it comes round, as
    // (role, name); `items` gets the items themselves.
    Expected tabCycle(QList<QQuickItem *> *items = nullptr)
    {
        // Walking changes the window's focus: afterwards it is on the item where the walk came
        // round, as a rule the first one. Callers that need another focus set it themselves.
        Expected stops;
        QList<QQuickItem *> seen;
        // The chain is entered from the content item, so the walk starts at the same place
        // wherever the focus was left by the row before.
        QQuickItem *first = m_window->contentItem()->nextItemInFocusChain(true);
        if (first)
            first->forceActiveFocus(Qt::TabFocusReason);
        // The bound of 120 ends the walk even if Tab kept reaching new items; the longest row
        // below has 21 stops.
        for (int i = 0; first && i < 120; ++i) {
            QQuickItem *focused = m_window->activeFocusItem();
            // Items are compared by pointer, not by name: the two "Ayrıntılar" buttons of a page
            // are two stops. Coming back to an item already seen ends the walk, and so does a Tab
            // that leaves no item focused.
            if (!focused || seen.contains(focused))
                break;
            seen.append(focused);
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focused);
            // A focused item without an interface gives role -1 and an empty name, which no
            // expected row has, so the comparison in tabOrder fails on it.
            stops.append({iface ? int(iface->role()) : -1, iface ? iface->text(QAccessible::Name) : QString()});
            // A key press rather than a step along the chain, so a control that handles Tab itself
            // shows up in the result.
            QTest::keyClick(m_window, Qt::Key_Tab);
        }
        if (items)
            *items = seen;
        return stops;
    }

    QList<Node> nodes() const
    {
        // Built anew on each call, as the tree changes while a page loads. The window itself is
        // not in the list; without an interface for it the list is empty.
        QList<Node> out;
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(m_window);
        if (root)
            collect(root, out);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Turned on by hand, before the shell is made, so the tree does not depend on an assistive
        // technology running beside the test.
        QAccessible::setActive(true);
        m_window = mount(m_engine, norvik::sistem::uygulamaAyarlari().appSettings);
        QVERIFY(m_window);
        m_window->resize(1200, 760);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // Each row lists what its page has to contain, not everything it contains: order and extra
    // nodes do not matter, and a pair that occurs twice on the page needs listing only once.
    // tabOrder_data below is the strict counterpart, with whole sequences.
    void pages_data()
    {
        using A = QAccessible;
        QTest::addColumn<QString>("address");
        QTest::addColumn<Expected>("expected");  // (role, name) pairs that must be there
        QTest::addColumn<QStringList>("labels"); // texts that must be read as text only

        const Expected titleBar{{A::TitleBar, "🔎 Norvik Sistem"},
                                {A::Button, "Küçült"},
                                {A::Button, "Büyüt"},
                                {A::Button, "Kapat"},
                                {A::MenuItem, "Kişi"},
                                {A::MenuItem, "Üye"},
                                {A::MenuItem, "Üye Stoklar"}};
        // The network and server lines and the zero device counts are those of a window without a
        // connection, so these rows expect the test to run without a server.
        const Expected sideMenu{{A::Button, "Yönetim"},
                                {A::Button, "Çıkış"},
                                {A::Button, "Arkadaşlar"},
                                {A::Button, "Mesajlar"},
                                {A::Button, "Bildirimler"},
                                {A::Button, "İletişim"},
                                {A::Button, "Ayarlar"},
                                {A::Graphic, "Profil resmi"},
                                {A::StaticText, "İnternet bağlı değil"},
                                {A::StaticText, "Sunucu bağlantısı yok"},
                                {A::StaticText, "Bağlı masaüstü cihazlar (0)"},
                                {A::StaticText, "Bağlı mobil cihazlar (0)"},
                                {A::StaticText, "Bağlı gömülü cihazlar (0)"},
                                {A::StaticText, "Bağlı makineler (0)"},
                                {A::MenuItem, "Ana pencere"},
                                {A::MenuItem, "Stoklar"},
                                {A::MenuItem, "Pdks"},
                                {A::MenuItem, "Projeler"}};
        const QStringList statusLines{"🟢 Her şey normal görünüyor",
                                      "🟢 Tüm sistemler şu an stabil",
                                      "🟡 Departmanınızda ilgilenmeniz gereken konular var",
                                      "🔵 Cnc tezgahları belirttiğiniz koşullarda stabil çalışıyor",
                                      "🔴 Azalan Stoklarınızı Kontrol Ediniz",
                                      "Öneriler",
                                      "💡 Birinci Oneri"};

        QTest::newRow("log-in") << "/keral/kisi/ana-sayfa"
                                << titleBar
                                       + Expected{{A::EditableText, "Kullanıcı Adı"},
                                                  {A::EditableText, "Parola"},
                                                  {A::Button, "🚪 Giriş Yap"},
                                                  {A::Graphic, "Norvik"}}
                                << QStringList{};
        QTest::newRow("member home") << "/keral/uye/ana-sayfa"
                                     << titleBar + sideMenu + Expected{{A::Button, "Ayrıntılar"}}
                                     << statusLines + QStringList{"Sizin için çalışıyoruz"};
        // No titleBar in this row and in some below only means that the bar is not asked for here;
        // since extra nodes are allowed, it says nothing about the bar being absent.
        QTest::newRow("contact") << "/keral/uye/iletisim" << sideMenu + Expected{{A::Button, "Ayrıntılar"}}
                                 << statusLines + QStringList{"İletişim"};
        QTest::newRow("friends") << "/keral/uye/kullanici/arkadaslar" << sideMenu << QStringList{"Arkadaşlar"};
        QTest::newRow("stocks home") << "/keral/uye/stoklar/ana-sayfa"
                                     << sideMenu
                                            + Expected{{A::Button, "🏠 Ana Sayfa"},
                                                       {A::Button, "🧬 Stok Listesi"},
                                                       {A::Button, "Ayrıntılar"}}
                                     << statusLines + QStringList{"Stoklar"};
        QTest::newRow("stock list") << "/keral/uye/stoklar/liste"
                                    << sideMenu + Expected{{A::Button, "🏠 Ana Sayfa"}, {A::Button, "🧬 Stok Listesi"}}
                                    << QStringList{"Stok Listesi", "🔴 5 Adet Azalan Stoğuuz Mevcuttur"};
        // The administrator pages have their own menu. "Yönetici alanı" is plain text without an
        // action, so it is StaticText here and missing from the Tab stops of the same menu in
        // tabOrder_data.
        const Expected adminMenu{{A::Button, "Ana sayfa"},
                                 {A::StaticText, "Yönetici alanı"},
                                 {A::Button, "Giriş sayfasına dön"},
                                 {A::Button, "İletişim"},
                                 {A::Button, "Ayarlar"},
                                 {A::MenuItem, "Ana pencere"},
                                 {A::MenuItem, "Kullanıcılar"}};
        QTest::newRow("administrator home") << "/keral/admin/ana-sayfa" << titleBar + adminMenu
                                            << QStringList{"Yönetici Paneli", "🟢 Her şey normal görünüyor"};
        QTest::newRow("users") << "/keral/admin/kullanicilar"
                               << titleBar + adminMenu
                                      + Expected{{A::Button, "Listeyi yenile"}, {A::Button, "Kullanıcı ekle"}}
                               << QStringList{"Kullanıcılar", "Kullanıcı Listesi"};
        QTest::newRow("server status") << "/keral/uye/admin/sunucu-durumu"
                                       << sideMenu
                                              + Expected{{A::ProgressBar, "CPU"},     {A::ProgressBar, "GPU"},
                                                         {A::ProgressBar, "Ram"},     {A::ProgressBar, "VRam"},
                                                         {A::ProgressBar, "Disk C:"}, {A::ProgressBar, "Veritabanı"}}
                                       << QStringList{"Sunucu Durumu", "Genel Durum", "Disk"};
        QTest::newRow("settings") << "/keral/uye/ayarlar/ana-sayfa" << sideMenu + Expected{{A::Button, "Güncelleme"}}
                                  << QStringList{};
        QTest::newRow("update, not installed") << "/keral/uye/ayarlar/guncelleme" << sideMenu
                                               << QStringList{"Bu kopya kendini güncelleyemez: güncelleyicinin kurduğu "
                                                              "bir klasörde çalışmıyor."};
        QTest::newRow("kit log-in") << "/norvik-login"
                                    << titleBar
                                           + Expected{{A::EditableText, "Kullanıcı Adı"},
                                                      {A::EditableText, "Parola"},
                                                      {A::Button, "🔓 Giriş Yap"},
                                                      {A::Button, "Aramıza Katılmaya Ne Dersin?"},
                                                      {A::Button, "Kiosk Paneli Olarak Ayarla"},
                                                      {A::Graphic, "Norvik"},
                                                      {A::StaticText,
                                                       "Norvik Hesabınıza Giriş Yapmak İçin Bilgilerinizi Giriniz"}}
                                    << QStringList{};
        QTest::newRow("kit sign-up") << "/norvik-signup"
                                     << titleBar
                                            + Expected{{A::EditableText, "İsmi"},
                                                       {A::EditableText, "Soy İsmi"},
                                                       {A::EditableText, "Kullanıcı Adı"},
                                                       {A::EditableText, "E-Posta"},
                                                       {A::EditableText, "Parola"},
                                                       {A::EditableText, "Parola Tekrar"},
                                                       {A::CheckBox, "Lütfen Anlaşmayı Onaylayın"},
                                                       {A::Button, "📸 Resim Seç"},
                                                       {A::Button, "📨 Gönder"},
                                                       {A::Button, "👈 Giriş Yap"},
                                                       {A::Graphic, "Profil resmi yok"}}
                                     << QStringList{};
        QTest::newRow("kit samples") << "/norvik_ui_ornekler" << titleBar + Expected{{A::Button, "ZunoButton.1"}}
                                     << QStringList{};
        QTest::newRow("unknown") << "/nowhere" << titleBar + Expected{{A::StaticText, "Sayfaya Ulaşılamadı"}}
                                 << QStringList{};
    }
    void pages()
    {
        QFETCH(QString, address);
        QFETCH(Expected, expected);
        QFETCH(QStringList, labels);
        Router::instance()->go(address);
        // A button learns that it has an action once its page has connected one, a turn
        // of the event loop after it is made: wait until the tree has settled.
        const auto firstMissing = [this, &expected]() -> QString {
            // Returns the first pair without a match, or an empty string when all are found. A
            // fresh snapshot is taken on each call, so a retry sees the page as it is then.
            const QList<Node> now = nodes();
            for (const auto &[role, name] : expected) {
                if (std::none_of(now.begin(), now.end(),
                                 [&](const Node &n) { return n.role == role && n.name == name; }))
                    return QStringLiteral("missing %1 '%2'").arg(role).arg(name);
            }
            return {};
        };
        // Nothing else is checked before this passes, since the tree may still be that of a
        // half-built page.
        QTRY_VERIFY2(firstMissing().isEmpty(), qPrintable(firstMissing()));
        // One snapshot for all checks below; no turn of the event loop lies between, so the object
        // pointers in it stay valid.
        const QList<Node> all = nodes();

        for (const Node &n : all) {
            // Every control has a name.
            if (isControl(n.role))
                QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(QStringLiteral("nameless: ") + describe(n)));
            // A box that hides what is typed is announced as a password box.
            if (n.object && n.object->property("echoMode").toInt() == 2)
                QVERIFY2(n.password, qPrintable(describe(n)));
            // A NorvikButton is a button only with an action.
            if (n.object && n.object->property("etkin").isValid()) {
                // The two sides have to agree: etkin true with role Button passes, etkin false
                // with StaticText passes, etkin false with Button fails, as a label would then be
                // announced as something to press. Objects without the property were skipped
                // above.
                const bool live = n.object->property("etkin").toBool();
                QVERIFY2((n.role == QAccessible::Button) == live, qPrintable(describe(n)));
            }
        }
        for (const QString &label : labels) {
            // Both role and name have to match in one node. This is not retried, unlike expected:
            // a label has to be there once the expected nodes are.
            const bool asText = std::any_of(all.begin(), all.end(), [&](const Node &n) {
                return n.role == QAccessible::StaticText && n.name == label;
            });
            QVERIFY2(asText, qPrintable(QStringLiteral("'%1' is not read as text").arg(label)));
        }
    }

    // The rows give the complete walk, compared in order and length. Member home, for example, is
    // 6 stops in the title bar, 11 in the side menu and 2 on the page, 19 in all; a control that
    // drops out, moves or joins the chain fails its row.
    void tabOrder_data()
    {
        using A = QAccessible;
        QTest::addColumn<QString>("address");
        QTest::addColumn<Expected>("expected"); // the Tab stops, from the window's first one

        // The same names as in pages_data in another order: the menu entries come before the three
        // window buttons. The bar's title is missing, as it is no Tab stop.
        const Expected titleBar{{A::MenuItem, "Kişi"}, {A::MenuItem, "Üye"}, {A::MenuItem, "Üye Stoklar"},
                                {A::Button, "Küçült"}, {A::Button, "Büyüt"}, {A::Button, "Kapat"}};
        // The member side menu of a visitor who is not logged in ("Admin Paneli" hidden).
        const Expected sideMenu{{A::Button, "Yönetim"},   {A::Button, "Çıkış"},       {A::Button, "Arkadaşlar"},
                                {A::Button, "Mesajlar"},  {A::Button, "Bildirimler"}, {A::MenuItem, "Ana pencere"},
                                {A::MenuItem, "Stoklar"}, {A::MenuItem, "Pdks"},      {A::MenuItem, "Projeler"},
                                {A::Button, "İletişim"},  {A::Button, "Ayarlar"}};
        const Expected adminMenu{{A::Button, "Ana sayfa"},     {A::Button, "Giriş sayfasına dön"},
                                 {A::MenuItem, "Ana pencere"}, {A::MenuItem, "Kullanıcılar"},
                                 {A::Button, "İletişim"},      {A::Button, "Ayarlar"}};
        const Expected dashboard{{A::Button, "Ayrıntılar"}, {A::Button, "Ayrıntılar"}};
        const Expected stocksStrip{{A::Button, "🏠 Ana Sayfa"}, {A::Button, "🧬 Stok Listesi"}};
        const Expected adminHome{{A::Button, "Kullanıcılar"}, {A::Button, "Sunucu Durumu"}};
        // With no server the list stays empty: its card offers "➕ Hemen Ekle".
        const Expected users{{A::Button, "Listeyi yenile"}, {A::Button, "Kullanıcı ekle"}, {A::Button, "➕ Hemen Ekle"}};

        QTest::newRow("log-in") << "/keral/kisi/ana-sayfa"
                                << titleBar
                                       + Expected{{A::EditableText, "Kullanıcı Adı"},
                                                  {A::EditableText, "Parola"},
                                                  {A::Button, "🚪 Giriş Yap"}};
        QTest::newRow("member home") << "/keral/uye/ana-sayfa" << titleBar + sideMenu + dashboard;
        QTest::newRow("friends") << "/keral/uye/kullanici/arkadaslar" << titleBar + sideMenu + dashboard;
        QTest::newRow("messages") << "/keral/uye/kullanici/mesajlar" << titleBar + sideMenu + dashboard;
        QTest::newRow("notifications") << "/keral/uye/kullanici/bildirimler" << titleBar + sideMenu + dashboard;
        QTest::newRow("stocks home") << "/keral/uye/stoklar/ana-sayfa" << titleBar + sideMenu + stocksStrip + dashboard;
        // The page under the strip has no stop of its own, which sideMenuKeys relies on at its
        // end.
        QTest::newRow("stock list") << "/keral/uye/stoklar/liste" << titleBar + sideMenu + stocksStrip;
        QTest::newRow("personnel") << "/keral/uye/pdks" << titleBar + sideMenu + dashboard;
        QTest::newRow("projects") << "/keral/uye/projeler" << titleBar + sideMenu + dashboard;
        QTest::newRow("settings") << "/keral/uye/ayarlar/ana-sayfa"
                                  << titleBar + sideMenu + Expected{{A::Button, "Güncelleme"}};
        // Run from no installed folder, this copy cannot update itself: a line in place of
        // the check button, which tests/updater and the keyboard test reach installed.
        QTest::newRow("update") << "/keral/uye/ayarlar/guncelleme" << titleBar + sideMenu;
        QTest::newRow("contact") << "/keral/uye/iletisim" << titleBar + sideMenu + dashboard;
        // The administrator pages reached under the member's address keep the member's side menu;
        // the rows whose address starts with /keral/admin expect adminMenu instead.
        QTest::newRow("member's administrator home") << "/keral/uye/admin/ana-sayfa" << titleBar + sideMenu + adminHome;
        QTest::newRow("member's users page") << "/keral/uye/admin/kullanicilar" << titleBar + sideMenu + users;
        QTest::newRow("server status") << "/keral/uye/admin/sunucu-durumu" << titleBar + sideMenu;
        QTest::newRow("administrator home") << "/keral/admin/ana-sayfa" << titleBar + adminMenu + adminHome;
        QTest::newRow("users") << "/keral/admin/kullanicilar" << titleBar + adminMenu + users;
        QTest::newRow("kit samples") << "/norvik_ui_ornekler"
                                     << titleBar + Expected{{A::Button, "ZunoButton.1"}, {A::Button, "ZunoButton.1"}};
        QTest::newRow("kit log-in") << "/norvik-login"
                                    << titleBar
                                           + Expected{{A::EditableText, "Kullanıcı Adı"},
                                                      {A::EditableText, "Parola"},
                                                      {A::Button, "🔓 Giriş Yap"},
                                                      {A::Button, "Aramıza Katılmaya Ne Dersin?"},
                                                      {A::Button, "Kiosk Paneli Olarak Ayarla"}};
        // The picture button is the first stop of the form, before the text boxes; in pages_data,
        // where order has no meaning, it stands after them.
        QTest::newRow("kit sign-up") << "/norvik-signup"
                                     << titleBar
                                            + Expected{{A::Button, "📸 Resim Seç"},
                                                       {A::EditableText, "İsmi"},
                                                       {A::EditableText, "Soy İsmi"},
                                                       {A::EditableText, "Kullanıcı Adı"},
                                                       {A::EditableText, "E-Posta"},
                                                       {A::EditableText, "Parola"},
                                                       {A::EditableText, "Parola Tekrar"},
                                                       {A::CheckBox, "Lütfen Anlaşmayı Onaylayın"},
                                                       {A::Button, "📨 Gönder"},
                                                       {A::Button, "👈 Giriş Yap"}};
        QTest::newRow("unknown") << "/nowhere" << titleBar;
    }
    // Compares the whole Tab walk with the row, then looks at each stop by itself and at last goes
    // back from the first stop. Each retry is a full walk through the window and moves the focus,
    // so a page that is still changing its controls simply gets walked again.
    void tabOrder()
    {
        QFETCH(QString, address);
        QFETCH(Expected, expected);
        Router::instance()->go(address);
        // The buttons learn their actions a turn after they are made, and pictures and
        // lists come in: wait until the way through the page is the expected one.
        QTRY_VERIFY2_WITH_TIMEOUT(tabCycle() == expected, qPrintable(describe(tabCycle())), 3000);

        // A further walk, to get the items behind the stops that have just been matched.
        QList<QQuickItem *> items;
        tabCycle(&items);
        for (QQuickItem *item : std::as_const(items)) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            QVERIFY(iface);
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), item->metaObject()->className());
            QVERIFY2(isControl(iface->role()), qPrintable(name));
            QVERIFY2(iface->state().focusable, qPrintable(name));
            // Focused directly with the Tab reason, so each stop is checked alone. The state is
            // asked for again afterwards, as the one read before does not follow the focus.
            item->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY2(iface->state().focused, qPrintable(name));
            QVERIFY2(showsFocus(item), qPrintable(QStringLiteral("no focus ring on ") + name));
        }
        // Shift+Tab goes the same way backwards: from the first stop to the last.
        if (!items.isEmpty()) {
            items.first()->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(m_window->activeFocusItem(), items.last());
        }
    }

    // The side menu's entries from the keyboard: Up and Down move between them (and stop
    // at the ends), Enter opens one, and the new page's first control takes the focus
    // (the section's strip above it stays a Shift+Tab away).
    void sideMenuKeys()
    {
        Router::instance()->go(QStringLiteral("/keral/uye/ana-sayfa"));
        QQuickItem *home = nullptr;
        const auto focusedName = [this] {
            // Gives an empty name when there is no interface to ask, so a lost focus fails the
            // comparison instead of crashing.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_window->activeFocusItem());
            return iface ? iface->text(QAccessible::Name) : QString();
        };
        // The page has taken the focus on its first control.
        QTRY_COMPARE(focusedName(), QStringLiteral("Ayrıntılar"));
        // Only after the page has taken the focus: set earlier, the focus could be pulled away
        // again by the loading page. The assignment stands inside QVERIFY, so a missing entry ends
        // the slot before home is used.
        QVERIFY((home = itemNamed(m_window->contentItem(), QStringLiteral("SolMenuItem:Ana pencere"))));
        home->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Up); // "Admin Paneli" is hidden for a visitor
        QCOMPARE(focusedName(), QStringLiteral("Ana pencere"));
        QTest::keyClick(m_window, Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("Stoklar"));
        // From "Stoklar" over "Pdks" to "Projeler"; one more Down has to stay there, with no
        // wrapping round to the top.
        QTest::keyClick(m_window, Qt::Key_Down);
        QTest::keyClick(m_window, Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("Projeler"));
        QTest::keyClick(m_window, Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("Projeler"));
        QTest::keyClick(m_window, Qt::Key_Up);
        QTest::keyClick(m_window, Qt::Key_Up);
        QCOMPARE(focusedName(), QStringLiteral("Stoklar"));
        QTest::keyClick(m_window, Qt::Key_Return);
        // The path is compared without a wait, so the router has to have changed it by the time
        // the key event returns; the focus on the new page may come later and is waited for.
        QCOMPARE(Router::instance()->currentPath(), QStringLiteral("/keral/uye/stoklar/ana-sayfa"));
        QTRY_COMPARE(focusedName(), QStringLiteral("Ayrıntılar"));
        QTest::keyClick(m_window, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), QStringLiteral("🧬 Stok Listesi"));
        // A page without controls leaves the focus on the strip's button that opened it.
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(Router::instance()->currentPath(), QStringLiteral("/keral/uye/stoklar/liste"));
        // A fixed wait, as the focus is meant not to change: QTRY_COMPARE would pass at once on
        // the focus from before the page switch.
        QTest::qWait(50);
        QCOMPARE(focusedName(), QStringLiteral("🧬 Stok Listesi"));
    }
};

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
