import QtQuick
import QtTest
import Norvik.Ui
import Norvik.Router
import Norvik.Window

Item {
    id: root
    width: 900
    height: 300

    WindowsUygulamaBaslik {
        id: bar
        width: root.width
        title: "🔎 Norvik Sistem"
        menuItems: [
            MenuKalem {
                label: "Kişi"
                route: "/keral/kisi/ana-sayfa"
            },
            MenuKalem {
                label: "Üye"
                route: "/keral/uye/ana-sayfa"
                subItems: [
                    MenuKalem {
                        label: "Arkadaşlar"
                        route: "/keral/uye/kullanici/arkadaslar"
                    },
                    MenuKalem {
                        label: "Mesajlar"
                        route: "/keral/uye/kullanici/mesajlar"
                    }
                ]
            },
            MenuKalem {
                label: "Boş"
            }
        ]
    }

    // A second window of its own, for the buttons that take a window away.
    Component {
        id: otherWindow
        Window {
            width: 400
            height: 100
            visible: true
            WindowsUygulamaBaslik {
                width: parent.width
                title: "İkinci"
            }
        }
    }

    Component {
        id: standaloneMenu
        WindowsYatayMenu {
        }
    }

    Component {
        id: entry
        MenuKalem {
        }
    }

    Component {
        id: windowless
        Item {
        }
    }

    TestCase {
        id: tc
        name: "TitleBar"
        when: windowShown

        readonly property color white: "#FFFFFF"

        function window() {
            return root.Window.window;
        }
        function menu() {
            return findChild(bar, "yatayMenu");
        }
        function tile(menuView, i) {
            menuView.forceLayout();
            return menuView.itemAtIndex(i);
        }

        function restoreWindow() {
            if (window().visibility !== Window.Windowed)
                window().showNormal();
            tryCompare(window(), "visibility", Window.Windowed);
        }

        function init() {
            restoreWindow();
            mouseMove(root, root.width - 5, root.height - 5);
        }

        function cleanup() {
            const popup = menu().popup;
            if (popup.opened)
                popup.close();
            restoreWindow();
        }

        // What the window shows at a point of an item. The whole scene is grabbed, as a
        // grab of a nested item is taken at the wrong place.
        function pixelAt(item, x, y) {
            const p = item.mapToItem(root, x, y);
            return grabImage(root).pixel(Math.floor(p.x), Math.floor(p.y));
        }

        // Pixel of the button's own background (a corner, clear of the icon).
        function cornerPixel(button) {
            return pixelAt(button, 3, 3);
        }

        function test_buttonColours_data() {
            const orange = "#F6A00C", brown = "#805306", yellow = "#FFD500";
            const red = "#D32F2F", darkRed = "#B71C1C", lightGrey = "#F0F0F0";
            return [{
                    "tag": "minimise idle",
                    "button": "minimizeButton",
                    "state": "idle",
                    "background": "transparent",
                    "icon": brown
                }, {
                    "tag": "minimise over",
                    "button": "minimizeButton",
                    "state": "over",
                    "background": orange,
                    "icon": brown
                }, {
                    "tag": "minimise pressed",
                    "button": "minimizeButton",
                    "state": "pressed",
                    "background": brown,
                    "icon": yellow
                }, {
                    "tag": "maximise idle",
                    "button": "maximizeButton",
                    "state": "idle",
                    "background": "transparent",
                    "icon": brown
                }, {
                    "tag": "maximise over",
                    "button": "maximizeButton",
                    "state": "over",
                    "background": orange,
                    "icon": brown
                }, {
                    "tag": "maximise pressed",
                    "button": "maximizeButton",
                    "state": "pressed",
                    "background": brown,
                    "icon": yellow
                }, {
                    "tag": "close idle",
                    "button": "closeButton",
                    "state": "idle",
                    "background": "transparent",
                    "icon": brown
                }, {
                    "tag": "close over",
                    "button": "closeButton",
                    "state": "over",
                    "background": red,
                    "icon": "#FFFFFF"
                }, {
                    "tag": "close pressed",
                    "button": "closeButton",
                    "state": "pressed",
                    "background": darkRed,
                    "icon": lightGrey
                },];
        }

        function test_buttonColours(data) {
            const button = findChild(bar, data.button);
            verify(button, data.button);
            const middle = Qt.point(button.width / 2, button.height / 2);
            if (data.state !== "idle")
                mouseMove(button, middle.x, middle.y);
            if (data.state === "pressed")
                mousePress(button, middle.x, middle.y);

            // What is drawn: a transparent background shows the white bar beneath.
            const drawn = data.background === "transparent" ? tc.white : data.background;
            // Give the scene a frame to catch up; judged below, once the button is let go.
            for (let i = 0; i < 20 && !Qt.colorEqual(cornerPixel(button), drawn); ++i)
                wait(50);
            // Colours as text: a colour read from a property keeps following it.
            const seen = {
                "hovered": button.hovered,
                "background": String(button.backgroundColor),
                "icon": String(button.iconColor),
                "pixel": String(cornerPixel(button))
            };
            if (data.state === "pressed") {
                // Leave before letting go, so the button does not act.
                mouseMove(root, root.width - 5, root.height - 5);
                mouseRelease(root, root.width - 5, root.height - 5);
                verify(!button.pressed);
                compare(window().visibility, Window.Windowed);
            }

            // Pressing happens with the pointer over the button: pressed must win.
            compare(seen.hovered, data.state !== "idle");
            verify(Qt.colorEqual(seen.background, data.background), "background " + seen.background + " expected " + data.background);
            verify(Qt.colorEqual(seen.icon, data.icon), "icon " + seen.icon + " expected " + data.icon);
            verify(Qt.colorEqual(seen.pixel, drawn), "drawn " + seen.pixel + " expected " + drawn);
        }

        function test_iconsAreDrawnInTheIconColour() {
            // The dash's middle pixel is the icon colour, both idle and pressed.
            const button = findChild(bar, "minimizeButton");
            const dash = findChild(button, "dash");
            verify(Qt.colorEqual(pixelAt(dash, dash.width / 2, 0), "#805306"));
            mousePress(button, 3, 3);
            tryVerify(() => Qt.colorEqual(pixelAt(dash, dash.width / 2, 0), "#FFD500"));
            mouseMove(root, root.width - 5, root.height - 5);
            mouseRelease(root, root.width - 5, root.height - 5);
        }

        // The logo is on the first frame: its picture is drawn at its own size, neither
        // scaled nor mipmapped (a mipmapped texture costs a software OpenGL its shaders).
        function test_logoIsDrawnAtItsOwnSize() {
            const logo = findChild(bar, "logo");
            tryCompare(logo, "status", Image.Ready);
            compare(logo.implicitHeight, logo.height);
            compare(logo.paintedHeight, logo.implicitHeight);
            compare(logo.paintedWidth, logo.implicitWidth);
            verify(!logo.mipmap);
        }

        function test_doubleClickMaximisesAndRestores_data() {
            return [{
                    "tag": "title label, normal window",
                    "area": "titleDragArea",
                    "maximised": false
                }, {
                    "tag": "title label, maximised window",
                    "area": "titleDragArea",
                    "maximised": true
                }, {
                    "tag": "logo, normal window",
                    "area": "logoDragArea",
                    "maximised": false
                },];
        }

        function test_doubleClickMaximisesAndRestores(data) {
            const area = findChild(bar, data.area);
            if (data.maximised) {
                window().showMaximized();
                tryCompare(window(), "visibility", Window.Maximized);
            }
            const buttonControl = findChild(bar, "maximizeButton");
            compare(buttonControl.WindowControl.maximized, data.maximised);
            mouseDoubleClickSequence(area, area.width / 2, area.height / 2);
            tryCompare(window(), "visibility", data.maximised ? Window.Windowed : Window.Maximized);
            // The state is observable from the title bar as well.
            compare(buttonControl.WindowControl.maximized, !data.maximised);
            compare(buttonControl.Accessible.name, data.maximised ? "Büyüt" : "Geri Yükle");
        }

        function test_maximiseButtonToggles() {
            const button = findChild(bar, "maximizeButton");
            mouseClick(button);
            tryCompare(window(), "visibility", Window.Maximized);
            mouseClick(button);
            tryCompare(window(), "visibility", Window.Windowed);
        }

        function test_dragMovesTheWindow() {
            const area = findChild(bar, "titleDragArea");
            const start = Qt.point(window().x, window().y);
            mousePress(area, 5, 5);
            mouseMove(area, 25, 5);      // past the drag distance: the move starts
            mouseMove(area, 30, 8);      // where the pointer is when the window follows it
            mouseMove(area, 70, 28);
            tryCompare(window(), "x", start.x + 40);
            tryCompare(window(), "y", start.y + 20);
            compare(window().visibility, Window.Windowed);
            mouseRelease(area, 70, 28);

            // Let go: the pointer moves on its own.
            mouseMove(root, root.width - 5, root.height - 5);
            compare(window().x, start.x + 40);
            compare(window().y, start.y + 20);
            window().x = start.x;
            window().y = start.y;
        }

        function test_smallJitterDoesNotMove() {
            const area = findChild(bar, "titleDragArea");
            const start = Qt.point(window().x, window().y);
            mousePress(area, 5, 5);
            mouseMove(area, 7, 6);
            mouseMove(area, 8, 6);
            mouseRelease(area, 8, 6);
            compare(window().x, start.x);
            compare(window().y, start.y);
        }

        function test_minimiseAndClose() {
            const w = createTemporaryObject(otherWindow, root);
            verify(w);
            tryCompare(w, "visible", true);
            const minimize = findChild(w.contentItem, "minimizeButton");
            const close = findChild(w.contentItem, "closeButton");
            // The buttons act on their own window only.
            mouseClick(minimize);
            tryCompare(w, "visibility", Window.Minimized);
            compare(window().visibility, Window.Windowed);
            w.showNormal();
            tryCompare(w, "visibility", Window.Windowed);
            mouseClick(close);
            tryCompare(w, "visible", false);
            verify(window().visible);
        }

        function test_withoutWindowNothingHappens() {
            const item = createTemporaryObject(windowless, null);
            verify(item.WindowControl.window === null);
            verify(!item.WindowControl.maximized);
            verify(!item.WindowControl.maximizeOrRestore());
            verify(!item.WindowControl.minimize());
            verify(!item.WindowControl.startSystemMove());
            verify(!item.WindowControl.close());
            compare(item.WindowControl.buttonSize.height, 28);
        }

        function test_entryWithoutSubEntriesNavigates() {
            Router.go("/");
            const t = tile(menu(), 0);
            compare(t.Accessible.name, "Kişi");
            mouseClick(t);
            compare(Router.currentPath, "/keral/kisi/ana-sayfa");
            verify(!menu().popup.opened);
            verify(!menu().popup.visible);
        }

        function test_entryWithoutRouteDoesNothing() {
            Router.go("/yerinde");
            mouseClick(tile(menu(), 2));
            compare(Router.currentPath, "/yerinde");
            verify(!menu().popup.opened);
        }

        function test_entryWithSubEntriesOpensPopupUnderItself() {
            Router.go("/");
            const t = tile(menu(), 1);
            mouseClick(t);
            // No navigation to the entry's own route.
            compare(Router.currentPath, "/");
            const popup = menu().popup;
            tryCompare(popup, "opened", true);
            const items = Array.from(findChild(popup.contentItem, "altMenuKalemleri").children).filter(i => i.Accessible.role === Accessible.MenuItem);
            compare(items.map(i => i.Accessible.name), ["Arkadaşlar", "Mesajlar"]);

            // Top-left of the popup at the entry's bottom-left.
            const corner = t.mapToItem(null, 0, t.height);
            const topLeft = popup.contentItem.mapToItem(null, 0, 0);
            compare(Math.round(topLeft.x), Math.round(corner.x));
            compare(Math.round(topLeft.y), Math.round(corner.y));
            mouseClick(items[1]);
            compare(Router.currentPath, "/keral/uye/kullanici/mesajlar");
            tryCompare(popup, "opened", false);
        }

        // From the keyboard: each entry and window button is a Tab stop in reading order,
        // Left and Right move along the menu, Enter chooses an entry, and an entry with
        // sub-entries opens them with the focus on the first; Up and Down move in them,
        // Escape closes them and the focus goes back to the entry.
        function test_keyboardReachesTheBar() {
            Router.go("/");
            const first = tile(menu(), 0);
            first.forceActiveFocus();
            const stops = [];
            for (let i = 0; i < 6; ++i) {
                stops.push(window().activeFocusItem.Accessible.name);
                keyClick(Qt.Key_Tab);
            }
            compare(stops, ["Kişi", "Üye", "Boş", "Küçült", "Büyüt", "Kapat"]);
        }
        function test_arrowKeysAndEnterInTheMenu() {
            Router.go("/");
            tile(menu(), 0).forceActiveFocus();
            keyClick(Qt.Key_Right);
            compare(window().activeFocusItem, tile(menu(), 1));
            keyClick(Qt.Key_Right);
            compare(window().activeFocusItem, tile(menu(), 2));
            keyClick(Qt.Key_Right); // the last stays
            compare(window().activeFocusItem, tile(menu(), 2));
            keyClick(Qt.Key_Left);
            keyClick(Qt.Key_Left);
            compare(window().activeFocusItem, tile(menu(), 0));
            keyClick(Qt.Key_Return);
            compare(Router.currentPath, "/keral/kisi/ana-sayfa");
        }
        function test_subEntriesFromTheKeyboard() {
            Router.go("/");
            const t = tile(menu(), 1);
            t.forceActiveFocus();
            keyClick(Qt.Key_Down);
            const popup = menu().popup;
            tryCompare(popup, "opened", true);
            const subEntries = () => Array.from(findChild(popup.contentItem, "altMenuKalemleri").children).filter(i => i.Accessible.role === Accessible.MenuItem);
            let items = subEntries();
            tryCompare(items[0], "activeFocus", true);
            keyClick(Qt.Key_Down);
            verify(items[1].activeFocus);
            keyClick(Qt.Key_Escape);
            tryCompare(popup, "opened", false);
            compare(Router.currentPath, "/");
            tryCompare(t, "activeFocus", true);
            keyClick(Qt.Key_Space);
            tryCompare(popup, "opened", true);
            items = subEntries();
            tryCompare(items[0], "activeFocus", true);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            compare(Router.currentPath, "/keral/uye/kullanici/mesajlar");
            tryCompare(popup, "opened", false);
        }
        function test_windowButtonsFromTheKeyboard() {
            const maximise = findChild(bar, "maximizeButton");
            maximise.forceActiveFocus();
            keyClick(Qt.Key_Return);
            tryCompare(window(), "visibility", Window.Maximized);
            keyClick(Qt.Key_Space);
            tryCompare(window(), "visibility", Window.Windowed);
        }

        function test_popupClosesOnPressOutsideWithoutNavigating() {
            Router.go("/");
            mouseClick(tile(menu(), 1));
            tryCompare(menu().popup, "opened", true);
            mouseClick(root, root.width / 2, root.height - 20);
            tryCompare(menu().popup, "opened", false);
            compare(Router.currentPath, "/");
        }

        function test_menuWidth_data() {
            const longLabel = "Çok uzun bir menü etiketi ".repeat(12);
            return [{
                    "tag": "short labels fit",
                    "labels": ["Kişi", "Üye", "Üye Stoklar"],
                    "cut": [false, false, false],
                    "full": true
                }, {
                    "tag": "one long label",
                    "labels": ["Kişi", longLabel],
                    "cut": [false, true],
                    "full": false
                }, {
                    "tag": "only a long label",
                    "labels": [longLabel],
                    "cut": [true],
                    "full": false
                }, {
                    "tag": "many entries scroll",
                    "labels": Array(15).fill("Üye Stoklar"),
                    "cut": Array(15).fill(false),
                    "full": false
                },];
        }

        function test_menuWidth(data) {
            const items = data.labels.map(l => createTemporaryObject(entry, root, {
                            "label": l
                        }));
            const m = createTemporaryObject(standaloneMenu, root, {
                    "y": 100
                });
            m.menuItems = items;
            m.forceLayout();
            verify(m.width <= 550, "menu width " + m.width);
            compare(m.height, 28);
            if (data.full)
                compare(m.width, m.contentWidth);
            else
                compare(m.width, 550);
            for (let i = 0; i < data.labels.length; ++i) {
                const t = m.itemAtIndex(i);
                if (!t)
                    // scrolled out of view, not created
                    continue;
                compare(t.contentItem.truncated, data.cut[i], data.labels[i]);
                compare(t.contentItem.elide, Text.ElideRight);
                verify(t.width <= 550);
                compare(t.contentItem.font.pixelSize, 12);
                compare(t.contentItem.font.weight, Font.Medium);
            }
        }

        function test_wheelScrollsSideways() {
            const items = Array(15).fill(0).map((_, i) => createTemporaryObject(entry, root, {
                            "label": "Giriş " + i
                        }));
            const m = createTemporaryObject(standaloneMenu, root, {
                    "y": 100
                });
            m.menuItems = items;
            m.forceLayout();
            verify(m.contentWidth > m.width);
            compare(m.contentX, 0);
            mouseWheel(m, m.width / 2, m.height / 2, 0, -120);
            tryVerify(() => m.contentX > 0);
        }

        function test_barLayout() {
            compare(bar.height, 28);
            const label = findChild(bar, "titleLabel");
            compare(label.height, 18);
            verify(label.width <= 300);
            compare(Math.round(label.x + label.width / 2), Math.round(bar.width / 2));
            verify(Qt.colorEqual(label.color, "#2196F3"));
            // Blue label in the middle, white bar beside it.
            verify(Qt.colorEqual(pixelAt(label, 2, label.height / 2), "#2196F3"));
            verify(Qt.colorEqual(pixelAt(label, -20, 2), tc.white));
            // Buttons at the right edge, of the window control's size.
            const close = findChild(bar, "closeButton");
            compare(close.mapToItem(bar, close.width, 0).x, bar.width);
            compare(close.width, close.WindowControl.buttonSize.width);
        }

        // The square logo at the bar's left, 22 px high and as wide, drawn in colour.
        function test_logoShows() {
            const area = findChild(bar, "logoDragArea");
            tryCompare(area, "width", 22);
            compare(area.mapToItem(bar, 0, 0).x, 0);
            const shot = grabImage(root);
            const origin = area.mapToItem(root, 0, 0);
            let coloured = 0;
            for (let x = 0; x < 22; ++x) {
                for (let y = 3; y < 25; ++y) {
                    const c = shot.pixel(Math.floor(origin.x) + x, Math.floor(origin.y) + y);
                    if (c.b - c.r > 0.3)
                        ++coloured;
                }
            }
            // Most of the round blue logo; none at all without it.
            verify(coloured > 150, "blue pixels: " + coloured);
        }
    }
}
